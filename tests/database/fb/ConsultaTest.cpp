/*
 * Tests fb::Consulta and SqlParametros against a temporary database that has one table of many
 * column types and two procedures. SqlParametros turns named ":name" parameters into "?"
 * placeholders, upper-cases the names and skips quoted text, comments and procedure bodies. The
 * Consulta tests cover lossless round trips of every type, skipped blobs, rejection of text
 * outside ISO8859_1, readable error messages, case- and accent-insensitive search, repeated
 * parameters and procedures. The fixture's transaction t is never committed, so each test starts
 * from an empty table.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/ImpresionQt.h"

#include <QDate>
#include <QDateTime>

#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/Decimal.h"
#include "fb/ErrorBD.h"
#include "fb/ScriptSql.h"
#include "fb/SqlParametros.h"
#include "fb/Transaccion.h"
#include "support/BaseTemporal.h"

using namespace fb;

namespace {

class ConsultaTest : public ::testing::Test {
protected:
    // NOMBRE uses the ES_ES_CI_AI collation, which makes CONTAINING ignore case and accents.
    // DOBLES is selectable and returns N rows, while SUMA is executable and returns a single row.
    void SetUp() override {
        const auto r = ScriptSql::ejecutar(
            "CREATE TABLE TIPOS (\n"
            "  ID INTEGER NOT NULL PRIMARY KEY, CHICO SMALLINT, GRANDE BIGINT,\n"
            "  NOMBRE VARCHAR(60) COLLATE ES_ES_CI_AI, FIJO CHAR(5), FECHA DATE,\n"
            "  MOMENTO TIMESTAMP, PRECIO NUMERIC(18,6), DSCTO NUMERIC(9,6),\n"
            "  REAL_ DOUBLE PRECISION, NOTA BLOB SUB_TYPE 1, ACTIVO BOOLEAN);\n"
            "SET TERM ^ ;\n"
            "CREATE PROCEDURE DOBLES (N INTEGER) RETURNS (I INTEGER, DOBLE INTEGER) AS\n"
            "BEGIN\n"
            "  I = 1;\n"
            "  WHILE (I <= :N) DO BEGIN DOBLE = I * 2; SUSPEND; I = I + 1; END\n"
            "END^\n"
            "CREATE PROCEDURE SUMA (A NUMERIC(18,6), B NUMERIC(18,6)) RETURNS (TOTAL "
            "NUMERIC(18,6)) AS\n"
            "BEGIN TOTAL = A + B; END^\n"
            "SET TERM ; ^\n",
            t, true);
        ASSERT_TRUE(r.exito()) << r.resumen().toStdString();
    }

    // Values bind to parameters in the order they appear. QVariantList::value returns an invalid
    // QVariant past the end of the list, so a short list binds NULL to the remaining columns.
    void insertar(const QVariantList& valores) {
        Consulta q(cx, t);
        q.add("insert into tipos (id, chico, grande, nombre, fijo, fecha, momento, precio,");
        q.add("  dscto, real_, nota, activo)");
        q.add("values (:ID, :CHICO, :GRANDE, :NOMBRE, :FIJO, :FECHA, :MOMENTO, :PRECIO, :DSCTO,");
        q.add("  :REAL_, :NOTA, :ACTIVO)");
        const QStringList nombres = q.nombresParametros();
        for (int i = 0; i < nombres.size(); ++i) q.setParam(nombres[i], valores.value(i));
        q.execSql();
    }

    prueba::BaseTemporal base;
    Conexion cx{base.parametros()};
    Transaccion t{cx};
};

}  // namespace

TEST(SqlParametros, NombresFueraDeTextosYComentarios) {
    struct Caso {
        const char* texto;
        const char* sql;
        QStringList nombres;
    };
    // Parameters are replaced in a select and in an EXECUTE BLOCK's input list. Names inside
    // quotes, comments, a procedure body or a block body stay untouched, and so does a time
    // literal such as '12:30'.
    const Caso casos[] = {
        {"select * from t where a = :n_ID or b = :N_id",
         "select * from t where a = ? or b = ?",
         {"N_ID", "N_ID"}},
        {"select ':x', \"a:b\" from t where c = :c",
         "select ':x', \"a:b\" from t where c = ?",
         {"C"}},
        {"select 'it''s :no' from t where c=:c_Nombre",
         "select 'it''s :no' from t where c=?",
         {"C_NOMBRE"}},
        {"-- :comentario\nselect :a /* :b */ from t",
         "-- :comentario\nselect ? /* :b */ from t",
         {"A"}},
        {"/* cabecera */ create procedure p as begin x = :y; end",
         "/* cabecera */ create procedure p as begin x = :y; end",
         {}},
        {"execute block as declare v int; begin v = :v; end",
         "execute block as declare v int; begin v = :v; end",
         {}},
        {"execute block (a int = :a, b varchar(5) = :B) as declare v int; begin v = :a; end",
         "execute block (a int = ?, b varchar(5) = ?) as declare v int; begin v = :a; end",
         {"A", "B"}},
        {"select '12:30' from t", "select '12:30' from t", {}},
    };
    for (const Caso& c : casos) {
        const auto r = SqlParametros::analizar(QString::fromUtf8(c.texto));
        EXPECT_EQ(r.sql, QString::fromUtf8(c.sql)) << c.texto;
        EXPECT_EQ(r.nombres, c.nombres) << c.texto;
    }
}

