// Writes the pictures of docs/: the designer's page setup with a sheet of labels, and the
// preview window after "Verificar códigos" on a label with one bar code squeezed too narrow:
//     captura_hoja Hoja3x10Carta.rtm hoja-pagina.png verificacion.png
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

#include "platform/UiQt.h"
#include "report/Reporte.h"
#include "report/VistaPrevia.h"
#include "report/designer/VentanaDisenador.h"

namespace {

// A 53.5 x 28 mm label with two bar codes of the same settings: one 49.5 mm wide, and a copy only
// 12 mm wide holding fourteen characters, narrow enough that the code check flags it.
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
    reporte::Objeto apretado = bueno;
    apretado.nombre = QStringLiteral("dbSerieLote");
    apretado.texto = QStringLiteral("L-2024-07-0042");
    apretado.caja = QRectF(2, 15, 12, 10);
    p.detalle.objetos = {bueno, apretado};
    reporte::Reporte r;
    r.setPlantilla(p);
    return r.preparar();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "uso: captura_hoja plantilla.rtm pagina.png verificacion.png\n");
        return 2;
    }
    reporte::registrarSustitutosDeFuentes();
    plataforma::UiQt ui;
    reporte::VentanaDisenador v(ui);
    if (!v.abrir(QString::fromLocal8Bit(argv[1])))
        return 1;
    v.show();
    bool pagina = false;
    // Armed before trigger so it fires while the page dialog is open; it saves the visible
    // dialog's picture, and rejecting the dialog closes it without changing the template. pagina
    // stays false when no dialog is found.
    QTimer::singleShot(300, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) {
                pagina = d->grab().save(QString::fromLocal8Bit(argv[2]));
                d->reject();
            }
    });
    v.findChild<QAction*>(QStringLiteral("actPagina"))->trigger();

    auto* ventana = new reporte::VentanaVistaPrevia(
        std::make_shared<const reporte::Documento>(etiquetaConDosCodigos()));
    ventana->resize(900, 420);
    ventana->show();
    // A fixed 250 % so the picture does not depend on the window's fit.
    ventana->vista()->setZoom(250);
    ventana->findChild<QToolButton*>(QStringLiteral("btnVerificarCodigos"))->click();
    // Lets the window repaint with the check's result before it is grabbed.
    QApplication::processEvents();
    const bool verificacion = ventana->grab().save(QString::fromLocal8Bit(argv[3]));
    // Deleted while the QApplication still exists.
    delete ventana;
    // Exit 1 when either picture failed to save.
    return pagina && verificacion ? 0 : 1;
}
