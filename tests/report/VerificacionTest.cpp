#include <gtest/gtest.h>

#include "fb/Decimal.h"
#include "report/ArchivoPlantilla.h"
#include "report/Hojas.h"
#include "report/Reporte.h"
#include "report/VerificacionCodigos.h"

using namespace reporte;

namespace {

const QString kReportes = QStringLiteral(ETIQUETADO_REPORTES);

// One row of every field the reference templates show.
void filaDeMuestra(Reporte& r) {
    fb::registrarDecimal();
    r.setFilas({"NOMBRE_ARTICULO", "CLAVE_BARRAS", "CLAVE_TEXTO", "SERIE_LOTE", "CADUCIDAD", "TIPO",
                "PRECIO1_CON_DSCTO", "PRECIO_1"},
               {{QStringLiteral("Pegamento epóxico"), QStringLiteral("7501234"),
                 QStringLiteral("PEG-500"), QStringLiteral("L-2024-07"), QDate(2025, 1, 31),
                 QStringLiteral("L"), QVariant::fromValue(fb::Decimal{1234500000, 6}),
                 QVariant::fromValue(fb::Decimal{99500000, 6})}});
}

// A 60 x 20 mm label of one bar code "dbCodigo", 12 mm high.
Objeto codigoDe(TipoObjeto tipo, double anchoCaja) {
    Objeto c;
    c.tipo = tipo;
    c.nombre = QStringLiteral("dbCodigo");
    c.caja = QRectF(4, 3, anchoCaja, 12);
    return c;
}

Plantilla plantillaCon(const Objeto& codigo) {
    Plantilla p;
    p.nombre = QStringLiteral("Codigo.rtm");
    p.pagina.ancho = 60;
    p.pagina.alto = 20;
    p.detalle.alto = 20;
    p.detalle.objetos = {codigo};
    return p;
}

Documento codigoEn(double anchoCaja, const QString& datos) {
    Objeto c = codigoDe(TipoObjeto::CodigoBarras, anchoCaja);
    c.texto = datos;
    Reporte r;
    r.setPlantilla(plantillaCon(c));
    return r.preparar();
}

}  // namespace

TEST(Verificacion, LasPlantillasDeReferenciaSeLeenA203Y300) {
    for (const char* archivo : {"Etiqueta.rtm", "EtiquetaSencilla.rtm", "Hoja3x10Carta.rtm",
                                "Hoja3x8A4.rtm", "Hoja2x7A4.rtm", "Rollo2x50x25.rtm"}) {
        Reporte r;
        r.cargar(kReportes + QLatin1Char('/') + QLatin1String(archivo));
        filaDeMuestra(r);
        const Documento d = r.preparar();
        for (const double dpi : {203.0, 300.0}) {
            SCOPED_TRACE(std::string(archivo) + " at " + std::to_string(int(dpi)));
            const QVector<LecturaCodigo> l = verificarCodigos(d, 0, dpi);
            EXPECT_FALSE(l.isEmpty());
            EXPECT_EQ(describirFallas(l), QString());
        }
    }
}

// Ten characters of Code 39 need about 45 mm at 0.254 mm; in 20 mm the bars are drawn so narrow
// that at 203 dpi they merge. The check names the object and the data; with room it reads.
TEST(Verificacion, UnCodigoApretadoSeSenalaConSuObjeto) {
    const QVector<LecturaCodigo> apretado = verificarCodigos(codigoEn(20, "ABC1234567"), 0, 203);
    ASSERT_EQ(apretado.size(), 1);
    EXPECT_FALSE(apretado[0].correcto);
    EXPECT_EQ(apretado[0].esperado, QStringLiteral("ABC1234567"));
    EXPECT_EQ(apretado[0].objeto, QStringLiteral("dbCodigo"));
    const QString fallas = describirFallas(apretado);
    EXPECT_TRUE(fallas.startsWith(QStringLiteral("\"dbCodigo\": "))) << fallas.toStdString();
    EXPECT_TRUE(fallas.contains(QStringLiteral("ABC1234567"))) << fallas.toStdString();

    const QVector<LecturaCodigo> holgado = verificarCodigos(codigoEn(52, "ABC1234567"), 0, 203);
    ASSERT_EQ(holgado.size(), 1);
    EXPECT_TRUE(holgado[0].correcto);
    EXPECT_EQ(holgado[0].leido, QStringLiteral("ABC1234567"));
}

// Each label of a sheet is checked in its place.
TEST(Verificacion, CadaEtiquetaDeUnaHoja) {
    Reporte r;
    r.cargar(kReportes + QStringLiteral("/Hoja3x8A4.rtm"));
    filaDeMuestra(r);
    ArmadoHojas armado(4);
    armado.agregar(r.preparar(), 3);
    const QVector<LecturaCodigo> l = verificarCodigos(armado.terminar(), 0, 203);
    ASSERT_EQ(l.size(), 3);
    for (const LecturaCodigo& c : l) EXPECT_TRUE(c.correcto) << c.leido.toStdString();
}

// A code without data prints nothing. Where the template needs it (its "obligatorio", by
// default for fixed data and the article's keys) the check names it as a code that will not
// read; a lot, serial or expiry date an article may lack passes unless the template asks for it.
TEST(Verificacion, UnCodigoSinDatoFallaSiLaPlantillaLoRequiere) {
    const struct {
        TipoObjeto tipo;
        const char* campo;
        std::optional<bool> obligatorio;
        bool falla;
    } casos[] = {
        {TipoObjeto::CodigoBarrasDatos, "CLAVE_BARRAS", {}, true},
        {TipoObjeto::Codigo2DDatos, "clave_texto", {}, true},
        {TipoObjeto::CodigoBarras, "", {}, true},
        {TipoObjeto::CodigoBarrasDatos, "SERIE_LOTE", {}, false},
        {TipoObjeto::CodigoBarrasDatos, "CADUCIDAD", {}, false},
        {TipoObjeto::CodigoBarrasDatos, "SERIE_LOTE", true, true},
        {TipoObjeto::CodigoBarrasDatos, "CLAVE_BARRAS", false, false},
    };
    for (const auto& c : casos) {
        Objeto o = codigoDe(c.tipo, 50);
        o.campo = QString::fromLatin1(c.campo);
        o.barras.simbologia =
            c.tipo == TipoObjeto::Codigo2DDatos ? Simbologia::Qr : Simbologia::Code128;
        o.barras.obligatorio = c.obligatorio;
        // Through the file: the attribute is the template's.
        Reporte r;
        r.setPlantilla(leerPlantillaXml(plantillaXml(plantillaCon(o)), QStringLiteral("V.rtm")));
        r.setFilas({"CLAVE_BARRAS", "CLAVE_TEXTO", "SERIE_LOTE", "CADUCIDAD"},
                   {{QString(), QString(), QString(), QVariant()}});
        const QString fallas = describirFallas(verificarCodigos(r.preparar(), 0, 203));
        SCOPED_TRACE(std::string(c.campo) + " " +
                     (c.obligatorio ? (*c.obligatorio ? "si" : "no") : "sin atributo"));
        EXPECT_EQ(fallas,
                  c.falla ? QStringLiteral("\"dbCodigo\": sin dato, no se imprime") : QString());
    }
}
