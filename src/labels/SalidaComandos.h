#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "ContextoComandos.h"
#include "PanelHoja.h"
#include "RegistroImpresion.h"
#include "report/VistaPrevia.h"
#include "session/SalidaEtiquetas.h"

namespace reporte {
class Reporte;
struct Documento;
}  // namespace reporte

namespace plataforma {
class Ui;
}

namespace sesion {
class ArchivoConfig;
struct Calibracion;
}  // namespace sesion

namespace etiquetas {

class AnotacionCorrida;
class CorridaLarga;
class ListaEtiquetas;
class ModeloListado;
class Ocupado;

class VentanaSalida;
class RegistroImpresion;

// The output commands of the main window: "Imprimir", "Vista previa", "PDF", a click on a
// template, on "Formato" or "Preliminar", on the preview pane or its "+" and "-", the printer
// drop-down closing up and "Cancelar". The window's handlers call these and nothing else; the
// window answers through VentanaSalida. Printing, the preview window and PDF go through the label
// output (sesion::SalidaEtiquetas); the preview pane renders with a report object of its own.
//
// Every command that produces output first saves the grid edits and commits the list, since
// the template's query sees committed rows only. An engine error ends the command with the busy
// flags cleared and the progress footer hidden, and is shown as an error box. Each print run,
// however it ends, is handed to the print history when there is one.
class SalidaComandos : public QObject {
    Q_OBJECT
public:
    explicit SalidaComandos(const ContextoComandos& contexto, QObject* padre = nullptr);
    ~SalidaComandos() override;

    void btnImprimirClick();
    void btnVistaPreviaClick();
    void btnPDFClick();
    void fReportesClick();
    // "Formato" and "Preliminar": the template list again from the program's "Reportes" folder.
    void lblFormatoClick();
    // The start position on a sheet ("Empezar en fila / columna") for the template selected,
    // whichever way it was selected: a click, or the choice restored at start-up.
    void mostrarOpcionesHoja();
    void btnMasClick();
    void btnMenosClick();
    void ppVieweClick();
    void cbImpresoraCloseUp();
    void btnCancelarClick();
    // "Calibrar impresora...": the calibration dialog of the selected printer.
    void btnCalibrarClick();

    // One row's label in the preview pane.
    void PreView(int EtiquetaDetID, int TransId, const QString& NombreEtiqueta,
                 const QString& Impresora, const QString& Nota);
    // The same with the selected template and printer: the list's preview on entering the grid.
    void previsualizar(int EtiquetaDetID, const QString& Nota);

    reporte::VistaPrevia* ppViewe() const { return ppViewe_; }
    PanelHoja* panelHoja() const { return panelHoja_; }

    static inline const QString kSinRegistros = QStringLiteral("No existen regisros que imprimir.");
    static inline const QString kImpresionCancelada =
        QStringLiteral("Impresión cancelada: se enviaron a la impresora %1 de %2 %3.");
    static inline const QString kImpresionCanceladaSinEnvio =
        QStringLiteral("Impresión cancelada: no se envió nada a la impresora.");
    static inline const QString kPdfCancelado =
        QStringLiteral("PDF cancelado: no se guardó ningún archivo.");
    static inline const QString kSinImpresoras =
        QStringLiteral("Necesita tener por lo menos una impresora en Windows");
    static constexpr int kZoomMaximo = 250;
    static constexpr int kPasoZoom = 10;

private:
    // Saves the grid edits and tells whether a template is selected (else says so).
    bool guardarYExigirFormato();
    // "Vista previa" and "PDF" work on the list's first row, whichever row is selected.
    void sobrePrimeraFila(const std::function<void(const ModeloListado&)>& accion);
    void mostrarError(const std::exception& e);
    void advertir(const QString& titulo, const QString& texto);

    bool hayImpresoras() const;
    // For a template with a sheet (loaded): every row's label as many times as its count, laid
    // out from the panel's start position; each sheet goes to `entrega` as soon as it is full,
    // and the progress counts the labels on it. False when cancelled.
    bool armarHojas(CorridaLarga& corrida,
                    const std::function<void(const reporte::Documento&)>& entrega);
    int primeraPosicion() const;
    // The print run, row by row (a job each) or as sheets; what a cancelled run sent, or empty
    // when it ran to its end.
    QString imprimirFilas(const QString& formato, const QString& impresora, CorridaLarga& corrida,
                          AnotacionCorrida& anotacion);
    QString imprimirHojas(const QString& formato, const QString& impresora, CorridaLarga& corrida,
                          AnotacionCorrida& anotacion);
    // The list's rows as a run reads them ahead; with `soloImpresas`, those whose count prints
    // a label.
    QVector<sesion::SalidaEtiquetas::FilaSalida> filasSalida(bool soloImpresas) const;
    // The list's rows, in order, as the history keeps them.
    QVector<FilaImpresa> filasImpresas() const;
    // The scan check of the first label that will print, or of one whose article lacks a key;
    // false when the user stops the run.
    bool confirmarPrimeraEtiqueta(const QString& formato, const QString& impresora);
    void imprimirPaginaPrueba(const QString& impresora, const QString& formato,
                              const sesion::Calibracion& c);

    ListaEtiquetas& lista_;
    VentanaSalida& ventana_;
    sesion::SalidaEtiquetas& salida_;
    sesion::ArchivoConfig& config_;
    plataforma::Ui& ui_;
    Ocupado& ocupado_;
    RegistroImpresion* registro_;
    QPointer<reporte::VistaPrevia> ppViewe_;
    QPointer<PanelHoja> panelHoja_;
    std::unique_ptr<reporte::Reporte> reporte_;  // the pane's, apart from the label output's
};

}  // namespace etiquetas
