/*
 * Tests fb connection handling: parsing option lists into OpcionesConexion and building connection
 * strings, applying roles and their permissions, closing and reopening, and the errors the engine
 * gives. Each test that touches a database works on its own temporary one. uno runs a single query
 * in a throwaway transaction and returns the first column of the first row.
 */
#include <gtest/gtest.h>

#include "support/ImpresionQt.h"

#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/ErrorBD.h"
#include "fb/ScriptSql.h"
#include "fb/Transaccion.h"
#include "support/BaseTemporal.h"

using namespace fb;

namespace {

// A table only the role may read, and a user who holds the role.
void prepararRol(const prueba::BaseTemporal& base) {
    // Runs as the base's default user, who can create the role and grant it. The script must
    // succeed, or the role tests would fail for unrelated reasons.
    Conexion cx(base.parametros());
    Transaccion t(cx);
    const auto r = ScriptSql::ejecutar(
        "CREATE TABLE SECRETO (ID INTEGER);\n"
        "INSERT INTO SECRETO VALUES (7);\n"
        "CREATE ROLE USUARIO_MICROSIP;\n"
        "GRANT SELECT ON SECRETO TO ROLE USUARIO_MICROSIP;\n"
        "GRANT USUARIO_MICROSIP TO CAJERO;\n",
        t, true);
    ASSERT_TRUE(r.exito()) << r.resumen().toStdString();
}

// The column is looked up by the name of the first column of the result, so callers need no alias.
QVariant uno(Conexion& cx, const QString& sql) {
    Transaccion t(cx);
    Consulta q(cx, t);
    q.setSql(sql);
    q.open();
    return q.fieldByName(q.filas().columnas().first().nombre);
}

}  // namespace

TEST(OpcionesConexion, LaListaDaLasOpcionesDelCliente) {
    // The keys come in mixed case and some values carry leading blanks (" ISO8859_1", " 3"). The
    // expectations show both forms are accepted.
    const auto local = OpcionesConexion::desdeLista(
        {"Database=/datos/System/Config.fdb", "user_name=CAJERO", "password=x",
         "RoleName=USUARIO_MICROSIP", "CharacterSet= ISO8859_1", "SQLDialect= 3", "DriverID=FB"});
    EXPECT_EQ(local.usuario, "CAJERO");
    // Every value is trimmed but the password, which the server must get as typed.
    EXPECT_EQ(
        OpcionesConexion::desdeLista({"Database= /d/e.fdb ", "password= a=b; 'c' "}).contrasena,
        " a=b; 'c' ");
    EXPECT_EQ(local.rol, "USUARIO_MICROSIP");
    EXPECT_EQ(local.juego, JuegoCaracteres::Iso8859_1);
    EXPECT_EQ(local.dialecto, 3);
    // With no Server entry, the connection string is just the database path.
    EXPECT_EQ(local.cadenaConexion(), "/datos/System/Config.fdb");

    struct Caso {
        QString protocolo;
        QString esperado;
    };
#ifdef Q_OS_WIN
    // On Windows, NetBEUI gives the named pipe form, two backslashes, the server and a backslash
    // before the path. With no Protocol entry, TCP/IP's "server:path" form is used.
    const QString porTuberia = "\\\\srv\\/d/e.fdb";
#else
    const QString porTuberia = "srv:/d/e.fdb";  // named pipes exist only on Windows
#endif
    for (const Caso& c : {Caso{"Protocol=TCPIP", "srv:/d/e.fdb"},
                          Caso{"Protocol=NetBEUI", porTuberia}, Caso{"", "srv:/d/e.fdb"}}) {
        QStringList l{"Database=/d/e.fdb", "user_name=SYSDBA",
                      "password=", "CharacterSet= ISO8859_1", "SQLDialect= 3"};
        if (!c.protocolo.isEmpty())
            l << c.protocolo;
        l << "Server=srv"
          << "DriverID=FB";
        EXPECT_EQ(OpcionesConexion::desdeLista(l).cadenaConexion(), c.esperado)
            << c.protocolo.toStdString();
    }
    // An unknown protocol is only rejected when the connection string is built. A list with no
    // Database entry is rejected as soon as it is parsed.
    const auto spx = OpcionesConexion::desdeLista(
        {"Database=/d/e.fdb", "user_name=SYSDBA", "Protocol=SPX", "Server=srv"});
    EXPECT_THROW(spx.cadenaConexion(), ErrorBD);
    EXPECT_THROW(OpcionesConexion::desdeLista({"user_name=SYSDBA"}), ErrorBD);
}

