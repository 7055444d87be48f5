#include "SalidaEtiquetas.h"

#include <QDir>
#include <QUrl>

#include "fb/Transaccion.h"
#include "platform/Sistema.h"
#include "platform/Ui.h"
#include "report/Plantilla.h"
#include "report/Salida.h"
#include "report/VistaPrevia.h"

namespace sesion {

SalidaEtiquetas::SalidaEtiquetas(fb::Conexion& conexion, fb::Transaccion& transaccion,
                                 plataforma::Ui& ui)
    : conexion_(conexion), transaccion_(transaccion), ui_(ui), carpeta_(carpetaPredeterminada()) {}

SalidaEtiquetas::~SalidaEtiquetas() {
    // An open preview window keeps its own copy of the label; it only loses its owner.
}

QString SalidaEtiquetas::carpetaPredeterminada() {
    return plataforma::carpetaReportes();
}

QStringList SalidaEtiquetas::formatos() const {
    return QDir(carpeta_).entryList({QStringLiteral("*.rtm")}, QDir::Files,
                                    QDir::Name | QDir::IgnoreCase);
}

bool SalidaEtiquetas::hayImpresoras() const {
    return !ui_.impresoras().isEmpty();
}

void SalidaEtiquetas::reiniciarTransaccion() {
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

void SalidaEtiquetas::Imprimir(int NumImpresiones, int EtiquetaDetID, int TransId,
                               const QString& NombreEtiqueta, const QString& Impresora,
                               const QString& Nota) {
    if (!hayImpresoras() || NumImpresiones <= 0)
        return;
    const reporte::Documento d = preparar(reporte_, EtiquetaDetID, TransId, NombreEtiqueta, Nota);
    reporte::imprimir(d, Impresora, NumImpresiones);
}

void SalidaEtiquetas::VistaPrevia(int EtiquetaDetID, int TransId, const QString& NombreEtiqueta,
                                  const QString& Impresora, const QString& Nota) {
    reiniciarTransaccion();
    auto d = std::make_shared<const reporte::Documento>(
        preparar(reporte_, EtiquetaDetID, TransId, NombreEtiqueta, Nota));
    auto* ventana = new reporte::VentanaVistaPrevia(std::move(d), padre_);
    if (padre_)
        ventana->setWindowFlag(Qt::Window);
    ventana->setImpresora(Impresora);
    ventana->show();
    ventana_ = ventana;
}

void SalidaEtiquetas::PDF(int EtiquetaDetID, int TransId, const QString& NombreEtiqueta,
                          const QString& Impresora, const QString& Nota) {
    Q_UNUSED(Impresora);  // the PDF device has no printer; the name only travels with the call
    // Neither the preview window nor a PDF needs a printer: a workstation without one can
    // still see and save its labels.
    reiniciarTransaccion();
    const reporte::Documento d = preparar(reporte_, EtiquetaDetID, TransId, NombreEtiqueta, Nota);
    const QString elegido = ui_.guardarArchivo(kTituloDialogo, QString(), kFiltroPdf, padre_);
    if (elegido.isEmpty())
        return;
    const QString ruta = nombrePdf(elegido);
    reporte::escribirPdf(d, ruta);
    // Where it went, and the way to it.
    if (ui_.mensaje(plataforma::Icono::Informacion, kTituloDialogo,
                    kPdfGuardado.arg(QDir::toNativeSeparators(ruta)),
                    plataforma::Boton::Si | plataforma::Boton::No, padre_) == plataforma::Boton::Si)
        ui_.abrirEnlace(QUrl::fromLocalFile(ruta));
}

QString SalidaEtiquetas::nombrePdf(const QString& elegido) {
    if (elegido.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return elegido;
    return elegido + QStringLiteral(".pdf");
}

}  // namespace sesion