TEST_F(ConsultaTest, CadaTipoVaYVuelveSinPerdida) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold exactly, so reading it back equal
    // shows BIGINT does not pass through a double. The 250 milliseconds check that fractions of a
    // second survive.
    const QDateTime momento(QDate(2026, 12, 14), QTime(13, 45, 7, 250));
    // About forty thousand characters with accents, which checks that a long text blob comes back
    // whole.
    const QString largo = QString("Nota larga con acentos: áéíóú ñ ü ").repeated(1200);
    insertar({1, 32000, Q_INT64_C(9007199254740993), QStringLiteral("Pañuelo Algodón"), "AB",
              QDate(1999, 2, 28), momento,
              QVariant::fromValue(Decimal::desdeTexto("123456789012.123456")),
              QVariant::fromValue(Decimal::desdeTexto("-12.345678")), 0.1, largo, true});
    insertar({2});  // every other column NULL

    Consulta q(cx, t);
    q.add("select * from tipos order by id");
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.fieldByName("CHICO").toInt(), 32000);
    EXPECT_EQ(q.fieldByName("GRANDE").toLongLong(), Q_INT64_C(9007199254740993));
    EXPECT_EQ(q.fieldByName("nombre").toString(), QStringLiteral("Pañuelo Algodón"));
    EXPECT_EQ(q.fieldByName("FIJO").toString(), "AB");  // the CHAR padding is not data
    EXPECT_EQ(q.fieldByName("FECHA").toDate(), QDate(1999, 2, 28));
    EXPECT_EQ(q.fieldByName("MOMENTO").toDateTime(), momento);
    const auto precio = q.fieldByName("PRECIO");
    ASSERT_EQ(precio.typeId(), qMetaTypeId<Decimal>());
    EXPECT_EQ(precio.value<Decimal>().toString(), "123456789012.123456");
    EXPECT_EQ(q.fieldByName("DSCTO").value<Decimal>().toString(), "-12.345678");
    EXPECT_DOUBLE_EQ(q.fieldByName("DSCTO").toDouble(), -12.345678);
    // 0.1 travels as a DOUBLE PRECISION, so it compares exactly equal.
    EXPECT_EQ(q.fieldByName("REAL_").toDouble(), 0.1);
    EXPECT_EQ(q.fieldByName("NOTA").toString(), largo);
    EXPECT_EQ(q.fieldByName("ACTIVO").toBool(), true);

    q.next();
    for (const char* campo : {"CHICO", "GRANDE", "NOMBRE", "FIJO", "FECHA", "MOMENTO", "PRECIO",
                              "DSCTO", "REAL_", "NOTA", "ACTIVO"})
        EXPECT_TRUE(q.fieldByName(campo).isNull()) << campo;
    q.next();
    EXPECT_TRUE(q.eof());
    EXPECT_THROW(q.fieldByName("NO_EXISTE"), ErrorBD);
}

