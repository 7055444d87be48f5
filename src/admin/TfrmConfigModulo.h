#pragma once

#include <QDialog>
#include <QVector>
#include <memory>

#include "fb/Consulta.h"
#include "fb/Transaccion.h"

class QComboBox;

namespace Ui {
class TfrmConfigModulo;
}

namespace fb {
class Conexion;
}

namespace plataforma {
class Ui;
}

namespace admin {

// The company-wide module settings: which key roles a label prints as text and as bar code,
// the five price lists and the walk-in customer whose discount it shows, and how many days the
// print history keeps its runs. Every opening reads the lists and the stored values again;
// "Guardar" writes them all and closes; the close box writes nothing.
class TfrmConfigModulo : public QDialog {
    Q_OBJECT

public:
    TfrmConfigModulo(fb::Conexion& conexion, plataforma::Ui& plataforma, QWidget* parent = nullptr);
    ~TfrmConfigModulo() override;

    // Fills the dialog from the table; runs on every show.
    void FormShow();

public slots:
    void btnGuardarClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    // One setting: its key in ZELVAN_ETIQUETADO_CONF, its lookup and the lookup's own list.
    struct Ajuste {
        QString clave;
        QComboBox* lookup;
        fb::Consulta* lista;
        QString columnaClave;
        // What the opening read. A lookup left showing nothing (a value not among its rows)
        // writes this back, so saving never turns an unknown value into another one.
        int valorAbierto = 0;
    };
    Ajuste& ajuste(const QString& clave);
    static int valorElegido(const Ajuste& a);

    plataforma::Ui& plataforma_;
    std::unique_ptr<Ui::TfrmConfigModulo> ui;
    fb::Transaccion fdTrans;
    fb::Consulta fdClave;
    fb::Consulta fdClaveB;
    fb::Consulta fdClientes;
    fb::Consulta fdPrecios1;
    fb::Consulta fdPrecios2;
    fb::Consulta fdPrecios3;
    fb::Consulta fdPrecios4;
    fb::Consulta fdPrecios5;
    fb::Consulta fdVarios;
    QVector<Ajuste> ajustes_;
};

}  // namespace admin
