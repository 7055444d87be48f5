#pragma once

#include <QDialog>
#include <memory>

#include "ConsultaHistorial.h"
#include "ModelosHistorial.h"

namespace Ui {
class TfrmHistorial;
}

namespace plataforma {
class Ui;
}

namespace etiquetas {
class ListaEtiquetas;
}

namespace historial {

// "Historial de impresión": the print runs of every workstation, filtered by date range, user,
// workstation and template, newest first; the rows of the run chosen; and "Reimprimir", which
// puts the rows chosen (all of them when none is) into the working list with the counts they
// printed, to print again with any template and printer. It opens on the last week's runs.
class TfrmHistorial : public QDialog {
    Q_OBJECT
public:
    TfrmHistorial(fb::Conexion& conexion, plataforma::Ui& plataforma,
                  etiquetas::ListaEtiquetas& lista, const QDate& hoy, QWidget* padre = nullptr);
    ~TfrmHistorial() override;

    void btnBuscarClick();
    void btnReimprimirClick();

    static constexpr int kDiasIniciales = 7;
    static inline const QString kAgregadas =
        QStringLiteral("Se agregaron %1 filas al listado para imprimirlas de nuevo.");

private:
    void mostrarFilas();

    std::unique_ptr<Ui::TfrmHistorial> ui;
    plataforma::Ui& plataforma_;
    etiquetas::ListaEtiquetas& lista_;
    ConsultaHistorial consulta_;
    ModeloCorridas corridas_;
    ModeloFilasImpresas filas_;
};

}  // namespace historial
