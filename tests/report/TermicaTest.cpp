#include <gtest/gtest.h>

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include "Herramientas.h"
#include "ImpresoraZebra.h"
#include "TrabajosCups.h"
#include "fb/Decimal.h"
#include "report/Hojas.h"
#include "report/MapaDeBits.h"
#include "report/Reporte.h"
#include "report/Salida.h"

using namespace reporte;

namespace {

const QString kReportes = QStringLiteral(ETIQUETADO_REPORTES);

// Short and long keys (up to 20 characters), one with every kind of character Code 39 has.
const QStringList kClaves = {
    QStringLiteral("7501234"),         QStringLiteral("PEG-500"),
    QStringLiteral("ABCDEFGHIJ"),      QStringLiteral("TORN-1/4X2.5 $10+%"),
    QStringLiteral("LLAVE-ESPANOLA9"), QStringLiteral("12345678901234567890")};
constexpr int kCopias = 2;

// Every key's label through the template, each `kCopias` times: as pages printed in copies,
// or side by side on the template's sheets.
struct Trabajo {
    Documento documento;
    int copias = 1;
};

Trabajo etiquetas(Reporte& r) {
    fb::registrarDecimal();
    QVector<QVector<QVariant>> filas;
    for (const QString& k : kClaves)
        filas.append({QStringLiteral("Artículo ") + k, k, k, QStringLiteral("L-2024-07"),
                      QDate(2025, 1, 31), QStringLiteral("L"),
                      QVariant::fromValue(fb::Decimal{1234500000, 6}),
                      QVariant::fromValue(fb::Decimal{1234500000, 6})});
    r.setFilas({"NOMBRE_ARTICULO", "CLAVE_BARRAS", "CLAVE_TEXTO", "SERIE_LOTE", "CADUCIDAD", "TIPO",
                "PRECIO1_CON_DSCTO", "PRECIO_1"},
               filas);
    if (!r.plantilla().pagina.hoja)
        return {r.preparar(), kCopias};
    ArmadoHojas hojas;
    hojas.agregar(r.preparar(), kCopias);
    return {hojas.terminar(), 1};
}

// The data of every bar code on a page of the document.
QStringList datosDe(const Documento& d, int pagina) {
    QStringList r;
    for (const Elemento& e : d.paginas[pagina].elementos)
        if (e.simbolo)
            r.append(e.texto);
    r.sort();
    return r;
}

// Whether the printer's dots are the bitmap the program drew, but for the whole page moved by
// at most one dot (the raster filter's placement of the image).
bool mismosPuntos(const QImage& dibujada, const QImage& impresa) {
    const QImage a = dibujada.convertToFormat(QImage::Format_Grayscale8);
    const QImage b = impresa.convertToFormat(QImage::Format_Grayscale8);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            bool iguales = true;
            for (int y = 1; iguales && y < a.height() - 1; ++y)
                for (int x = 1; iguales && x < a.width() - 1; ++x)
                    iguales = (a.constScanLine(y)[x] < 128) ==
                              (b.pixelColor(x + dx, y + dy).lightness() < 128);
            if (iguales)
                return true;
        }
    return false;
}

// The codes a printed page carries, each read in its own box (and a quiet margin) of page
// `pagina`'s layout: a whole sheet of codes is more than a reader is made for.
QStringList leerPorCaja(const QImage& imagen, const Documento& d, int pagina, int dpi,
                        prueba::Lector lector) {
    QStringList r;
    const double px = dpi / 25.4;
    // A printer's own dots are seen by a scanner's optics at several pixels each.
    const int aumento = dpi < 400 ? 3 : 1;
    for (const Elemento& e : d.paginas[pagina].elementos) {
        if (!e.simbolo)
            continue;
        const QRectF caja = e.caja.adjusted(-2, -2, 2, 2);
        const QRect area = QRectF(caja.topLeft() * px, caja.bottomRight() * px)
                               .toAlignedRect()
                               .intersected(imagen.rect());
        const QImage recorte = imagen.copy(area).convertToFormat(QImage::Format_Grayscale8);
        r += prueba::codigosEnImagen(recorte.scaled(recorte.size() * aumento), lector);
    }
    r.sort();
    return r;
}

}  // namespace

