#pragma once

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class TabColectora;
}

namespace fuentes {

// The fields of the "App" source tab: the workstation number a collector app is pointed at,
// the polling period in seconds and the start/stop button.
class TabColectora : public QWidget {
    Q_OBJECT

public:
    explicit TabColectora(QWidget* parent = nullptr);
    ~TabColectora() override;

    QLabel* lblEquipo() const;
    QLineEdit* edTemporizador() const;
    QPushButton* pbIniciar() const;

private:
    std::unique_ptr<Ui::TabColectora> ui_;
};

}  // namespace fuentes
