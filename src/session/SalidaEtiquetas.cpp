/*
 * Sends one row's label, or a finished run of sheets, to a printer, the preview window or a PDF
 * file. Each preparation loads a .rtm template from carpeta_ into a report object and rejects it
 * unless it takes kParametros. It then binds the company connection, the report transaction and
 * the three parameter values, and lays the label out. opcionesImpresion joins the printer's stored
 * calibration with the print system's options, so the bar-code check and the job draw alike. The
 * PDF path asks for a file name, remembers its folder in the configuration and offers to open the
 * file.
 */
#include "SalidaEtiquetas.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>

#include "fb/Transaccion.h"
#include "platform/Sistema.h"
#include "platform/Ui.h"
#include "report/Plantilla.h"
#include "report/Salida.h"
#include "report/VerificacionCodigos.h"
#include "report/VistaPrevia.h"

namespace sesion {

// config is copied into config_ and also handed to calibracion_; the template folder is the
// platform default until setCarpetaReportes is called.
SalidaEtiquetas::SalidaEtiquetas(fb::Conexion& conexion, fb::Transaccion& transaccion,
                                 plataforma::Ui& ui, const ArchivoConfig& config)
    : conexion_(conexion),
      transaccion_(transaccion),
      ui_(ui),
      config_(config),
      calibracion_(config),
      carpeta_(carpetaPredeterminada()) {}

SalidaEtiquetas::~SalidaEtiquetas() {
    // An open preview window keeps its own copy of the label; it only loses its owner.
}

QString SalidaEtiquetas::carpetaPredeterminada() {
    return plataforma::carpetaReportes();
}

// Only regular *.rtm files are listed, sorted by name with case ignored; a folder that does not
// exist yields an empty list.
QStringList SalidaEtiquetas::formatos() const {
    return QDir(carpeta_).entryList({QStringLiteral("*.rtm")}, QDir::Files,
                                    QDir::Name | QDir::IgnoreCase);
}

bool SalidaEtiquetas::hayImpresoras() const {
    return !ui_.impresoras().isEmpty();
}

void SalidaEtiquetas::reiniciarTransaccion() {
    // Pending work is rolled back, not committed, before the new transaction starts.
    if (transaccion_.active())
        transaccion_.rollback();
    transaccion_.start();
}

reporte::Documento SalidaEtiquetas::preparar(reporte::Reporte& reporte, int EtiquetaDetID,
                                             int TransId, const QString& NombreEtiqueta,
                                             const QString& Nota) {
    reporte.cargar(QDir(carpeta_).filePath(NombreEtiqueta));
    // A template the program cannot address would print the parameters' defaults: refuse it.
    reporte::exigirParametros(reporte.plantilla(), kParametros);
    reporte.setConexion(&conexion_, &transaccion_);
    reporte.setParametro(QStringLiteral("N_ZELVAN_ETIQ_DET_ID"), EtiquetaDetID);
    reporte.setParametro(QStringLiteral("N_TRANSACCION_ID"), TransId);
    reporte.setParametro(QStringLiteral("C_NOTA_MANUAL"), Nota);
    return reporte.preparar();
}

std::unique_ptr<reporte::Anticipacion> SalidaEtiquetas::anticipar(reporte::Reporte& reporte,
                                                                  const QVector<FilaSalida>& filas,
                                                                  int TransId) {
    QVector<QVector<QVariant>> juegos;
    juegos.reserve(filas.size());
    // In the order of kParametros.
    for (const FilaSalida& f : filas) juegos.append({TransId, f.EtiquetaDetID, f.Nota});
    return std::make_unique<reporte::Anticipacion>(reporte, kParametros, std::move(juegos));
}

bool SalidaEtiquetas::esHoja(const QString& NombreEtiqueta) {
    // Loads into reporte_, replacing its template, so reporte() afterwards refers to this one.
    reporte_.cargar(QDir(carpeta_).filePath(NombreEtiqueta));
    return reporte_.plantilla().pagina.hoja.has_value();
}

reporte::Documento SalidaEtiquetas::preparar(int EtiquetaDetID, int TransId,
                                             const QString& NombreEtiqueta, const QString& Nota) {
    return preparar(reporte_, EtiquetaDetID, TransId, NombreEtiqueta, Nota);
}

bool SalidaEtiquetas::confirmarCodigos(const reporte::Documento& etiqueta,
                                       const QString& Impresora) {
    // The setting counts as on when it is absent; a document without pages has nothing to check.
    if (!config_.leerBooleano(kSeccionImpresion, kVerificarCodigos, true) ||
        etiqueta.cantidadPaginas() == 0)
        return true;
    const reporte::OpcionesDibujo o = opcionesImpresion(Impresora);
    // Past 600 dpi a bar code reads as it does at 600, and the label costs four times more
    // (a printer that gets its bitmap is read at its own resolution: that bitmap is what prints).
    const double dpi =
        o.mapaDeBits ? o.resolucion : std::min(reporte::resolucionImpresora(Impresora), 600.0);
    const QString fallas = reporte::describirFallas(reporte::verificarCodigos(etiqueta, 0, dpi, o));
    if (fallas.isEmpty())
        return true;
    // Any answer but Sí means the run should not print.
    return ui_.mensaje(plataforma::Icono::Advertencia, kTituloDialogo,
                       QStringLiteral("Un lector no leería bien los códigos de barras de la "
                                      "primera etiqueta a %1 ppp:\n%2\n\n¿Imprimir de todos "
                                      "modos?")
                           .arg(dpi)
                           .arg(fallas),
                       plataforma::Boton::Si | plataforma::Boton::No,
                       padre_) == plataforma::Boton::Si;
}

reporte::OpcionesDibujo SalidaEtiquetas::opcionesImpresion(const QString& Impresora) const {
    return reporte::opcionesImpresora(
        Impresora, CalibracionImpresoras::opciones(calibracion_.leer(Impresora)));
}

void SalidaEtiquetas::Imprimir(int NumImpresiones, int EtiquetaDetID, int TransId,
                               const QString& NombreEtiqueta, const QString& Impresora,
                               const QString& Nota) {
    // Does nothing, without a message, when there is no printer or the count is zero or negative;
    // unlike PDF, it keeps the current transaction.
    if (!hayImpresoras() || NumImpresiones <= 0)
        return;
    reporte::imprimir(preparar(reporte_, EtiquetaDetID, TransId, NombreEtiqueta, Nota), Impresora,
                      NumImpresiones, {}, opcionesImpresion(Impresora));
}

void SalidaEtiquetas::VistaPrevia(std::shared_ptr<const reporte::Documento> d,
                                  const QString& Impresora) {
    auto* ventana = new reporte::VentanaVistaPrevia(std::move(d), padre_);
    // The window is parented to padre_ so it goes when that window is destroyed, yet it shows as a
    // separate top-level window rather than embedded in it.
    if (padre_)
        ventana->setWindowFlag(Qt::Window);
    ventana->setImpresora(Impresora);
    ventana->setDpiVerificacion(reporte::resolucionImpresora(Impresora));
    // The lambda holds its own copy of calibracion_, so the window can still look up calibrations
    // after this object is destroyed.
    ventana->setOpcionesImpresion([c = calibracion_](const QString& impresora) {
        return CalibracionImpresoras::opciones(c.leer(impresora));
    });
    ventana->show();
    // ventana_ is a QPointer, so ventanaVistaPrevia() returns null once the window is deleted.
    ventana_ = ventana;
}

void SalidaEtiquetas::PDF(int EtiquetaDetID, int TransId, const QString& NombreEtiqueta,
                          const QString& Impresora, const QString& Nota) {
    Q_UNUSED(Impresora);  // the PDF device has no printer; the name only travels with the call
    reiniciarTransaccion();
    PDF(preparar(reporte_, EtiquetaDetID, TransId, NombreEtiqueta, Nota));
}

std::unique_ptr<reporte::TrabajoImpresion> SalidaEtiquetas::trabajo(const QString& Impresora) {
    // Returns null without printers, so callers must test the result before using it.
    if (!hayImpresoras())
        return nullptr;
    return std::make_unique<reporte::TrabajoImpresion>(Impresora, 1, QString(),
                                                       opcionesImpresion(Impresora));
}

// Neither the preview window nor a PDF needs a printer: a workstation without one can still see
// and save its labels.
void SalidaEtiquetas::PDF(const reporte::Documento& d) {
    const QString ruta = elegirPdf(d.plantilla().nombre);
    // An empty path means the user cancelled: no file is written and no message is shown.
    if (ruta.isEmpty())
        return;
    reporte::escribirPdf(d, ruta);
    pdfGuardado(ruta);
}

QString SalidaEtiquetas::elegirPdf(const QString& NombreEtiqueta) {
    const QString carpeta =
        config_.leerTexto(kSeccionPdf, kCarpetaPdf, plataforma::carpetaDocumentos());
    // For a template named Caja.rtm the proposed name is Caja followed by today's date in ISO
    // form; completeBaseName strips only the last suffix, so a.b.rtm gives a.b.
    const QString propuesto = QStringLiteral("%1 %2.pdf")
                                  .arg(QFileInfo(NombreEtiqueta).completeBaseName(),
                                       QDate::currentDate().toString(Qt::ISODate));
    const QString elegido = ui_.guardarArchivo(kTituloGuardarPdf, QDir(carpeta).filePath(propuesto),
                                               kFiltroPdf, padre_);
    if (elegido.isEmpty())
        return {};
    const QString ruta = nombrePdf(elegido);
    // The folder is remembered only once a name has been chosen, taken as an absolute folder from
    // the final path with its extension.
    config_.escribirTexto(kSeccionPdf, kCarpetaPdf, QFileInfo(ruta).absolutePath());
    return ruta;
}

void SalidaEtiquetas::pdfGuardado(const QString& ruta) {
    if (ui_.mensaje(plataforma::Icono::Informacion, kTituloDialogo,
                    kPdfGuardado.arg(QDir::toNativeSeparators(ruta)),
                    plataforma::Boton::Si | plataforma::Boton::No, padre_) == plataforma::Boton::Si)
        ui_.abrirEnlace(QUrl::fromLocalFile(ruta));
}

QString SalidaEtiquetas::nombrePdf(const QString& elegido) {
    // Case is ignored: x.PDF stays as it is, x becomes x.pdf, and x.pdf.txt becomes x.pdf.txt.pdf.
    if (elegido.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return elegido;
    return elegido + QStringLiteral(".pdf");
}

}  // namespace sesion
