/*
 * Renders three screenshots with the report windows: the designer with one object selected, the
 * page dialog of a sheet template, and the preview after its barcode check. Each helper builds,
 * shows and grabs its own window. The entry point registers font substitutes before any window is
 * made.
 */
#include "Documentos.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "platform/UiQt.h"
#include "report/Documento.h"
#include "report/Reporte.h"
#include "report/VistaPrevia.h"
#include "report/designer/Lienzo.h"
#include "report/designer/ModeloDisenador.h"
#include "report/designer/VentanaDisenador.h"

namespace {

// Builds a document in memory rather than from a file: two barcode objects with equal settings
// except name, text and box.
reporte::Documento etiquetaConDosCodigos() {
    reporte::Plantilla p;
    p.nombre = QStringLiteral("Verificar.rtm");
    p.pagina.ancho = 53.5;
    p.pagina.alto = 28;
    p.detalle.alto = 28;
    reporte::Objeto bueno;
    bueno.tipo = reporte::TipoObjeto::CodigoBarras;
    bueno.nombre = QStringLiteral("dbCodigoBarras");
    bueno.texto = QStringLiteral("TOR-014");
    bueno.caja = QRectF(2, 2, 49.5, 10);
    bueno.alineacionH = reporte::AlineacionH::Centro;
    // A copy of the first object moved down to y 15, with a box 12 wide instead of 49.5 and a
    // longer text.
    reporte::Objeto apretado = bueno;
    apretado.nombre = QStringLiteral("dbSerieLote");
    apretado.texto = QStringLiteral("L-2024-07-0042");
    apretado.caja = QRectF(2, 15, 12, 10);
    p.detalle.objetos = {bueno, apretado};
    reporte::Reporte r;
    r.setPlantilla(p);
    return r.preparar();
}

bool disenador(plataforma::Ui& ui, const QString& plantilla, const QString& imagen) {
    reporte::VentanaDisenador v(ui);
    if (!v.abrir(plantilla))
        return false;
    v.resize(1280, 800);
    v.show();
    v.lienzo()->setZoom(300);
    // One object selected, so the picture shows the handles and its properties.
    for (int i = 0; i < v.modelo()->objetos().size(); ++i)
        if (v.modelo()->objetos()[i].nombre == QStringLiteral("dbPrecio"))
            v.modelo()->seleccionar({i});
    // The half-second wait lets the shown window lay out and paint at the new zoom before it is
    // grabbed.
    QTest::qWait(500);
    return v.grab().save(imagen);
}

bool paginaConHoja(plataforma::Ui& ui, const QString& plantilla, const QString& imagen) {
    reporte::VentanaDisenador v(ui);
    if (!v.abrir(plantilla))
        return false;
    v.show();
    bool grabada = false;
    // The page dialog runs its own loop; the picture is taken from inside it.
    QTimer::singleShot(300, [&] {
        // Grabs each visible dialog and rejects it, which ends the dialog's loop and lets trigger
        // below return with grabada set.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) {
                grabada = d->grab().save(imagen);
                d->reject();
            }
    });
    v.findChild<QAction*>(QStringLiteral("actPagina"))->trigger();
    return grabada;
}

bool verificacion(const QString& imagen) {
    reporte::VentanaVistaPrevia ventana(
        std::make_shared<const reporte::Documento>(etiquetaConDosCodigos()));
    ventana.resize(900, 420);
    ventana.show();
    ventana.vista()->setZoom(250);
    // The check runs on a click of its tool button; processEvents lets its result paint before the
    // grab.
    ventana.findChild<QToolButton*>(QStringLiteral("btnVerificarCodigos"))->click();
    QApplication::processEvents();
    return ventana.grab().save(imagen);
}

}  // namespace

bool capturarDocumentos(const QString& reportes, const QString& salida) {
    reporte::registrarSustitutosDeFuentes();
    plataforma::UiQt ui;
    const QDir r(reportes), s(salida);
    const bool d = disenador(ui, r.filePath(QStringLiteral("Etiqueta.rtm")),
                             s.filePath(QStringLiteral("disenador.png")));
    const bool h = paginaConHoja(ui, r.filePath(QStringLiteral("Hoja3x10Carta.rtm")),
                                 s.filePath(QStringLiteral("hoja-pagina.png")));
    // d and h are computed first, so both pictures are attempted; the verification picture is only
    // taken when both succeeded.
    return d && h && verificacion(s.filePath(QStringLiteral("verificacion.png")));
}
