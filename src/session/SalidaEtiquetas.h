#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "CalibracionImpresoras.h"
#include "report/Documento.h"
#include "report/Reporte.h"
#include "report/Salida.h"
#include "report/VistaPrevia.h"

namespace fb {
class Conexion;
class Transaccion;
}  // namespace fb

namespace plataforma {
class Ui;
}

namespace sesion {

// One list row's label through a template of the "Reportes" folder: to a printer, to the
// preview window, to a PDF file the user names. The data module delegates its output
// operations here; the template's query runs on the company connection in the report
// transaction, so the row must be committed before it is asked for.
//
// Engine failures (a template that cannot be read, an unknown printer, a bar code that cannot
// carry its data) are thrown as reporte::ErrorReporte for the command to show.
class SalidaEtiquetas {
public:
    SalidaEtiquetas(fb::Conexion& conexion, fb::Transaccion& transaccion, plataforma::Ui& ui,
                    const ArchivoConfig& config);
    ~SalidaEtiquetas();
    SalidaEtiquetas(const SalidaEtiquetas&) = delete;
    SalidaEtiquetas& operator=(const SalidaEtiquetas&) = delete;

    // The folder templates are read from; the platform's template folder unless set.
    static QString carpetaPredeterminada();
    QString carpetaReportes() const { return carpeta_; }
    void setCarpetaReportes(const QString& carpeta) { carpeta_ = carpeta; }
    // The template files of the folder, sorted by name.
    QStringList formatos() const;

    void Imprimir(int NumImpresiones, int EtiquetaDetID, int TransId, const QString& NombreEtiqueta,
                  const QString& Impresora, const QString& Nota);
    void PDF(int EtiquetaDetID, int TransId, const QString& NombreEtiqueta,
             const QString& Impresora, const QString& Nota);

    // Whether the template puts many labels on a sheet: the list then goes out as one run
    // (see reporte::ArmadoHojas), each row's label as many times as its count.
    bool esHoja(const QString& NombreEtiqueta);
    // One row's label through the module's own report object, for a run of many.
    reporte::Documento preparar(int EtiquetaDetID, int TransId, const QString& NombreEtiqueta,
                                const QString& Nota);
    // The list rows a run is about to prepare one after another, in order: while the returned
    // object lives, their labels' data is read ahead, many labels per round trip to the
    // database (see reporte::Reporte::anticipar).
    struct FilaSalida {
        int EtiquetaDetID = 0;
        QString Nota;
    };
    [[nodiscard]] std::unique_ptr<reporte::Anticipacion> anticipar(reporte::Reporte& reporte,
                                                                   const QVector<FilaSalida>& filas,
                                                                   int TransId);
    // A finished run (sheets of labels) to the preview window; a document to a PDF file the
    // user names.
    void VistaPrevia(std::shared_ptr<const reporte::Documento> d, const QString& Impresora);
    void PDF(const reporte::Documento& d);
    // For a run that streams its pages (sheets): a print job of one copy with the printer's
    // calibration, none without printers; the PDF file the user names for the template (empty
    // when they cancel), and once it is written, where it went and the way to it.
    std::unique_ptr<reporte::TrabajoImpresion> trabajo(const QString& Impresora);
    QString elegirPdf(const QString& NombreEtiqueta);
    void pdfGuardado(const QString& ruta);
    // A fresh report transaction, before a run for the preview window or a PDF file.
    void reiniciarTransaccion();

    const CalibracionImpresoras& calibracion() const { return calibracion_; }

    // Before a print run sends its first job: the label's bar codes drawn as the printer will
    // draw them (its resolution, its calibration) and decoded. When one does not read back its
    // data the user is told which and what was read, and asked; false when they choose not to
    // print. Always true when the check is off (config.xml, Impresion/VerificarCodigos).
    bool confirmarCodigos(const reporte::Documento& etiqueta, const QString& Impresora);

    static inline const QString kSeccionImpresion = QStringLiteral("Impresion");
    static inline const QString kVerificarCodigos = QStringLiteral("VerificarCodigos");
    // The module's report object, holding the template esHoja() or preparar() loaded last.
    reporte::Reporte& reporte() { return reporte_; }

    // Loads the template into `reporte`, checks it can take the row, sets the three parameters
    // and lays the label out. Shared with the main window's preview pane, which keeps a report
    // object of its own.
    reporte::Documento preparar(reporte::Reporte& reporte, int EtiquetaDetID, int TransId,
                                const QString& NombreEtiqueta, const QString& Nota);

    // Where the chosen name is written: ".pdf" is added unless the name already ends with it.
    static QString nombrePdf(const QString& elegido);

    // The preview window opened last (null once it is closed); the parent of new ones.
    reporte::VentanaVistaPrevia* ventanaVistaPrevia() const { return ventana_.data(); }
    void setPadreVentanas(QWidget* padre) { padre_ = padre; }

    static inline const QStringList kParametros = {QStringLiteral("N_TRANSACCION_ID"),
                                                   QStringLiteral("N_ZELVAN_ETIQ_DET_ID"),
                                                   QStringLiteral("C_NOTA_MANUAL")};
    static inline const QString kTituloDialogo = QStringLiteral("Etiquetado");
    static inline const QString kFiltroPdf = QStringLiteral("Archivo PDF (*.pdf)");
    static inline const QString kTituloGuardarPdf =
        QStringLiteral("Guardar las etiquetas en un archivo PDF");
    // The folder the last PDF went to, where the next one is offered (config.xml).
    static inline const QString kSeccionPdf = QStringLiteral("PDF");
    static inline const QString kCarpetaPdf = QStringLiteral("Carpeta");
    static inline const QString kPdfGuardado =
        QStringLiteral("Se guardó el archivo PDF en:\n%1\n\n¿Desea abrirlo?");

private:
    bool hayImpresoras() const;
    // The printer's calibration and what the print system says of its output: the same for the
    // check and for the job, so the check reads what the printer will print.
    reporte::OpcionesDibujo opcionesImpresion(const QString& Impresora) const;

    fb::Conexion& conexion_;
    fb::Transaccion& transaccion_;
    plataforma::Ui& ui_;
    ArchivoConfig config_;
    CalibracionImpresoras calibracion_;
    QString carpeta_;
    reporte::Reporte reporte_;
    QPointer<reporte::VentanaVistaPrevia> ventana_;
    QPointer<QWidget> padre_;
};

}  // namespace sesion
