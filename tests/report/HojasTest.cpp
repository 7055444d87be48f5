#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "Herramientas.h"
#include "report/ErrorReporte.h"
#include "report/Hojas.h"
#include "report/Reporte.h"
#include "report/Salida.h"

using namespace reporte;

namespace {

// Avery 5160 and its kin: Letter, 3 x 10 labels of 66.675 x 25.4 mm.
Hoja carta3x10() {
    Hoja h;
    h.ancho = 215.9;
    h.alto = 279.4;
    h.filas = 10;
    h.columnas = 3;
    h.izquierda = 4.763;
    h.arriba = 12.7;
    h.pasoHorizontal = 69.85;
    h.pasoVertical = 25.4;
    return h;
}

// A label that shows where it landed: a filled 2 x 2 mm square 1 mm in from its corner, and
// the row's N as text (outside the square's reach).
Plantilla marcas(const Hoja& hoja, double ancho = 66.675, double alto = 25.4) {
    Plantilla p;
    p.nombre = QStringLiteral("Marcas.rtm");
    p.pagina.ancho = ancho;
    p.pagina.alto = alto;
    p.pagina.hoja = hoja;
    p.detalle.alto = alto;
    Objeto marca;
    marca.tipo = TipoObjeto::Rectangulo;
    marca.nombre = QStringLiteral("marca");
    marca.caja = QRectF(1, 1, 2, 2);
    marca.grosor = 0;
    marca.relleno = Qt::black;
    Objeto n;
    n.tipo = TipoObjeto::TextoDatos;
    n.nombre = QStringLiteral("n");
    n.campo = QStringLiteral("N");
    n.caja = QRectF(10, 1, 20, 5);
    n.color = Qt::white;  // on paper, invisible: only the squares count as marks
    p.detalle.objetos = {marca, n};
    return p;
}

Documento etiquetas(Reporte& r, int desde, int cuantas) {
    QVector<QVector<QVariant>> filas;
    for (int i = 0; i < cuantas; ++i) filas.append({QString::number(desde + i)});
    r.setFilas({QStringLiteral("N")}, filas);
    return r.preparar();
}

// The top-left corners of the squares on a PDF page.
QVector<QPointF> esquinas(const QString& pdf, int pagina) {
    QVector<QPointF> r;
    for (const QRectF& m : prueba::manchas(prueba::paginaPdf(pdf, pagina, 400), 400))
        r.append(m.topLeft());
    return r;
}

void esperarEn(const QVector<QPointF>& vistas, const Hoja& h, int desde, int cuantas) {
    ASSERT_EQ(vistas.size(), cuantas);
    for (int i = 0; i < cuantas; ++i) {
        const QPointF esperada = h.origen(desde + i) + QPointF(1, 1);
        EXPECT_NEAR(vistas[i].x(), esperada.x(), 0.1) << "label " << i;
        EXPECT_NEAR(vistas[i].y(), esperada.y(), 0.1) << "label " << i;
    }
}

}  // namespace

TEST(Hojas, TreintaYUnaEtiquetasLlenanUnaHojaYEmpiezanOtra) {
    const Hoja h = carta3x10();
    Reporte r;
    r.setPlantilla(marcas(h));
    ArmadoHojas armado;
    armado.agregar(etiquetas(r, 1, 31));
    const Documento d = armado.terminar();
    EXPECT_EQ(d.tamano(), QSizeF(215.9, 279.4));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("hojas.pdf"));
    escribirPdf(d, pdf);
    ASSERT_EQ(prueba::paginasPdf(pdf), 2);
    const QSizeF tam = prueba::tamanoPaginaPdf(pdf);
    EXPECT_NEAR(tam.width(), 215.9, 0.18);
    EXPECT_NEAR(tam.height(), 279.4, 0.18);
    esperarEn(esquinas(pdf, 1), h, 0, 30);
    esperarEn(esquinas(pdf, 2), h, 0, 1);
}

TEST(Hojas, UnaHojaEmpezadaSeTerminaDesdeLaPosicionElegida) {
    const Hoja h = carta3x10();
    Reporte r;
    r.setPlantilla(marcas(h));
    // Row 2, column 3: the first five positions were used before.
    ArmadoHojas armado(posicionInicio(h, 2, 3));
    armado.agregar(etiquetas(r, 1, 3));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("inicio.pdf"));
    escribirPdf(armado.terminar(), pdf);
    esperarEn(esquinas(pdf, 1), h, 5, 3);

    // Out-of-range choices land on the sheet.
    EXPECT_EQ(posicionInicio(h, 0, 0), 0);
    EXPECT_EQ(posicionInicio(h, 11, 4), 29);
}

