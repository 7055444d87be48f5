/*
 * Tests fb::ScriptSql, which splits isql-style scripts into statements and runs them in a
 * transaction. dividir drops comments and SET lines, follows SET TERM changes of terminator, and
 * ignores terminators inside quotes and comments, recording the line each statement starts on.
 * ejecutar runs the statements in order, skips each failure and records it with its statement and
 * error. It either commits each statement or leaves the transaction to the caller. The recorded
 * error tells a collision with existing work, or a grant on something missing, apart from other
 * failures.
 */
#include <gtest/gtest.h>

#include "support/ImpresionQt.h"

#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/ScriptSql.h"
#include "fb/Transaccion.h"
#include "support/BaseTemporal.h"

using namespace fb;

TEST(ScriptSql, DivideSegunLasConvencionesDeIsql) {
    const auto s = ScriptSql::dividir(
        "/* cabecera; con punto y coma */\n"
        "SET SQL DIALECT 3;\n"
        "CREATE TABLE A (T VARCHAR(10) DEFAULT ';');\n"
        "-- comentario; tambien\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE P AS\n"
        "BEGIN\n"
        "  INSERT INTO A VALUES ('x;y');\n"
        "END^\n"
        "SET TERM ; ^\n"
        "INSERT INTO A VALUES ('fin')");
    // Three statements remain: SET SQL DIALECT and both SET TERM lines yield none, and the
    // semicolons in the block comment, the line comment and the quoted ';' split nothing.
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0].texto, "CREATE TABLE A (T VARCHAR(10) DEFAULT ';')");
    // Lines count from 1, so the CREATE TABLE on the script's third line reports 3.
    EXPECT_EQ(s[0].linea, 3);
    EXPECT_TRUE(s[1].texto.startsWith("CREATE PROCEDURE P AS"));
    // The body keeps its inner semicolons and ends before the ^ terminator, which is stripped.
    EXPECT_TRUE(s[1].texto.endsWith("END"));
    EXPECT_EQ(s[1].linea, 6);
    // The last statement needs no terminator at the end of the script.
    EXPECT_EQ(s[2].texto, "INSERT INTO A VALUES ('fin')");
}

TEST(ScriptSql, UnaSentenciaFallidaSeSaltaYSeInforma) {
    prueba::BaseTemporal base;
    Conexion cx(base.parametros());
    Transaccion t(cx);
    const auto r = ScriptSql::ejecutar(
        "SET SQL DIALECT 3;\n"
        "CREATE TABLE A (ID INTEGER);\n"
        "CREATE TABLE A (ID INTEGER);\n"
        "GRANT SELECT ON NO_EXISTE TO PUBLIC;\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE LLENAR (N INTEGER) AS\n"
        "DECLARE I INTEGER = 0;\n"
        "BEGIN\n"
        "  WHILE (I < :N) DO BEGIN INSERT INTO A VALUES (:I); I = I + 1; END\n"
        "END^\n"
        "SET TERM ; ^\n"
        "EXECUTE PROCEDURE LLENAR(3);\n",
        t, true);
    // Three statements run: the first CREATE TABLE, the CREATE PROCEDURE and the EXECUTE
    // PROCEDURE. The SET lines are not counted.
    EXPECT_EQ(r.ejecutadas, 3);
    ASSERT_EQ(r.fallidas.size(), 2);
    EXPECT_EQ(r.fallidas[0].sentencia.linea, 3);
    EXPECT_TRUE(r.fallidas[0].error.mensaje().contains("A")) << r.resumen().toStdString();
    EXPECT_EQ(r.fallidas[1].sentencia.linea, 4);
    EXPECT_TRUE(r.fallidas[1].error.mensaje().contains("NO_EXISTE"));

    Consulta q(cx, t);
    q.setSql("select count(*) as n from a");
    q.open();
    // The procedure ran after the failures with N = 3, inserting 0, 1 and 2.
    EXPECT_EQ(q.fieldByName("N").toInt(), 3);
}