// The labels of the reference templates that fit a label printer on a thermal printer driven
// by CUPS's own Zebra ZPL driver, at 203 and 300 dpi: what reaches the printer's port is read as
// the printer would print it, and every label's codes read back with zbar and with ZXing,
// copies included. The printer's dots are exactly the bitmap the scan check reads.
TEST(Termica, CadaEtiquetaSeLeeEnUnaZebraA203Y300Ppp) {
    const QStringList plantillas =
        QDir(kReportes).entryList({QStringLiteral("*.rtm")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(plantillas.isEmpty());
    for (const int dpi : {203, 300}) {
        for (const QString& plantilla : plantillas) {
            Reporte r;
            r.cargar(kReportes + QLatin1Char('/') + plantilla);
            const Trabajo t = etiquetas(r);
            const Documento& d = t.documento;
            // The driver's widest label is 8 inches: office sheets go to office printers.
            if (d.tamano().width() > 203.2)
                continue;
            SCOPED_TRACE(QStringLiteral("%1 at %2 dpi").arg(plantilla).arg(dpi).toStdString());
            prueba::ImpresoraZebra zebra(dpi, d.tamano());
            if (!zebra.lista())
                GTEST_SKIP() << zebra.error().toStdString();
            const OpcionesDibujo o = opcionesImpresora(zebra.cola(), {});
            ASSERT_EQ(o.resolucion, dpi);
            ASSERT_TRUE(o.mapaDeBits);

            imprimir(d, zebra.cola(), t.copias);
            const QVector<prueba::PaginaZpl> paginas =
                zebra.recibir(d.cantidadPaginas() * t.copias);

            QStringList esperados;
            for (int i = 0; i < d.cantidadPaginas(); ++i)
                for (int c = 0; c < t.copias; ++c) esperados += datosDe(d, i);
            esperados.sort();
            for (const auto lector : {prueba::Lector::Zbar, prueba::Lector::Zxing}) {
                QStringList leidos;
                for (const prueba::PaginaZpl& p : paginas) {
                    // Every page of a run has the same layout as the first.
                    const QStringList enPagina = leerPorCaja(p.puntos, d, 0, dpi, lector);
                    for (int c = 0; c < p.copias; ++c) leidos += enPagina;
                    if (lector != prueba::Lector::Zxing)
                        continue;
                    for (int i = 0; i < d.cantidadPaginas(); ++i) {
                        if (datosDe(d, i) == enPagina) {
                            EXPECT_TRUE(mismosPuntos(paginaImpresa(d, i, o), p.puntos))
                                << "page " << i;
                        }
                    }
                }
                leidos.sort();
                EXPECT_EQ(leidos, esperados) << (lector == prueba::Lector::Zbar ? "zbar" : "zxing");
            }
        }
    }
}

// The same labels, sheets included, on the test's PDF queue: the document it receives, read at
// 600 dpi, carries every label's codes, and the job its copies.
TEST(Termica, CadaEtiquetaSeLeeEnLaColaPdfA600Ppp) {
    const QString cola = qEnvironmentVariable("ETIQUETADO_CUPS_COLA");
    if (cola.isEmpty())
        GTEST_SKIP() << "no print queue: scripts/test starts one (scripts/lib/cups.sh)";
    QTemporaryDir dir;
    for (const QString& plantilla :
         QDir(kReportes).entryList({QStringLiteral("*.rtm")}, QDir::Files, QDir::Name)) {
        SCOPED_TRACE(plantilla.toStdString());
        Reporte r;
        r.cargar(kReportes + QLatin1Char('/') + plantilla);
        const Trabajo t = etiquetas(r);
        const Documento& d = t.documento;
        const int antes = prueba::ultimoTrabajo(cola);
        imprimir(d, cola, t.copias);
        const QVector<prueba::Trabajo> nuevos = prueba::trabajosNuevos(cola, antes, 1);
        ASSERT_EQ(nuevos.size(), 1);
        EXPECT_EQ(prueba::copiasDe(nuevos[0].id), t.copias);
        const QString pdf = dir.filePath(QStringLiteral("trabajo.pdf"));
        if (!prueba::documentoDe(nuevos[0].id, pdf))
            GTEST_SKIP() << "the server keeps no job files";
        ASSERT_EQ(prueba::paginasPdf(pdf), d.cantidadPaginas());
        for (int i = 0; i < d.cantidadPaginas(); ++i) {
            const QImage pagina = prueba::paginaPdf(pdf, i + 1, 600);
            for (const auto lector : {prueba::Lector::Zbar, prueba::Lector::Zxing})
                EXPECT_EQ(leerPorCaja(pagina, d, i, 600, lector), datosDe(d, i)) << "page " << i;
        }
    }
}

// The printer's bitmap is exactly what Qt's error diffusion makes of the whole page, whether the
// page has greys (a picture anywhere, touching any edge, a flat grey of exactly half) or none:
// the reference labels with their logos, and drawn pages.
TEST(Termica, ElMapaDeBitsEsElDeLaDifusionDeTodaLaPagina) {
    auto igual = [](const QImage& pagina, const char* caso) {
        const QImage esperado = pagina.convertToFormat(QImage::Format_Mono, Qt::DiffuseDither);
        const QImage bits = aMapaDeBits(pagina);
        ASSERT_EQ(bits.size(), esperado.size()) << caso;
        int distintos = 0;
        for (int y = 0; y < bits.height(); ++y)
            for (int x = 0; x < bits.width(); ++x)
                distintos += bits.pixelIndex(x, y) != esperado.pixelIndex(x, y);
        EXPECT_EQ(distintos, 0) << caso;
        EXPECT_EQ(bits.color(1), esperado.color(1)) << caso;
    };
    for (const QString& nombre :
         {QStringLiteral("Etiqueta.rtm"), QStringLiteral("Hoja2x7A4.rtm")}) {
        Reporte r;
        r.cargar(QDir(kReportes).filePath(nombre));
        const Documento d = etiquetas(r).documento;
        OpcionesDibujo o;
        o.resolucion = 203;
        o.mapaDeBits = true;
        igual(imagenPagina(d, 0, 203, o), qPrintable(nombre));
    }

    struct Caso {
        const char* nombre;
        QRect picture;
        int gris;  // 0: a gradient
    };
    for (const Caso& c :
         {Caso{"corner", {0, 0, 63, 63}, 0}, Caso{"middle", {180, 70, 40, 50}, 0},
          Caso{"right edge", {400, 10, 34, 30}, 0}, Caso{"bottom edge", {50, 190, 80, 34}, 0},
          Caso{"whole page", {0, 0, 434, 224}, 0}, Caso{"flat half grey", {30, 30, 60, 60}, 128},
          Caso{"one grey dot", {300, 100, 1, 1}, 200}, Caso{"no grey", {}, 0}}) {
        QImage pagina = imagenVacia({53.5, 28}, 203);
        pagina.fill(Qt::white);
        QPainter p(&pagina);
        for (int x = 20; x < 420; x += 7) p.fillRect(QRect(x, 120, 3, 60), Qt::black);
        if (!c.picture.isEmpty()) {
            QLinearGradient g(c.picture.topLeft(), c.picture.bottomRight());
            g.setColorAt(0, QColor(250, 250, 250));
            g.setColorAt(1, QColor(20, 20, 20));
            p.fillRect(c.picture, c.gris ? QBrush(QColor(c.gris, c.gris, c.gris)) : QBrush(g));
        }
        p.end();
        igual(pagina, c.nombre);
    }
}

// A printer that gets its bitmap gets text in whole dots, as its own fonts print: the page drawn
// for it has no grey where there is only text, while the same page for the screen is smoothed.
TEST(Termica, ElTextoDeUnMapaDeBitsEsDePuntosEnteros) {
    Plantilla p;
    p.nombre = QStringLiteral("Texto.rtm");
    p.pagina.ancho = 53.5;
    p.pagina.alto = 28;
    p.detalle.alto = 28;
    Objeto t;
    t.tipo = TipoObjeto::Texto;
    t.nombre = QStringLiteral("lblTexto");
    t.texto = QStringLiteral("Tornillo 1/4 x 2½ $1,234.50");
    t.caja = QRectF(2, 2, 49, 8);
    t.fuente.puntos = 9;
    p.detalle.objetos = {t};
    Reporte r;
    r.setPlantilla(p);
    const Documento d = r.preparar();
    auto grises = [&](const OpcionesDibujo& o) {
        const QImage img = imagenPagina(d, 0, 203, o);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb c = img.pixel(x, y) & 0xFFFFFF;
                n += c != 0 && c != 0xFFFFFF;
            }
        return n;
    };
    OpcionesDibujo impresora;
    impresora.resolucion = 203;
    impresora.mapaDeBits = true;
    EXPECT_EQ(grises(impresora), 0);
    EXPECT_GT(grises({}), 0);
}
