#pragma once

#include <QWidget>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Ui {
class TabCambioPrecios;
}

namespace importaciones {

// The controls of "Cambio de Precios": the workbook's path, the column template, the log of
// the last run and "Cargar Precios". Enter in the path moves on to the next control.
class TabCambioPrecios : public QWidget {
    Q_OBJECT

public:
    explicit TabCambioPrecios(QWidget* parent = nullptr);
    ~TabCambioPrecios() override;

    QLineEdit* edRutaPrecios() const;
    QPlainTextEdit* mLogPrecios() const;
    QPushButton* btnExaminaPrecios() const;
    QPushButton* btnCambiarPrecio() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    std::unique_ptr<Ui::TabCambioPrecios> ui_;
};

}  // namespace importaciones
