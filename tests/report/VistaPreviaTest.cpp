/*
 * Exercises the preview widget and its window on a three-page document built in memory: zoom
 * scaling and its bounds, page navigation and the signal it sends, clicks on the page, that the
 * drawn page decodes to the code that prints, and the window's buttons, Escape key and fit modes.
 * Every test builds its own document through tresPaginas, so no test depends on another's state.
 * The window tests create VentanaVistaPrevia with new and end by closing it, and rely on it
 * deleting itself on close, as the comments in them say.
 */
#include <gtest/gtest.h>

#include <QPointer>

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "Herramientas.h"
#include "report/Reporte.h"
#include "report/VistaPrevia.h"
#include "support/ImpresionQt.h"

using namespace reporte;

namespace {

// Three pages, each a Code 39 of its row.
std::shared_ptr<const Documento> tresPaginas() {
    // The page and the detail band are both 25 mm high, so each row fills one page and the three
    // rows make exactly the three pages the navigation test counts.
    Plantilla p;
    p.nombre = QStringLiteral("vista.rtm");
    p.tituloPdf = QStringLiteral("Etiquetador");
    p.pagina.ancho = 50;
    p.pagina.alto = 25;
    p.detalle.alto = 25;
    Objeto o;
    o.tipo = TipoObjeto::CodigoBarrasDatos;
    o.nombre = QStringLiteral("dbClave");
    o.campo = QStringLiteral("CLAVE");
    o.caja = QRectF(2, 2, 46, 20);
    o.alineacionH = AlineacionH::Centro;
    p.detalle.objetos = {o};
    Reporte r;
    r.setPlantilla(p);
    // Rows UNO, DOS and TRES become pages 0, 1 and 2; MuestraLoMismoQueSeImprime looks for DOS on
    // page 1.
    r.setFilas({"CLAVE"},
               {{QStringLiteral("UNO")}, {QStringLiteral("DOS")}, {QStringLiteral("TRES")}});
    // Each call prepares a new document, shared as const because the preview and its window take
    // it by shared_ptr.
    return std::make_shared<const Documento>(r.preparar());
}

// The page widget the preview holds; its size is what the zoom and fit checks measure.
QWidget* hoja(VistaPrevia& v) {
    return v.widget();
}

}  // namespace

TEST(VistaPrevia, ZoomYNavegacion) {
    VistaPrevia v;
    v.resize(400, 300);
    v.setDocumento(tresPaginas());
    EXPECT_EQ(v.paginas(), 3);
    EXPECT_EQ(v.pagina(), 0);
    const QSize a100 = hoja(v)->size();
    EXPECT_GT(a100.width(), 0);
    // At 200 % the page is twice its width at 100 %, within one pixel for rounding.
    v.setZoom(200);
    EXPECT_NEAR(hoja(v)->width(), 2 * a100.width(), 1);
    // Zoom 0 collapses the page to 0 x 0, and a negative zoom is held at 0 rather than stored.
    v.setZoom(0);
    EXPECT_EQ(hoja(v)->size(), QSize(0, 0));
    v.setZoom(-10);
    EXPECT_EQ(v.zoom(), 0);

    // Only real page changes emit: of the six calls, the two at the ends do nothing. Trace: 0 to
    // 1, 1 to 2 (cambios[1] is page 2), 2 to 1, 1 to 0 (cambios[3] is page 0, with the 3 pages as
    // its second argument).
    QSignalSpy cambios(&v, &VistaPrevia::paginaCambiada);
    v.paginaSiguiente();
    v.ultimaPagina();
    v.paginaSiguiente();  // already on the last: nothing
    v.paginaAnterior();
    v.primeraPagina();
    v.paginaAnterior();  // already on the first: nothing
    ASSERT_EQ(cambios.size(), 4);
    EXPECT_EQ(cambios[1][0].toInt(), 2);
    EXPECT_EQ(cambios[3][0].toInt(), 0);
    EXPECT_EQ(cambios[3][1].toInt(), 3);

    QSignalSpy pulsada(&v, &VistaPrevia::pulsada);
    // Back to 100 so the page has a size to click on; at zoom 0 it would be 0 x 0.
    v.setZoom(100);
    QTest::mouseClick(hoja(v), Qt::LeftButton);
    EXPECT_EQ(pulsada.size(), 1);
}