TEST(ScriptSql, SinConfirmarCadaSentenciaElLlamadorDecide) {
    prueba::BaseTemporal base;
    Conexion cx(base.parametros());
    Transaccion t(cx);
    ASSERT_TRUE(ScriptSql::ejecutar("create table a (id integer);", t, true).exito());
    // Without the third argument the statements share the caller's transaction, and the script's
    // own COMMIT commits the first two inserts.
    const auto r = ScriptSql::ejecutar(
        "insert into a values (1);\ninsert into a values (2);\n"
        "commit;\ninsert into a values (3);",
        t);
    EXPECT_TRUE(r.exito());
    EXPECT_TRUE(t.active());
    t.rollback();  // drops only what came after the script's COMMIT
    Consulta q(cx, t);
    q.setSql("select count(*) as n from a");
    q.open();
    // Only the rows 1 and 2, committed by the script, survive the rollback.
    EXPECT_EQ(q.fieldByName("N").toInt(), 2);
}

// A step repeated after a failure finds its earlier work in place; what is "already there" is
// told apart, by the engine's codes, from every other failure.
TEST(ScriptSql, LoQueYaExisteOFaltaEnUnaConcesionSeDistingueDeOtrasFallas) {
    prueba::BaseTemporal base;
    Conexion cx(base.parametros());
    Transaccion t(cx);
    // Sets up every object the cases below collide with, and a row with key 1.
    const auto previo = ScriptSql::ejecutar(
        "CREATE TABLE A (ID INTEGER NOT NULL, B INTEGER);\n"
        "ALTER TABLE A ADD CONSTRAINT PK_A PRIMARY KEY (ID);\n"
        "CREATE GENERATOR G;\n"
        "CREATE ROLE R1;\n"
        "CREATE PROCEDURE P AS BEGIN END;\n"
        "CREATE TRIGGER TA FOR A BEFORE INSERT AS BEGIN END;\n"
        "INSERT INTO A VALUES (1, 1);\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE Q AS DECLARE X INTEGER; BEGIN SELECT B FROM A INTO :X; END^\n",
        t, true);
    ASSERT_TRUE(previo.exito()) << previo.resumen().toStdString();
    // concesionSobreInexistente defaults to false, so only the grant cases set it.
    struct Caso {
        const char* sql;
        bool yaExiste;
        bool concesionSobreInexistente = false;
    };
    // A duplicate key counts as already there. A null in the NOT NULL key, a drop blocked by a
    // dependency and a body naming a missing column do not. Grants on a missing table, procedure
    // or sequence are flagged, but a grant to a missing role is not.
    for (const Caso& c : {
             Caso{"CREATE TABLE A (ID INTEGER)", true},
             Caso{"ALTER TABLE A ADD B INTEGER", true},
             Caso{"ALTER TABLE A ADD CONSTRAINT PK_A PRIMARY KEY (ID)", true},
             Caso{"CREATE GENERATOR G", true},
             Caso{"CREATE ROLE R1", true},
             Caso{"CREATE PROCEDURE P AS BEGIN END", true},
             Caso{"CREATE TRIGGER TA FOR A BEFORE INSERT AS BEGIN END", true},
             Caso{"INSERT INTO A VALUES (1, 2)", true},
             Caso{"ALTER TABLE A DROP B", false},  // procedure Q reads it
             Caso{"SET TERM ^ ;\nCREATE OR ALTER PROCEDURE Q AS DECLARE X INTEGER; "
                  "BEGIN SELECT NO_EXISTE FROM A INTO :X; END^",
                  false},
             Caso{"GRANT SELECT ON NO_EXISTE TO PUBLIC", false, true},
             Caso{"GRANT EXECUTE ON PROCEDURE NO_EXISTE TO PROCEDURE P", false, true},
             Caso{"GRANT USAGE ON SEQUENCE NO_EXISTE TO PUBLIC", false, true},
             Caso{"GRANT SELECT ON A TO ROLE NO_EXISTE", false, false},
             Caso{"INSERT INTO A VALUES (NULL, 2)", false},
         }) {
        // Each case runs alone with per-statement commit, so exactly one failure is expected.
        const auto r = ScriptSql::ejecutar(c.sql, t, true);
        ASSERT_EQ(r.fallidas.size(), 1) << c.sql;
        EXPECT_EQ(r.fallidas[0].error.concesionSobreInexistente(), c.concesionSobreInexistente)
            << c.sql << "\n"
            << r.fallidas[0].error.mensaje().toStdString();
        EXPECT_EQ(r.fallidas[0].error.yaExiste(), c.yaExiste)
            << c.sql << "\n"
            << r.fallidas[0].error.mensaje().toStdString();
    }
}