// A caller that knows which blobs it shows skips the others: they read as NULL, set before the
// text is prepared or after.
TEST_F(ConsultaTest, LosBlobsQueNoSePidenLeenNulo) {
    // Only NOMBRE and NOTA get values here. Empty braces bind NULL.
    insertar(
        {1, {}, {}, QStringLiteral("uno"), {}, {}, {}, {}, {}, {}, QStringLiteral("nota"), {}});
    Consulta q(cx, t);
    q.setSql("select nombre, nota, nota as otra from tipos");
    q.setLeerBlob([](const QString& columna) { return columna == "OTRA"; });
    q.open();
    EXPECT_EQ(q.fieldByName("NOMBRE").toString(), "uno");
    EXPECT_FALSE(q.fieldByName("NOTA").isValid());
    EXPECT_EQ(q.fieldByName("OTRA").toString(), "nota");

    // Clearing the filter and reopening reads every blob again.
    q.setLeerBlob({});
    q.close();
    q.open();
    EXPECT_EQ(q.fieldByName("NOTA").toString(), "nota");
}

TEST_F(ConsultaTest, TextoFueraDeIso8859_1SeRechazaSinGuardar) {
    // € and the emoji fall outside ISO8859_1, so both inserts throw. The count of 0 below shows
    // that neither reached the table.
    EXPECT_THROW(insertar({1, {}, {}, QStringLiteral("Precio en €")}), ErrorBD);
    EXPECT_THROW(insertar({2, {}, {}, {}, {}, {}, {}, {}, {}, {}, QStringLiteral("emoji 😀")}),
                 ErrorBD);
    Consulta q(cx, t);
    q.setSql("select count(*) as n from tipos");
    q.open();
    EXPECT_EQ(q.fieldByName("N").toInt(), 0);
    try {
        insertar({3, {}, {}, QStringLiteral("Precio en €")});
    } catch (const ErrorBD& e) {
        // The message names the character the database could not take.
        EXPECT_TRUE(e.mensaje().contains(QStringLiteral("€"))) << e.what();
    }
}

// What the user reads names what went wrong in the user's terms: a search is not a save, and a
// text too long names its field and how much it holds.
TEST_F(ConsultaTest, TextosQueLaBaseNoPuedeTomarSeExplicanPorSuCampo) {
    auto error = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const ErrorBD& e) {
            return e.mensaje();
        }
        return QStringLiteral("(sin error)");
    };
    Consulta q(cx, t);
    q.setSql("select id from tipos where nombre containing :c_texto");
    q.setParam("c_texto", QStringLiteral("€uro"));
    // The same character gives a different message for a search than for a save.
    const QString busqueda = error([&] { q.open(); });
    EXPECT_TRUE(busqueda.contains("no se puede buscar")) << busqueda.toStdString();
    EXPECT_TRUE(error([&] {
                    insertar({1, {}, {}, QStringLiteral("€uro")});
                }).contains("no se puede guardar"));

    // 61 characters in the VARCHAR(60) NOMBRE column. The message names the column and both
    // lengths, not the parameter.
    const QString largo = error([&] { insertar({2, {}, {}, QString(61, 'x')}); });
    EXPECT_TRUE(largo.contains("\"NOMBRE\"")) << largo.toStdString();
    EXPECT_TRUE(largo.contains("admite hasta 60 caracteres y tiene 61")) << largo.toStdString();
    EXPECT_FALSE(largo.contains("parámetro")) << largo.toStdString();
    // Blanks past the end are dropped, as the engine drops them.
    EXPECT_EQ(error([&] { insertar({3, {}, {}, {}, QStringLiteral("abcde   ")}); }), "(sin error)");
}

