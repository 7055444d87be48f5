/*
 * Checks the label data procedure ZELVAN_ETIQUETADO_INFO against temporary company databases. The
 * first test seeds prices, two settings and list rows for workstations 500 and 501 in one
 * uncommitted transaction. It then reuses a single prepared query for every case, comparing each
 * output column as text so that a decimal's full scale counts. The second test builds a company on
 * the version 3 schema and lets EsquemaPropio bring it up to date. It then calls the procedure as
 * a role user and checks the article lookup.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <array>

#include "database/EmpresaInstalada.h"
#include "database/EsquemaPropio.h"
#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/Decimal.h"
#include "fb/ErrorBD.h"
#include "fb/ScriptSql.h"
#include "fb/Transaccion.h"
#include "support/BaseErp.h"
#include "support/BaseTemporal.h"
#include "support/ImpresionQt.h"

namespace {

// A resource that cannot be opened fails the test through EXPECT but still returns the empty
// string, so the script that uses it fails and reports as well.
QString leerRecurso(const QString& ruta) {
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    return QString::fromUtf8(f.readAll());
}

// All stored digits of an exact number; "null" for NULL.
std::string texto(const QVariant& v) {
    // An invalid QVariant prints as "null", the same text the expected-value lambda gives a null
    // pointer, so a NULL output matches a nullptr field of the case.
    if (!v.isValid())
        return "null";
    // Only a value whose stored type is exactly fb::Decimal goes through Decimal::toString, which
    // keeps trailing zeros such as "50.000000". QVariant::toString could drop them.
    if (v.canConvert<fb::Decimal>() && v.metaType() == QMetaType::fromType<fb::Decimal>())
        return v.value<fb::Decimal>().toString().toStdString();
    return v.toString().toStdString();
}

}  // namespace

// The label of one list row, on an installed company whose settings are the seeded ones
// except the bar-code role (18) and the fifth list (3998, as the fourth). Its PRECIOS_ART
// prices a repeated list only where it first appears, so that a price shown at a later
// position can only come from the procedure's copy between equal lists.
TEST(ProcedimientoInfo, DatosDeLaEtiquetaDeUnaFila) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("EMPRESA.fdb");
    prueba::crearEmpresaInstalada(ruta);
    fb::Conexion cx(prueba::parametrosLocales(ruta));
    fb::Transaccion t(cx);
    // Row 10 stores an old name and unit ('Tornillo viejo', 'CAJA'), yet its case expects
    // "Tornillo 1/4" and "PZA", so the procedure reads them from the article. The row with a NULL
    // id and row 15, which belongs to workstation 501, feed the cases that expect no row.
    const auto r = fb::ScriptSql::ejecutar(
        leerRecurso(erp::kPreciosSinRepetir) +
            "UPDATE ZELVAN_ETIQUETADO_CONF SET VALOR_INT = 18 WHERE CONFIGURACION = "
            "'CLAVE_BARRAS';\n"
            "UPDATE ZELVAN_ETIQUETADO_CONF SET VALOR_INT = 3998 WHERE CONFIGURACION = "
            "'PRECIO5_ID';\n"
            "INSERT INTO ZELVAN_ETIQUETADO_DET VALUES (10, 500, 1001, 1, '', '', 'Tornillo viejo', "
            "  'CAJA', 'nota del renglón', '', '2025-01-10', '');\n"
            "INSERT INTO ZELVAN_ETIQUETADO_DET VALUES (11, 500, 1003, 1, 'GUARDADA', 'X', "
            "  'Pañuelo', 'PZA', '', '', '2025-01-10', NULL);\n"
            "INSERT INTO ZELVAN_ETIQUETADO_DET VALUES (12, 500, 20572, 1, 'C-0001', 'CB0001A', "
            "  'Abarrotes La Esperanza', 'RUTA', '', '', '2025-01-10', '');\n"
            "INSERT INTO ZELVAN_ETIQUETADO_DET VALUES (13, 500, 1001, 1, 'OFERTA', '123', "
            "  'Oferta de temporada', 'PERSONALIZAR', '', '', '2025-01-10', '');\n"
            "INSERT INTO ZELVAN_ETIQUETADO_DET VALUES (14, 500, 1005, 3, '', '', '', 'PZA', '', "
            "  'L-2401', '2025-06-30', 'L');\n"
            "INSERT INTO ZELVAN_ETIQUETADO_DET VALUES (NULL, 500, 1001, 1, '', '', '', 'PZA', '', "
            "  '', '2025-01-10', '');\n"
            "INSERT INTO ZELVAN_ETIQUETADO_DET VALUES (15, 501, 1001, 1, '', '', '', 'PZA', '', "
            "  '', '2025-01-10', '');\n",
        t, true);
    // Nothing is committed: every procedure call below runs in the same transaction t, so it sees
    // these rows.
    ASSERT_TRUE(r.exito()) << r.resumen().toStdString();

    using Precios = std::array<const char*, 5>;
    // Zero prices keep the six-decimal scale that texto prints. kNulos stands for no discounted
    // price at all.
    const Precios kCeros{"0.000000", "0.000000", "0.000000", "0.000000", "0.000000"};
    const Precios kNulos{nullptr, nullptr, nullptr, nullptr, nullptr};
    // Fields left at their defaults are null pointers, which the comparison reads as an expected
    // NULL. Cases with hayFila false fill only the first four fields.
    struct Caso {
        const char* nombre;
        QVariant id;
        int equipo;
        bool hayFila;
        const char* claveTexto = nullptr;
        const char* claveBarras = nullptr;
        const char* articulo = nullptr;
        const char* unidad = nullptr;
        const char* notaArticulo = nullptr;
        Precios precios{};
        const char* descuento = nullptr;
        Precios conDescuento{};
        const char* serieLote = nullptr;
        const char* tipo = nullptr;
        QDate caducidad{};
    };
    // More discount arithmetic from these cases: 47.5 less 10% is 42.75, 45 less 10% is 40.5, 85
    // less 5% is 80.75, and 64.9 less 10% is 58.41.
    const Caso casos[] = {
        // Lists 42, 3999, 3999, 3998, 3998: the third and fifth prices repeat the second and
        // fourth. Walk-in discount 10 on 50 gives 45.
        {"artículo", 10, 500, true, "TOR-014", "7501000000011", "Tornillo 1/4", "PZA",
         "Acero galvanizado, cabeza hexagonal",
         Precios{"50.000000", "47.500000", "47.500000", "45.000000", "45.000000"}, "10.000000",
         Precios{"45.000000", "42.750000", "42.750000", "40.500000", "40.500000"}, "", "",
         QDate(2025, 1, 10)},
        // No key in the text role: the row's own key stays. Prices of 0 have no discounted
        // price; the line discount (5) applies.
        {"sin clave del rol de texto", 11, 500, true, "GUARDADA", "7501000000035",
         "Pañuelo Algodón", "PZA", "Lavar a mano; 100% algodón",
         Precios{"85.000000", "0.000000", "0.000000", "0.000000", "0.000000"}, "5.000000",
         Precios{"80.750000", nullptr, nullptr, nullptr, nullptr}, "", nullptr, QDate(2025, 1, 10)},
        {"ruta", 12, 500, true, "C-0001", "CB0001A", "Abarrotes La Esperanza", "", "", kCeros,
         nullptr, kNulos, "", "", QDate(2025, 1, 10)},
        // A custom row keeps its text even when its number is an article's.
        {"personalizada", 13, 500, true, "OFERTA", "123", "Oferta de temporada", "", "", kCeros,
         nullptr, kNulos, "", "", QDate(2025, 1, 10)},
        {"lote", 14, 500, true, "PEG-EPX", "7501000000059", "Pegamento epóxico 25 ml", "PZA",
         nullptr, Precios{"64.900000", "0.000000", "0.000000", "0.000000", "0.000000"}, "10.000000",
         Precios{"58.410000", nullptr, nullptr, nullptr, nullptr}, "L-2401", "L",
         QDate(2025, 6, 30)},
        {"identificador nulo", QVariant(), 500, false},
        {"fila de otro equipo", 15, 500, false},
        {"equipo dueño de la fila", 15, 501, true, "TOR-014", "7501000000011", "Tornillo 1/4",
         "PZA", "Acero galvanizado, cabeza hexagonal",
         Precios{"50.000000", "47.500000", "47.500000", "45.000000", "45.000000"}, "10.000000",
         Precios{"45.000000", "42.750000", "42.750000", "40.500000", "40.500000"}, "", "",
         QDate(2025, 1, 10)},
    };

    // One query object serves every case. Each pass sets the three parameters again and reopens
    // the query.
    fb::Consulta q(cx, t);
    q.add("select * from ZELVAN_ETIQUETADO_INFO(:N_TRANSACCION_ID, :N_ZELVAN_ETIQ_DET_ID, ");
    q.add(":C_NOTA_MANUAL)");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        q.setParam("N_TRANSACCION_ID", c.equipo);
        // The id goes in as a QVariant so that the "identificador nulo" case can bind SQL NULL.
        q.setParam("N_ZELVAN_ETIQ_DET_ID", c.id);
        // Every row found must return this text as NOTA_MANUAL, whatever note the row itself
        // stores (row 10 holds 'nota del renglón').
        q.setParam("C_NOTA_MANUAL", "Nota impresa");
        q.open();
        // ASSERT ends the whole test here, because reading fields from a wrong row count would
        // only pile up misleading failures.
        ASSERT_EQ(q.recordCount(), c.hayFila ? 1 : 0);
        if (!c.hayFila)
            continue;
        auto campo = [&](const char* nombre) { return texto(q.fieldByName(nombre)); };
        auto esperado = [](const char* v) { return std::string(v ? v : "null"); };
        EXPECT_EQ(campo("CLAVE_TEXTO"), esperado(c.claveTexto));
        EXPECT_EQ(campo("CLAVE_BARRAS"), esperado(c.claveBarras));
        EXPECT_EQ(campo("NOMBRE_ARTICULO"), esperado(c.articulo));
        EXPECT_EQ(campo("UNIDAD_VENTA"), esperado(c.unidad));
        EXPECT_EQ(campo("NOTA_ARTICULO"), esperado(c.notaArticulo));
        EXPECT_EQ(campo("NOTA_MANUAL"), "Nota impresa");
        // The five price columns use two naming patterns, PRECIO_n and PRECIOn_CON_DSCTO, and each
        // is compared with position n of its array.
        for (int n = 1; n <= 5; ++n) {
            EXPECT_EQ(campo(qPrintable(QStringLiteral("PRECIO_%1").arg(n))),
                      esperado(c.precios[n - 1]))
                << n;
            EXPECT_EQ(campo(qPrintable(QStringLiteral("PRECIO%1_CON_DSCTO").arg(n))),
                      esperado(c.conDescuento[n - 1]))
                << n;
        }
        EXPECT_EQ(campo("DESCUENTOS"), esperado(c.descuento));
        EXPECT_EQ(campo("SERIE_LOTE"), esperado(c.serieLote));
        EXPECT_EQ(campo("TIPO"), esperado(c.tipo));
        // Every case that has a row sets caducidad, so the default invalid QDate is never the
        // value compared.
        EXPECT_EQ(q.fieldByName("CADUCIDAD").toDate(), c.caducidad);
    }
}

// The form version 4 installed: the row is found by article, one row always comes back, and
// an article listed twice is an error.
TEST(ProcedimientoInfo, LaFormaDeLaVersion4BuscaPorArticulo) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("EMPRESA.fdb");
    // A database with the previous own schema. validarMetadatos, run as SYSDBA, must report
    // kActualizado, which means it updated the schema before the role user connects.
    erp::crearBase(ruta, prueba::scriptsEmpresa() << erp::kPropioV3);
    {
        fb::Conexion cx(prueba::parametrosLocales(ruta));
        fb::Transaccion t(cx);
        ASSERT_EQ(bd::EsquemaPropio().validarMetadatos(t, "SYSDBA"),
                  bd::EsquemaPropio::kActualizado);
    }
    // The procedure is called as CAJERO with the USUARIO_MICROSIP role, so its execute rights for
    // that role are checked too.
    fb::Conexion cx(prueba::parametrosLocales(ruta, "CAJERO", "USUARIO_MICROSIP"));
    fb::Transaccion t(cx);
    fb::Consulta q(cx, t);
    q.setSql(
        "select ARTICULO_ID, CLAVE_BARRAS, NOMBRE_ARTICULO, NOTA_MANUAL "
        "from ZELVAN_ETIQUETADO_INFO(100, :n_articulo, 'x')");
    q.setParam("n_articulo", 1001);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("CLAVE_BARRAS").toString(), "7501000000011");
    EXPECT_EQ(q.fieldByName("NOTA_MANUAL").toString(), "x");
    // An article with no list row still gives one row, filled from the article itself.
    q.setParam("n_articulo", 1004);  // not listed
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("ARTICULO_ID").toInt(), 1004);
    EXPECT_EQ(q.fieldByName("NOMBRE_ARTICULO").toString(), "Cable eléctrico calibre 12");

    // The insert runs in the same transaction as the query, so the reopened query for article 1001
    // sees the extra row.
    fb::Consulta alta(cx, t);
    alta.setSql(
        "insert into ZELVAN_ETIQUETADO_DET (ID_TRANSACCION, ARTICULO_ID) values (100, 1001)");
    alta.execSql();
    q.setParam("n_articulo", 1001);
    EXPECT_THROW(q.open(), fb::ErrorBD);
}