TEST(Conexion, ElRolSeAplicaYSusPermisosSeRespetan) {
    prueba::BaseTemporal base;
    prepararRol(base);

    Conexion conRol(base.parametros("CAJERO", "USUARIO_MICROSIP"));
    EXPECT_EQ(uno(conRol, "select current_role from rdb$database").toString(), "USUARIO_MICROSIP");
    EXPECT_EQ(uno(conRol, "select id from secreto").toInt(), 7);
    {
        Transaccion t(conRol);
        Consulta q(conRol, t);
        q.setSql("insert into secreto values (8)");
        try {
            q.execSql();
            FAIL() << "the role has no INSERT right";
        } catch (const ErrorBD& e) {
            // -551 is the engine's SQL code for a missing permission. The error also carries the
            // statement text, so a message can name what failed.
            EXPECT_EQ(e.sqlCode(), -551);  // no permission
            EXPECT_NE(e.gdsCode(), 0);
            EXPECT_TRUE(e.mensaje().contains("SECRETO", Qt::CaseInsensitive));
            EXPECT_EQ(e.sql(), "insert into secreto values (8)");
        }
    }

    Conexion sinRol(base.parametros("CAJERO"));
    // The same user without the role has no SELECT right on the table, so the read throws.
    EXPECT_THROW(uno(sinRol, "select id from secreto"), ErrorBD);

    Conexion sysdba(base.parametros("SYSDBA"));
    // A connection with no role reports NONE as its current role.
    EXPECT_EQ(uno(sysdba, "select current_role from rdb$database").toString(), "NONE");
}

TEST(Conexion, CerrarConfirmaLasTransaccionesAbiertas) {
    prueba::BaseTemporal base;
    Conexion cx(base.parametros());
    Transaccion ddl(cx);
    ASSERT_TRUE(ScriptSql::ejecutar("create table t (id integer);", ddl, true).exito());

    Transaccion a(cx), b(cx);
    Consulta qa(cx, a), qb(cx, b);
    qa.setSql("insert into t values (1)");
    qa.execSql();
    qb.setSql("insert into t values (2)");
    qb.execSql();
    EXPECT_TRUE(a.active());
    // Closing commits both open transactions, as the count of 2 read after reconnecting shows.
    // Afterwards neither transaction is active.
    cx.cerrar();
    EXPECT_FALSE(a.active());
    EXPECT_FALSE(b.active());
    EXPECT_FALSE(cx.conectada());

    // Starting a transaction opens the connection again; prepared statements are redone.
    EXPECT_EQ(uno(cx, "select count(*) from t").toLongLong(), 2);
    // The statement prepared before the close runs again on the reopened connection and inserts
    // one row.
    qa.execSql();
    EXPECT_EQ(qa.filasAfectadas(), 1);
}

TEST(Conexion, LaListaSoloCambiaConLaConexionCerrada) {
    prueba::BaseTemporal base;
    Conexion cx(base.parametros());
    cx.abrir();
    // Parameters may only change while the connection is closed. Once they are cleared, opening
    // throws instead of connecting with no database.
    EXPECT_THROW(cx.setParametros({}), ErrorBD);
    cx.cerrar();
    cx.limpiarParametros();
    EXPECT_THROW(cx.abrir(), ErrorBD);
}

TEST(Conexion, UnaBaseQueNoExisteDaElErrorDelMotor) {
    prueba::BaseTemporal base;
    Conexion cx(prueba::parametrosLocales(base.carpeta() + "/no/existe.fdb"));
    try {
        cx.abrir();
        FAIL();
    } catch (const ErrorBD& e) {
        EXPECT_FALSE(e.mensaje().isEmpty());
        EXPECT_NE(e.gdsCode(), 0);
    }
    EXPECT_FALSE(cx.conectada());
}

// Two transactions on one connection. A row written by a is invisible to b until a commits. After
// a rollback, the count stays at 1 and b stays active.
TEST(Transaccion, DosTransaccionesSeVenSoloTrasConfirmar) {
    prueba::BaseTemporal base;
    Conexion cx(base.parametros());
    Transaccion ddl(cx);
    ASSERT_TRUE(ScriptSql::ejecutar("create table t (id integer);", ddl, true).exito());

    Transaccion a(cx), b(cx);
    Consulta escribe(cx, a), lee(cx, b);
    lee.setSql("select count(*) as n from t");
    escribe.setSql("insert into t values (1)");

    escribe.execSql();
    lee.open();
    EXPECT_EQ(lee.fieldByName("N").toLongLong(), 0);
    a.commit();
    lee.open();
    EXPECT_EQ(lee.fieldByName("n").toLongLong(), 1);  // read committed: no restart needed

    a.start();
    escribe.execSql();
    a.rollback();
    lee.open();
    EXPECT_EQ(lee.fieldByName("N").toLongLong(), 1);
    EXPECT_FALSE(a.active());
    EXPECT_TRUE(b.active());
}