TEST(VistaPrevia, MuestraLoMismoQueSeImprime) {
    VistaPrevia v;
    v.setDocumento(tresPaginas());
    // At 400 % the bars are wide enough in screen pixels for the decoder to read the grabbed page.
    v.setZoom(400);
    v.irAPagina(1);
    const QImage vista = hoja(v)->grab().toImage();
    EXPECT_EQ(prueba::codigosEnImagen(vista), QStringList{"DOS"});
}

TEST(VentanaVistaPrevia, EscapeLaCierra) {
    // QPointer turns null once the window is deleted, so the check below holds whether closing
    // hides it or deletes it.
    QPointer<VentanaVistaPrevia> w = new VentanaVistaPrevia(tresPaginas());
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.data()));
    QTest::keyClick(w.data(), Qt::Key_Escape);
    QTest::qWait(50);  // closed, and deleted on close
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}

TEST(VentanaVistaPrevia, BotonesDeNavegacionYZoom) {
    // Controls are found by object name; renaming any of them in the window makes these lookups
    // fail.
    auto* w = new VentanaVistaPrevia(tresPaginas());
    w->show();
    auto* siguiente = w->findChild<QToolButton*>(QStringLiteral("btnSiguiente"));
    auto* acercar = w->findChild<QToolButton*>(QStringLiteral("btnAcercar"));
    auto* pagina = w->findChild<QLabel*>(QStringLiteral("lblPagina"));
    auto* zoom = w->findChild<QLabel*>(QStringLiteral("lblZoom"));
    ASSERT_TRUE(siguiente && acercar && pagina && zoom);
    ASSERT_TRUE(w->findChild<QToolButton*>(QStringLiteral("btnImprimir")));
    // The title is the template's tituloPdf.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Etiquetador"));
    EXPECT_EQ(pagina->text(), QStringLiteral("1 de 3"));
    siguiente->click();
    EXPECT_EQ(pagina->text(), QStringLiteral("2 de 3"));
    const int antes = w->vista()->zoom();
    acercar->click();
    EXPECT_GT(w->vista()->zoom(), antes);
    // The label shows the zoom number, a space and a percent sign.
    EXPECT_EQ(zoom->text(), QStringLiteral("%1 %").arg(w->vista()->zoom()));
    w->close();  // deletes itself
}

// The window opens with the whole page in view, however small the window; "Ancho de página"
// fills its width, the zoom buttons leave the fit, and a fitted page follows the window.
TEST(VentanaVistaPrevia, AbreConLaPaginaCompletaYOfreceElAncho) {
    auto* w = new VentanaVistaPrevia(tresPaginas());
    w->resize(500, 200);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    VistaPrevia* v = w->vista();
    // Fits means inside the viewport on both axes and reaching it, within 3 px, on at least one:
    // the largest page that shows whole.
    auto cabe = [v] {
        const QSize libre = v->viewport()->size();
        const QSize h = hoja(*v)->size();
        return h.width() <= libre.width() && h.height() <= libre.height() &&
               (h.width() >= libre.width() - 3 || h.height() >= libre.height() - 3);
    };
    EXPECT_EQ(v->ajuste(), VistaPrevia::Ajuste::PaginaCompleta);
    EXPECT_TRUE(cabe()) << hoja(*v)->width() << "x" << hoja(*v)->height();

    QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("btnAnchoPagina")), Qt::LeftButton);
    // The page is taller than the room: its width leaves the scroll bar its part.
    ASSERT_TRUE(QTest::qWaitFor([v] { return v->verticalScrollBar()->isVisible(); }));
    // Fitted to the width, the page fills the viewport less the scroll bar, and its height
    // overflows.
    EXPECT_NEAR(hoja(*v)->width(), v->viewport()->width(), 3);
    EXPECT_GT(hoja(*v)->height(), v->viewport()->height());

    QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("btnPaginaCompleta")),
                      Qt::LeftButton);
    // Back in whole-page fit, enlarging the window grows the page with it; 600 px wide is only
    // reached because the fit follows the new size.
    w->resize(900, 700);
    ASSERT_TRUE(QTest::qWaitFor(cabe));
    EXPECT_TRUE(QTest::qWaitFor([v] { return hoja(*v)->width() > 600; }));

    // A zoom button leaves the fit, so the later resize must keep the chosen zoom.
    QTest::mouseClick(w->findChild<QToolButton*>(QStringLiteral("btnAcercar")), Qt::LeftButton);
    const int elegido = v->zoom();
    EXPECT_EQ(v->ajuste(), VistaPrevia::Ajuste::Ninguno);
    w->resize(600, 400);
    QTest::qWait(20);
    EXPECT_EQ(v->zoom(), elegido);
    w->close();
}