TEST(Hojas, LasCopiasDeUnaFilaVanSeguidasYPasanALaHojaSiguiente) {
    // A roll two labels across: each page is one row of the roll.
    Hoja rollo;
    rollo.ancho = 104;
    rollo.alto = 25;
    rollo.filas = 1;
    rollo.columnas = 2;
    rollo.izquierda = 1.5;
    rollo.pasoHorizontal = 51;
    rollo.pasoVertical = 25;
    Reporte r;
    r.setPlantilla(marcas(rollo, 50, 25));
    ArmadoHojas armado;
    armado.agregar(etiquetas(r, 1, 1), 3);
    armado.agregar(etiquetas(r, 2, 1), 2);
    armado.agregar(etiquetas(r, 3, 1), 0);  // no copies, no place taken
    EXPECT_EQ(armado.etiquetas(), 5);
    const Documento d = armado.terminar();

    struct Visto {
        QString texto;
        int pagina;
        double x;
    };
    QVector<Visto> vistos;
    for (int i = 0; i < d.cantidadPaginas(); ++i)
        for (const Elemento& e : d.paginas[i].elementos)
            if (e.objeto->nombre == QLatin1String("n"))
                vistos.append({e.texto, i, e.caja.left() - 10});
    ASSERT_EQ(vistos.size(), 5);
    const QVector<QPair<QString, int>> esperados = {
        {"1", 0}, {"1", 1}, {"1", 2}, {"2", 3}, {"2", 4}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(vistos[i].texto, esperados[i].first) << i;
        EXPECT_EQ(vistos[i].pagina, esperados[i].second / 2) << i;
        EXPECT_NEAR(vistos[i].x, rollo.origen(esperados[i].second % 2).x(), 1e-9) << i;
    }
}

// A long run hands each sheet over as soon as it is full, with the labels on it, and keeps
// none; the sheets are those the run would have built whole. A delivery that says stop ends the
// run: nothing more is placed or delivered.
TEST(Hojas, CadaHojaSeEntregaAlLlenarseYNoSeGuarda) {
    const Hoja h = carta3x10();
    Reporte r;
    r.setPlantilla(marcas(h));
    ArmadoHojas entero(2);
    entero.agregar(etiquetas(r, 1, 61));
    const Documento esperado = entero.terminar();

    struct Entregada {
        QVector<QRectF> cajas;
        int etiquetas;
    };
    QVector<Entregada> entregadas;
    ArmadoHojas armado(2, [&](const Documento& hoja, int n) {
        EXPECT_EQ(hoja.cantidadPaginas(), 1);
        EXPECT_EQ(hoja.tamano(), QSizeF(215.9, 279.4));
        QVector<QRectF> cajas;
        for (const Elemento& e : hoja.paginas.value(0).elementos) cajas.append(e.caja);
        entregadas.append({cajas, n});
        return true;
    });
    armado.agregar(etiquetas(r, 1, 61));
    EXPECT_EQ(entregadas.size(), 2);  // 28 and 30: the third sheet is not full yet
    EXPECT_EQ(armado.terminar().cantidadPaginas(), 0);
    ASSERT_EQ(entregadas.size(), esperado.cantidadPaginas());
    const QVector<int> porHoja = {28, 30, 3};
    for (int i = 0; i < entregadas.size(); ++i) {
        EXPECT_EQ(entregadas[i].etiquetas, porHoja[i]) << "sheet " << i;
        QVector<QRectF> cajas;
        for (const Elemento& e : esperado.paginas[i].elementos) cajas.append(e.caja);
        EXPECT_EQ(entregadas[i].cajas, cajas) << "sheet " << i;
    }
    EXPECT_EQ(hojasNecesarias(h, 2, 61), 3);

    int vistas = 0;
    ArmadoHojas detenido(0, [&](const Documento&, int) { return ++vistas < 2; });
    EXPECT_FALSE(detenido.agregar(etiquetas(r, 1, 75)));
    EXPECT_FALSE(detenido.agregar(etiquetas(r, 1, 1)));
    detenido.terminar();
    EXPECT_EQ(vistas, 2);
}

TEST(Hojas, HojasNecesariasDesdeUnaPosicion) {
    const Hoja h = carta3x10();
    struct Caso {
        int inicio, etiquetas, hojas;
    };
    for (const Caso& c : {Caso{0, 0, 0}, Caso{0, 30, 1}, Caso{0, 31, 2}, Caso{5, 25, 1},
                          Caso{5, 26, 2}, Caso{40, 1, 1}})
        EXPECT_EQ(hojasNecesarias(h, c.inicio, c.etiquetas), c.hojas)
            << c.inicio << " + " << c.etiquetas;
}

// A run that an error stops half-way (a label that cannot be prepared) leaves no PDF: a file of
// that name keeps what it had, as after a cancel.
TEST(Hojas, UnErrorAMitadDeLasHojasDejaElArchivoComoEstaba) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("hojas.pdf"));
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
    }
    Reporte r;
    r.setPlantilla(marcas(carta3x10()));
    EXPECT_THROW(
        {
            EscritorPdf escritor(pdf);
            ArmadoHojas armado(0, [&](const Documento& h, int) { return escritor.agregar(h); });
            armado.agregar(etiquetas(r, 1, 61));
            throw ErrorReporte(QStringLiteral("la etiqueta 62 no se pudo preparar"));
        },
        ErrorReporte);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("anterior"));
}
