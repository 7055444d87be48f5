#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TabRuta;
}

namespace fuentes {

// The "Ruta" source tab: route labels for the customers of a salesman, or for one customer.
// Enter in "Dato" moves on to the next control.
class TabRuta : public QWidget {
    Q_OBJECT

public:
    explicit TabRuta(QWidget* parent = nullptr);
    ~TabRuta() override;

    const Ui::TabRuta& controles() const { return *ui_; }

private:
    std::unique_ptr<Ui::TabRuta> ui_;
};

}  // namespace fuentes
