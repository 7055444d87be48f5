#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TabPersonalizar;
}

namespace fuentes {

// The "Personalizar" source tab: free labels, typed one by one or read from a workbook. Enter
// in any of the three boxes moves on to the next control.
class TabPersonalizar : public QWidget {
    Q_OBJECT

public:
    explicit TabPersonalizar(QWidget* parent = nullptr);
    ~TabPersonalizar() override;

    const Ui::TabPersonalizar& controles() const { return *ui_; }

private:
    std::unique_ptr<Ui::TabPersonalizar> ui_;
};

}  // namespace fuentes
