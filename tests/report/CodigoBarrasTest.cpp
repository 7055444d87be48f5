/*
 * Tests bar and 2-D codes drawn by the report engine. Each test builds a one-object template with
 * codigo and documentoCon, prepares it into a Documento, then draws it to a PDF or an image. The
 * result is checked in one of two ways: either a scanner library reads it back through the prueba
 * helpers, or corridas and extremosOscuros measure runs of dark and light pixels along a single
 * row. Resolutions are picked so that millimetre widths turn into whole pixel counts that can be
 * compared exactly. Data a symbology can't encode is expected to raise ErrorReporte rather than
 * draw anything.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "Herramientas.h"
#include "report/CodigoBarras.h"
#include "report/ErrorReporte.h"
#include "report/Reporte.h"
#include "report/Salida.h"
#include "support/ImpresionQt.h"

using namespace reporte;
using prueba::Lector;

namespace {

// A sheet holding one bar code object.
Documento documentoCon(const Objeto& o, QSizeF pagina = {60, 30}) {
    // Sizes here are in millimetres. The detail band is as tall as the page and holds only this
    // object.
    Plantilla p;
    p.nombre = QStringLiteral("codigos.rtm");
    p.pagina.ancho = pagina.width();
    p.pagina.alto = pagina.height();
    p.detalle.alto = pagina.height();
    p.detalle.objetos = {o};
    Reporte r;
    r.setPlantilla(p);
    return r.preparar();
}

Objeto codigo(Simbologia s, const QString& datos, QRectF caja = {5, 5, 50, 15}) {
    Objeto o;
    o.nombre = QStringLiteral("bcClave");
    // 2-D symbologies get a Codigo2D object with anchoModulo 0. Tests that measure modules set
    // their own width afterwards.
    o.tipo = esDosDimensiones(s) ? TipoObjeto::Codigo2D : TipoObjeto::CodigoBarras;
    o.texto = datos;
    o.caja = caja;
    o.alineacionH = AlineacionH::Centro;
    o.barras.simbologia = s;
    if (esDosDimensiones(s))
        o.barras.anchoModulo = 0;
    return o;
}

// Runs of equal pixels along the middle row of the box, dark runs first: widths in pixels.
QVector<int> corridas(const QImage& img, int fila) {
    // Leading light pixels are skipped, so the result always starts with a bar. Runs then
    // alternate: even indices are bars, odd ones are spaces. A pixel is dark at gray 128 or below.
    QVector<int> r;
    int x = 0;
    while (x < img.width() && qGray(img.pixel(x, fila)) > 128) ++x;
    while (x < img.width()) {
        const bool oscuro = qGray(img.pixel(x, fila)) <= 128;
        int n = 0;
        while (x < img.width() && (qGray(img.pixel(x, fila)) <= 128) == oscuro) {
            ++x;
            ++n;
        }
        // A final light run that reaches the image edge is dropped, but a dark one is kept. For
        // light×2, dark×2, light×3, dark×1, light×4 the result is [2, 3, 1].
        if (x < img.width() || oscuro)
            r.append(n);
    }
    return r;
}

// Returns the first and last dark x on the row, or {-1, -1} when the row has no dark pixel.
QPair<int, int> extremosOscuros(const QImage& img, int fila) {
    int izq = -1;
    int der = -1;
    for (int x = 0; x < img.width(); ++x)
        if (qGray(img.pixel(x, fila)) <= 128) {
            if (izq < 0)
                izq = x;
            der = x;
        }
    return {izq, der};
}

}  // namespace

TEST(CodigoBarras, CadaSimbologiaSeLeeEnElPdfYEnImagenDe203Dpi) {
    struct Caso {
        Simbologia simbologia;
        QString datos;
        QString leido;  // what a scanner reports (check digits included)
        bool digitoControl = false;
    };
    const Caso casos[] = {
        {Simbologia::Code39, "ABC-123", "ABC-123"},
        {Simbologia::Code39, "LOTE 42", "LOTE 423", true},  // mod 43 check character
        // Full ASCII as pairs of Code 39 characters: what a reader without the extension sees.
        {Simbologia::Code39Extendido, "Lote/a", "L+O+T+E/O+A"},
        {Simbologia::Code128, "Etiq-128/x", "Etiq-128/x"},
        {Simbologia::Ean13, "750123456789", "7501234567893"},
        {Simbologia::Ean13, "7501234567893", "7501234567893"},
        {Simbologia::Ean8, "1234567", "12345670"},
        {Simbologia::UpcA, "03600029145", "036000291452"},
        {Simbologia::Intercalado2de5, "12345678", "12345678"},
        {Simbologia::Qr, "https://ejemplo.mx/etiqueta?id=12&n=Ñandú",
         "https://ejemplo.mx/etiqueta?id=12&n=Ñandú"},
        {Simbologia::DataMatrix, "LOTE L-0042 cad. 2025-01-31", "LOTE L-0042 cad. 2025-01-31"},
        {Simbologia::Pdf417, "Etiquetado PDF417 7501234567893", "Etiquetado PDF417 7501234567893"},
    };
    QTemporaryDir dir;
    for (const Caso& c : casos) {
        SCOPED_TRACE((nombreSimbologia(c.simbologia) + " " + c.datos).toStdString());
        // 2-D symbols get a 30×26 mm box; linear ones get 50×15 mm.
        Objeto o =
            codigo(c.simbologia, c.datos,
                   esDosDimensiones(c.simbologia) ? QRectF(15, 2, 30, 26) : QRectF(5, 5, 50, 15));
        o.barras.digitoControl = c.digitoControl;
        if (c.simbologia == Simbologia::Code39Extendido)
            o.barras.relacion = 2.5;
        const Documento d = documentoCon(o);
        // zbar reads neither Data Matrix nor PDF417, and reports UPC-A as EAN-13.
        const bool zxing = c.simbologia == Simbologia::DataMatrix ||
                           c.simbologia == Simbologia::Pdf417 || c.simbologia == Simbologia::UpcA;
        const Lector lector = zxing ? Lector::Zxing : Lector::Zbar;
        const QString pdf = dir.filePath(QStringLiteral("codigo.pdf"));
        escribirPdf(d, pdf);
        // Exactly one code must be found, and its text must equal leido, check digits included,
        // both in the PDF and in the 203 dpi image.
        EXPECT_EQ(prueba::codigosEnPdf(pdf, 1, 600, lector), QStringList{c.leido});
        EXPECT_EQ(prueba::codigosEnImagen(imagenPagina(d, 0, 203), lector), QStringList{c.leido});
    }
}

// A symbol without its text line is read from Zint's rows, one with it from Zint's drawing:
// both give the same bars, wide ones at the template's ratio, check digits included.
TEST(CodigoBarras, SinLineaLegibleLasMismasBarrasQueConElla) {
    struct Caso {
        Simbologia simbologia;
        QString datos;
        bool digitoControl = false;
    };
    const Caso casos[] = {
        {Simbologia::Code39, "ABC-123"},
        {Simbologia::Code39, "LOTE 42", true},
        {Simbologia::Code39Extendido, "Lote/a"},
        {Simbologia::Code128, "Etiq-128/x"},
        {Simbologia::Code128, "12345678901234"},   // digit pairs: another code set
        {Simbologia::Intercalado2de5, "1234567"},  // odd: a leading zero
        {Simbologia::Intercalado2de5, "12345678", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((nombreSimbologia(c.simbologia) + " " + c.datos).toStdString());
        AjustesBarras a;
        a.simbologia = c.simbologia;
        a.relacion = 2.5;
        a.digitoControl = c.digitoControl;
        a.textoLegible = false;
        // The same settings are encoded twice, differing only in textoLegible.
        const auto sinTexto = codificar(a, c.datos);
        a.textoLegible = true;
        const auto conTexto = codificar(a, c.datos);
        ASSERT_FALSE(conTexto->textos.isEmpty());
        ASSERT_EQ(sinTexto->barras.size(), conTexto->barras.size());
        // With the text line the bars can start at an offset. Positions are compared relative to
        // the first bar, and the symbol without text must start at 0 and be exactly as wide as the
        // span of the bars with text.
        const double inicio = conTexto->barras.first().left();
        for (qsizetype i = 0; i < sinTexto->barras.size(); ++i) {
            EXPECT_DOUBLE_EQ(sinTexto->barras[i].left(), conTexto->barras[i].left() - inicio) << i;
            EXPECT_DOUBLE_EQ(sinTexto->barras[i].width(), conTexto->barras[i].width()) << i;
        }
        EXPECT_DOUBLE_EQ(sinTexto->ancho, conTexto->barras.last().right() - inicio);
    }
}

TEST(CodigoBarras, Code39GuardaLaRelacionAnchoAngostoDeLaPlantilla) {
    for (const double relacion : {2.0, 2.5, 3.0}) {
        Objeto o = codigo(Simbologia::Code39, QStringLiteral("A1"));
        // 0.254 mm × 600 / 25.4 = 6 pixels, so narrow runs are 6 and wide runs are 12, 15 or 18
        // for ratios 2, 2.5 and 3.
        o.barras.anchoModulo = 0.254;  // 6 pixels at 600 dpi
        o.barras.relacion = relacion;
        const QImage img = imagenPagina(documentoCon(o), 0, 600);
        const QVector<int> r = corridas(img, img.height() / 2);
        ASSERT_FALSE(r.isEmpty());
        const auto [menor, mayor] = std::minmax_element(r.begin(), r.end());
        EXPECT_EQ(*menor, 6) << relacion;
        EXPECT_EQ(*mayor, int(6 * relacion)) << relacion;
        // Four characters (start, A, 1, stop) of 3 wide and 6 narrow elements, 3 narrow gaps.
        EXPECT_EQ(r.size(), 4 * 9 + 3) << relacion;
    }
}

TEST(CodigoBarras, DatosLargosSeDibujanMasAngostosSinSalirDeLaCaja) {
    // 18 Code 39 characters at 0.254 mm and 3:1 need 73 mm; the box has 40.
    const QRectF caja(10, 5, 40, 15);
    Objeto o = codigo(Simbologia::Code39, QStringLiteral("ABCDEFGHIJ1234567"), caja);
    for (const AlineacionH a :
         {AlineacionH::Izquierda, AlineacionH::Centro, AlineacionH::Derecha}) {
        o.alineacionH = a;
        const Documento d = documentoCon(o);
        for (const int dpi : {203, 300, 600}) {
            SCOPED_TRACE(dpi);
            const QImage img = imagenPagina(d, 0, dpi);
            // The outermost dark pixels of the middle row must lie inside the box, allowing one
            // pixel of slack (mm is one pixel's width). izq*mm is the left edge of the first dark
            // pixel, and (der+1)*mm is the right edge of the last.
            const auto [izq, der] = extremosOscuros(img, img.height() / 2);
            const double mm = 25.4 / dpi;
            EXPECT_GE(izq * mm, caja.left() - mm);
            EXPECT_LE((der + 1) * mm, caja.right() + mm);
            if (dpi != 203) {  // one dot per module at 203 dpi is past any scanner
                EXPECT_EQ(prueba::codigosEnImagen(img), QStringList{"ABCDEFGHIJ1234567"});
            }
        }
        QTemporaryDir dir;
        escribirPdf(d, dir.filePath(QStringLiteral("largo.pdf")));
        EXPECT_EQ(prueba::codigosEnPdf(dir.filePath(QStringLiteral("largo.pdf")), 1, 1200),
                  QStringList{"ABCDEFGHIJ1234567"});
    }
}

// Each case must throw ErrorReporte while the document is being prepared. If documentoCon returns
// instead, ADD_FAILURE records that the data was encoded.
TEST(CodigoBarras, DatosQueLaSimbologiaNoAdmiteSeReportanSinDibujar) {
    struct Caso {
        Simbologia simbologia;
        QString datos;
        QString motivo;
    };
    const Caso casos[] = {
        {Simbologia::Code39, "Ñandú", "Code 39"},
        {Simbologia::Ean13, "12345", "EAN-13 lleva 12 dígitos (o 13 con el de control), no 5"},
        {Simbologia::Ean13, "7501234567890", "EAN-13"},  // wrong check digit
        {Simbologia::Ean8, "ABCDEFG", "EAN-8"},
        {Simbologia::Intercalado2de5, "12AB", "Intercalado 2 de 5"},
        {Simbologia::UpcA, "1234567890123", "UPC-A lleva 11 dígitos"},
    };
    for (const Caso& c : casos) {
        try {
            documentoCon(codigo(c.simbologia, c.datos));
            ADD_FAILURE() << "encoded: " << c.datos.toStdString();
        } catch (const ErrorReporte& e) {
            // The message starts with the template file, the data, the object name and the
            // symbology, and then must contain the case's motivo.
            EXPECT_TRUE(
                e.mensaje().startsWith(QStringLiteral("Plantilla \"codigos.rtm\": el dato \"%1\" "
                                                      "del objeto \"bcClave\" no se puede "
                                                      "codificar como %2")
                                           .arg(c.datos, nombreSimbologia(c.simbologia))))
                << e.mensaje().toStdString();
            EXPECT_TRUE(e.mensaje().contains(c.motivo)) << e.mensaje().toStdString();
        }
    }
}

// The page keeps the object (the scan check names a code that must print), with no symbol.
TEST(CodigoBarras, SinDatosNoSeDibujaNada) {
    const Documento d = documentoCon(codigo(Simbologia::Code39, QString()));
    ASSERT_EQ(d.cantidadPaginas(), 1);
    for (const Elemento& e : d.paginas[0].elementos) EXPECT_EQ(e.simbolo, nullptr);
    // Every pixel at 203 dpi must be white (gray 255); the page is converted to 8-bit grayscale
    // before the check.
    const QImage pagina = imagenPagina(d, 0, 203).convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < pagina.height(); ++y)
        for (int x = 0; x < pagina.width(); ++x)
            ASSERT_EQ(qGray(pagina.pixel(x, y)), 255) << x << "," << y;
}

TEST(CodigoBarras, LineaLegibleBajoLasBarras) {
    // Twelve digits go in; both the text line and the scan give thirteen, with the computed check
    // digit 3.
    Objeto o = codigo(Simbologia::Ean13, QStringLiteral("750123456789"), {5, 5, 50, 20});
    o.barras.textoLegible = true;
    o.fuente = {QStringLiteral("Arial"), 9, false, false, false};
    const Documento d = documentoCon(o);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("legible.pdf"));
    escribirPdf(d, pdf);
    // Spaces are removed, so any grouping of the digits in the extracted text doesn't matter.
    EXPECT_EQ(prueba::textoPdf(pdf).remove(QLatin1Char(' ')), QStringLiteral("7501234567893"));
    EXPECT_EQ(prueba::codigosEnPdf(pdf), QStringList{"7501234567893"});
}

TEST(CodigoBarras, ReduccionDeBarrasAngostaCadaBarraUnPunto) {
    Objeto o = codigo(Simbologia::Code39, QStringLiteral("A1"));
    o.barras.anchoModulo = 0.25;  // 2 dots at 203 dpi
    const Documento d = documentoCon(o);
    OpcionesDibujo opciones;
    // 0.125 mm at 203 dpi is about one dot (0.125 × 203 / 25.4 ≈ 0.999). Each bar must lose one
    // pixel and each space gain one, so the symbol keeps its total width and still reads.
    opciones.reduccionBarras = 0.125;
    const QImage normal = imagenPagina(d, 0, 203);
    const QImage reducida = imagenPagina(d, 0, 203, opciones);
    const QVector<int> a = corridas(normal, normal.height() / 2);
    const QVector<int> b = corridas(reducida, reducida.height() / 2);
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); i += 2) EXPECT_EQ(b[i], a[i] - 1) << i;  // bars
    for (int i = 1; i < a.size(); i += 2) EXPECT_EQ(b[i], a[i] + 1) << i;  // spaces
    EXPECT_EQ(prueba::codigosEnImagen(reducida), QStringList{"A1"});
}

// On a printer of known resolution every module is a whole number of its dots and every edge
// lies on its dot grid, the template's module rounded to the nearest dot but never below the
// symbology's usual minimum (an EAN-13 of 0.30 mm is 3 dots at 203 dpi, not 2 = 0.25 mm). Drawn
// here six device pixels per printer dot, as a fine vector device sees it.
TEST(CodigoBarras, ModulosEnPuntosEnterosDeLaImpresora) {
    struct Caso {
        Simbologia simbologia;
        QString datos;
        double modulo;  // mm
        int dpi;
        int puntos;  // per module
    };
    const Caso casos[] = {
        {Simbologia::Code39, "AB-12", 0.254, 203, 2},
        {Simbologia::Code39, "AB-12", 0.254, 300, 3},
        {Simbologia::Code128, "Etiq-128", 0.254, 203, 2},
        {Simbologia::Ean13, "750123456789", 0.30, 203, 3},
        {Simbologia::Ean13, "750123456789", 0.33, 300, 4},
        {Simbologia::Qr, "https://ejemplo.mx/e?id=12", 0.5, 203, 4},
        {Simbologia::DataMatrix, "LOTE L-0042", 0.4, 300, 5},
    };
    // The image is drawn at six pixels per printer dot while opciones.resolucion stays the
    // printer's dpi, so one dot is 6 pixels and one module is 6 × puntos pixels. For example, Code
    // 39 at 0.254 mm and 203 dpi gives 2.03 dots, which rounds to 2 dots, or 12 pixels.
    constexpr int kPixeles = 6;
    for (const Caso& c : casos) {
        SCOPED_TRACE(
            (nombreSimbologia(c.simbologia) + " at " + QString::number(c.dpi)).toStdString());
        Objeto o = codigo(c.simbologia, c.datos,
                          esDosDimensiones(c.simbologia) ? QRectF(15.1, 2.05, 30, 26)
                                                         : QRectF(5.03, 5.07, 50, 15));
        o.barras.anchoModulo = c.modulo;
        o.barras.relacion = 2.5;  // Code 39: wide elements 5 dots of 2, 8 of 3 (rounded alike)
        o.alineacionV = AlineacionV::Centro;
        OpcionesDibujo opciones;
        opciones.resolucion = c.dpi;
        const QImage img = imagenPagina(documentoCon(o), 0, c.dpi * kPixeles, opciones);
        const int punto = kPixeles * c.puntos;
        QVector<int> anchos;
        // Across the middle of the box, and for 2-D symbols also down it.
        const QPointF centro = o.caja.center() * (c.dpi * kPixeles / 25.4);
        QVector<QImage> lineas = {img.copy(0, int(centro.y()), img.width(), 1)};
        if (esDosDimensiones(c.simbologia)) {
            // A column is copied into a one-row image so that corridas and extremosOscuros can
            // measure it vertically as well.
            QImage columna(img.height(), 1, QImage::Format_RGB32);
            for (int y = 0; y < img.height(); ++y)
                columna.setPixel(y, 0, img.pixel(int(centro.x()), y));
            lineas.append(columna);
        }
        for (const QImage& linea : lineas) {
            const int x = extremosOscuros(linea, 0).first;
            ASSERT_GE(x, 0);
            // The first dark pixel must fall on a multiple of 6, that is, on a printer dot
            // boundary.
            EXPECT_EQ(x % kPixeles, 0) << "edge off the dot grid";
            for (const int n : corridas(linea, 0)) {
                EXPECT_EQ(n % kPixeles, 0) << n << " pixels";
                anchos.append(n);
            }
        }
        EXPECT_EQ(*std::min_element(anchos.begin(), anchos.end()), punto);
        if (c.simbologia == Simbologia::Code39) {
            const QSet<int> distintos(anchos.begin(), anchos.end());
            // Code 39 must show exactly two widths. At 2 dots that is 12 and lround(5) × 6 = 30
            // pixels; at 3 dots it is 18 and lround(7.5) × 6 = 48 pixels.
            EXPECT_EQ(distintos, QSet<int>({punto, int(std::lround(2.5 * c.puntos)) * kPixeles}));
        }
        // Drawn at the printer's own dpi with the same options, the symbol must still yield
        // exactly one code.
        EXPECT_EQ(prueba::codigosEnImagen(imagenPagina(documentoCon(o), 0, c.dpi, opciones),
                                          Lector::Zxing)
                      .size(),
                  1);
    }
}
