#pragma once

#include <QWidget>
#include <memory>

class QCheckBox;
class QLineEdit;

namespace Ui {
class TabCodigo;
}

namespace fuentes {

// The fields of the "Código" source tab, where each key read (typed, or a scanner's key and
// Enter) adds its article and may print its label at once. Its "Limpiar listado" is the
// window's cancel button: Escape presses it while the tab shows.
class TabCodigo : public QWidget {
    Q_OBJECT

public:
    explicit TabCodigo(QWidget* parent = nullptr);
    ~TabCodigo() override;

    QLineEdit* edClaveF() const;
    QCheckBox* cheImprimirAuto() const;

signals:
    // Enter in the key field with a key typed, and F4 there.
    void buscarClave();
    void dialogoClave();
    void limpiarListado();

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    std::unique_ptr<Ui::TabCodigo> ui_;
};

}  // namespace fuentes
