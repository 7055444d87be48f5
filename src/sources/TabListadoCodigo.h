#pragma once

#include <QWidget>
#include <memory>

class QLineEdit;
class QPushButton;

namespace Ui {
class TabListadoCodigo;
}

namespace fuentes {

// The fields of the "Listado de Código" source tab: a key or a name is looked up, then added
// with a label count. The tab turns keys into requests; CodigoComandos carries them out.
class TabListadoCodigo : public QWidget {
    Q_OBJECT

public:
    explicit TabListadoCodigo(QWidget* parent = nullptr);
    ~TabListadoCodigo() override;

    QLineEdit* edClave() const;
    QLineEdit* edArticulo() const;
    QLineEdit* edNumero() const;
    QPushButton* btnAgregar() const;

signals:
    // Enter in the key or count field with a key typed, and F4 there.
    void buscarClave();
    void dialogoClave();
    // Enter in the article field with a name typed, and F4 there.
    void buscarNombre();
    void dialogoNombre();
    void agregar();
    void limpiarListado();

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    std::unique_ptr<Ui::TabListadoCodigo> ui_;
};

}  // namespace fuentes