// Under the ES_ES_CI_AI collation, "tornillo" finds both "Tornillo 1/4" and "TORNÍLLO GRANDE".
// "ano" does not find "Año nuevo", but "año" does.
TEST_F(ConsultaTest, ContainingIgnoraMayusculasYAcentos) {
    int id = 0;
    for (const char* nombre : {"Tornillo 1/4", "TORNÍLLO GRANDE", "Tuerca", "Año nuevo"})
        insertar({++id, {}, {}, QString::fromUtf8(nombre)});
    Consulta q(cx, t);
    q.add("select nombre from tipos where nombre containing :c_Texto order by id");
    q.setParam("c_texto", "tornillo");
    q.open();
    EXPECT_EQ(q.recordCount(), 2);
    // The parameter name matches with a leading colon and in any case.
    q.setParam(":C_TEXTO", QStringLiteral("ano"));  // ñ is a letter of its own
    q.open();
    EXPECT_EQ(q.recordCount(), 0);
    q.setParam("C_TEXTO", QStringLiteral("año"));
    q.open();
    EXPECT_EQ(q.recordCount(), 1);
}

TEST_F(ConsultaTest, ParametrosConNombreRepetidoYTrasComentario) {
    insertar({1, 5, {}, "uno"});
    insertar({2, 7, {}, "dos"});
    Consulta q(cx, t);
    q.add("select id from tipos /* :nada */");
    q.add("where chico = :n_Valor or id = :N_VALOR -- :otro");
    q.add("  or nombre = ':n_valor'");
    // The name appears twice but is listed once. The ones in the comments and in the quoted text
    // are not parameters, so setting "otro" throws.
    EXPECT_EQ(q.nombresParametros(), QStringList{"N_VALOR"});
    q.setParam("n_valor", 2);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("ID").toInt(), 2);
    EXPECT_THROW(q.setParam("otro", 1), ErrorBD);
    // A text bound where a number goes is converted by the engine.
    q.setParam("n_valor", "5");
    q.open();
    EXPECT_EQ(q.fieldByName("ID").toInt(), 1);
}

TEST_F(ConsultaTest, ProcedimientosSeleccionablesYEjecutables) {
    Consulta q(cx, t);
    q.add("select i, doble from dobles(:n)");
    q.setParam("N", 3);
    q.open();
    ASSERT_EQ(q.recordCount(), 3);
    int suma = 0;
    // DOBLES(3) returns 2, 4 and 6, so the sum is 12.
    for (q.first(); !q.eof(); q.next()) suma += q.fieldByName("DOBLE").toInt();
    EXPECT_EQ(suma, 12);

    q.close();
    q.clear();
    q.add("execute procedure suma(:a, :b)");
    q.setParam("A", QVariant::fromValue(Decimal::desdeTexto("0.1")));
    q.setParam("B", QVariant::fromValue(Decimal::desdeTexto("0.2")));
    q.execSql();
    // 0.1 + 0.2 sums to exactly 0.3 with NUMERIC(18,6) and Decimal. An executable procedure's
    // output is read as a field after execSql.
    EXPECT_EQ(q.fieldByName("TOTAL").value<Decimal>(), Decimal::desdeTexto("0.3"));
}

TEST_F(ConsultaTest, SinFilasLosCamposLeenNulo) {
    Consulta q(cx, t);
    q.setSql("select id from tipos where id = -1");
    q.open();
    EXPECT_TRUE(q.isEmpty());
    EXPECT_TRUE(q.eof());
    // With no current row, a field that exists reads as NULL instead of throwing.
    EXPECT_TRUE(q.fieldByName("ID").isNull());
}
