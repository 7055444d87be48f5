/*
 * Tests printing through CUPS. A printer that is not installed must raise ErrorReporte with a
 * fixed message. With a queue named in ETIQUETADO_CUPS_COLA, the job names, copy counts and
 * received PDF are read back through the prueba job helpers. A last test simulates thermal dot
 * spread on a Code 39 and checks that the bar reduction restores reading. etiqueta() loads
 * Etiqueta.rtm with one data row.
 */
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>

#include "Herramientas.h"
#include "TrabajosCups.h"
#include "fb/Decimal.h"
#include "report/ErrorReporte.h"
#include "report/Reporte.h"
#include "report/Salida.h"
#include "support/ImpresionQt.h"

using namespace reporte;

using prueba::copiasDe;
using prueba::documentoDe;
using prueba::Trabajo;
using prueba::trabajosNuevos;
using prueba::ultimoTrabajo;

namespace {

// ETIQUETADO_REPORTES is a string macro naming the directory of the report templates.
const QString kReportes = QStringLiteral(ETIQUETADO_REPORTES);

Documento etiqueta() {
    // Registered before the row's Decimal price (1234500000 at scale 6, that is 1234.50) is built.
    fb::registrarDecimal();
    Reporte r;
    r.cargar(kReportes + QStringLiteral("/Etiqueta.rtm"));
    r.setFilas({"NOMBRE_ARTICULO", "CLAVE_BARRAS", "CLAVE_TEXTO", "SERIE_LOTE", "CADUCIDAD", "TIPO",
                "PRECIO1_CON_DSCTO"},
               {{QStringLiteral("Pegamento epóxico"), QStringLiteral("7501234"),
                 QStringLiteral("PEG-500"), QStringLiteral("L-2024-07"), QDate(2025, 1, 31),
                 QStringLiteral("L"), QVariant::fromValue(fb::Decimal{1234500000, 6})}});
    return r.preparar();
}

}  // namespace

TEST(Impresion, UnaImpresoraQueNoExisteSeReporta) {
    try {
        imprimir(etiqueta(), QStringLiteral("No Existe"), 1);
        // Reached only if imprimir returns. Exceptions other than ErrorReporte propagate and fail
        // the test.
        ADD_FAILURE() << "printed";
    } catch (const ErrorReporte& e) {
        EXPECT_EQ(e.mensaje(), QStringLiteral("La impresora \"No Existe\" no está instalada."));
    }
}

TEST(Impresion, CadaLlamadaEsUnTrabajoConSusCopias) {
    const QString cola = qEnvironmentVariable("ETIQUETADO_CUPS_COLA");
    if (cola.isEmpty())
        GTEST_SKIP() << "no print queue: scripts/test starts one (scripts/lib/cups.sh)";
    const Documento d = etiqueta();
    // The last job id before printing, so that trabajosNuevos sees only the jobs made here. Two
    // are expected, because the zero-copy call makes none.
    const int ultimo = ultimoTrabajo(cola);

    imprimir(d, cola, 2, QStringLiteral("Etiquetador dos"));
    imprimir(d, cola, 0, QStringLiteral("Etiquetador cero"));  // no job at all
    imprimir(d, cola, 1);                                      // the template's job name

    const QVector<Trabajo> nuevos = trabajosNuevos(cola, ultimo, 2);
    ASSERT_EQ(nuevos.size(), 2);
    EXPECT_EQ(prueba::nombreDe(nuevos[0].id), QStringLiteral("Etiquetador dos"));
    EXPECT_EQ(copiasDe(nuevos[0].id), 2);
    // The call with no name gets the job name "Etiquetador".
    EXPECT_EQ(prueba::nombreDe(nuevos[1].id), QStringLiteral("Etiquetador"));
    EXPECT_EQ(copiasDe(nuevos[1].id), 1);
    EXPECT_TRUE(nuevos[1].terminado);

    // What the queue received: one label page of the template's size whose codes scan.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("trabajo.pdf"));
    // When the received document cannot be fetched, the content checks are skipped.
    if (!documentoDe(nuevos[0].id, pdf))
        return;
    EXPECT_EQ(prueba::paginasPdf(pdf), 1);
    const QSizeF hoja = prueba::tamanoPaginaPdf(pdf);
    // The tolerance of 0.18 mm is about half a point (0.176 mm).
    EXPECT_NEAR(hoja.width(), 53.5, 0.18);
    EXPECT_NEAR(hoja.height(), 28, 0.18);
    // Expected in sorted order, as codigosEnPdf returns them.
    EXPECT_EQ(prueba::codigosEnPdf(pdf), QStringList({"7501234", "L-2024-07"}));
}

namespace {

// What a thermal head does to a label: every bar burns one dot wider (to the right here).
QImage conPuntosCorridos(const QImage& original) {
    QImage r = original.convertToFormat(QImage::Format_Grayscale8);
    // Reads come from this untouched copy. Reading the pixels being written would let the darkness
    // cascade along the whole row.
    const QImage o = r.copy();
    for (int y = 0; y < r.height(); ++y) {
        const uchar* src = o.constScanLine(y);
        uchar* dst = r.scanLine(y);
        // Each pixel takes the darker of itself and its left neighbour, so every dark run grows
        // one pixel to the right. Column 0 has no left neighbour and is kept.
        for (int x = 1; x < r.width(); ++x) dst[x] = std::min(src[x], src[x - 1]);
    }
    return r;
}

}  // namespace

// A Code 39 of 2-dot modules at 2:1 on a 203-dpi thermal printer: the spread bars no longer
// read (for zbar, as for the store's scanners; ZXing is more forgiving and still reads them);
// the calibration's one-dot reduction gives them their width back.
TEST(Impresion, ReducirUnPuntoLasBarrasDevuelveLaLecturaAUnaTermica) {
    Plantilla p;
    p.nombre = QStringLiteral("Termica.rtm");
    p.pagina.ancho = 50;
    p.pagina.alto = 20;
    p.detalle.alto = 20;
    Objeto c;
    c.tipo = TipoObjeto::CodigoBarras;
    c.nombre = QStringLiteral("codigo");
    c.texto = QStringLiteral("A1B2C3");
    c.barras.relacion = 2;
    // At 203 dpi a dot is about 0.125 mm, so a 0.254 mm module is two dots wide.
    c.barras.anchoModulo = 0.254;
    c.caja = QRectF(2, 2, 46, 14);
    p.detalle.objetos = {c};
    Reporte r;
    r.setPlantilla(p);
    const Documento d = r.preparar();

    OpcionesDibujo calibrada;
    calibrada.reduccionBarrasPuntos = 1;
    for (const auto lector : {prueba::Lector::Zbar, prueba::Lector::Zxing}) {
        SCOPED_TRACE(lector == prueba::Lector::Zbar ? "zbar" : "zxing");
        // The unspread render must read for both readers.
        EXPECT_EQ(prueba::codigosEnImagen(imagenPagina(d, 0, 203), lector), QStringList{"A1B2C3"});
        if (lector == prueba::Lector::Zbar) {
            EXPECT_TRUE(prueba::codigosEnImagen(conPuntosCorridos(imagenPagina(d, 0, 203)), lector)
                            .isEmpty());
        }
        // Renders with the one-dot reduction, spreads it, and expects it to read again.
        EXPECT_EQ(
            prueba::codigosEnImagen(conPuntosCorridos(imagenPagina(d, 0, 203, calibrada)), lector),
            QStringList{"A1B2C3"});
    }
}
