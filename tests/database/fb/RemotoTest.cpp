/*
 * Exercises fb::Conexion over the network. The first test attaches by TCP to a Firebird server
 * named in the environment, and the second attaches through a delaying relay. The third covers the
 * choice between this machine's server and the embedded engine when the parameter list names no
 * server. The first two skip unless ETIQUETADO_FB_SERVIDOR and ETIQUETADO_FB_CARPETA are set, and
 * the third skips when prueba::ServidorPropio reports none available. Each test creates its
 * database file with Conexion::crearBaseDatos before attaching, and asks mon$attachments for the
 * current connection's protocol to tell a TCP attach from a local one.
 */
#include <gtest/gtest.h>

#include "support/ImpresionQt.h"

#include <QDir>
#include <QElapsedTimer>
#include <QUuid>
#include <memory>

#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/ScriptSql.h"
#include "fb/Transaccion.h"
#include "support/BaseTemporal.h"
#include "support/RelevoRetardo.h"
#include "support/ServidorPropio.h"

using namespace fb;

// Through the Firebird server that the test script starts on 127.0.0.1. The script hands over
// the server, a folder the server may write and the generated SYSDBA password.
TEST(Remoto, ConexionPorTcpAlServidorLocal) {
    const QString servidor = qEnvironmentVariable("ETIQUETADO_FB_SERVIDOR");
    const QString carpeta = qEnvironmentVariable("ETIQUETADO_FB_CARPETA");
    const QString clave = qEnvironmentVariable("ETIQUETADO_FB_CLAVE");
    // Only the server and the folder are required; the password may come back empty.
    if (servidor.isEmpty() || carpeta.isEmpty())
        GTEST_SKIP() << "no Firebird server given (scripts/test starts one)";

    // A fresh UUID file name keeps repeated runs from meeting an earlier database in the shared
    // folder.
    const QString ruta =
        QDir(carpeta).filePath(QUuid::createUuid().toString(QUuid::Id128) + ".fdb");
    // The order matters: the wrong-password case at the end overwrites entry 2, the password.
    const QStringList lista{"Database=" + ruta,        "user_name=SYSDBA", "password=" + clave,
                            "CharacterSet= ISO8859_1", "SQLDialect= 3",    "Protocol=TCPIP",
                            "Server=" + servidor,      "DriverID=FB"};
    Conexion::crearBaseDatos(lista);
    {
        Conexion cx(lista);
        Transaccion t(cx);
        // With true each statement is committed as it runs, so the table exists before the insert.
        ASSERT_TRUE(ScriptSql::ejecutar("create table t (nombre varchar(40));", t, true).exito());
        Consulta q(cx, t);
        // The parameter is written :c_Nombre here and set as c_nombre below, so names match
        // without regard to case.
        q.setSql("insert into t values (:c_Nombre)");
        // The accented text must survive the ISO8859_1 character set on its way to the server and
        // back.
        q.setParam("c_nombre", QStringLiteral("Cañería española"));
        q.execSql();
        t.commit();
        // The cross join with the single row of the current attachment puts the stored text and
        // this connection's protocol in one row.
        q.setSql(
            "select nombre, mon$remote_protocol as protocolo from t, mon$attachments "
            "where mon$attachment_id = current_connection");
        q.open();
        EXPECT_EQ(q.fieldByName("NOMBRE").toString(), QStringLiteral("Cañería española"));
        EXPECT_TRUE(q.fieldByName("PROTOCOLO").toString().startsWith("TCP"));
    }
    QStringList malaClave = lista;
    malaClave[2] = "password=" + clave + "x";
    // Building the Conexion does not attach; the bad password only throws ErrorBD when abrir is
    // called.
    Conexion rechazada(malaClave);
    EXPECT_THROW(rechazada.abrir(), ErrorBD);
    // The first connection was closed at the end of its block, so the file can be removed.
    QFile::remove(ruta);
}

// The benchmarks' network link: every request through the relay waits one round trip more, and
// the relay counts them.
TEST(Remoto, ElRelevoAgregaSuIdaYVueltaACadaPedido) {
    const QString servidor = qEnvironmentVariable("ETIQUETADO_FB_SERVIDOR");
    const QString carpeta = qEnvironmentVariable("ETIQUETADO_FB_CARPETA");
    const QString clave = qEnvironmentVariable("ETIQUETADO_FB_CLAVE");
    if (servidor.isEmpty() || carpeta.isEmpty())
        GTEST_SKIP() << "no Firebird server given (scripts/test starts one)";
    prueba::RelevoRetardo relevo(servidor.section('/', 1).toInt(), 20);
    const QString ruta =
        QDir(carpeta).filePath(QUuid::createUuid().toString(QUuid::Id128) + ".fdb");
    const QStringList lista{"Database=" + ruta,
                            "user_name=SYSDBA",
                            "password=" + clave,
                            "CharacterSet= ISO8859_1",
                            "SQLDialect= 3",
                            "Protocol=TCPIP",
                            QStringLiteral("Server=127.0.0.1/%1").arg(relevo.puerto()),
                            "DriverID=FB"};
    Conexion::crearBaseDatos(lista);
    {
        Conexion cx(lista);
        Transaccion t(cx);
        Consulta q(cx, t);
        q.setSql("select count(*) from rdb$database");
        // One query runs before the count is reset, which keeps the attach and the first exchange
        // out of the measurement.
        q.open();
        relevo.reiniciarCuenta();
        QElapsedTimer reloj;
        reloj.start();
        for (int i = 0; i < 5; ++i) {
            q.setSql(QStringLiteral("select %1 as n from rdb$database").arg(i));
            q.open();
            EXPECT_EQ(q.fieldByName("N").toInt(), i);
        }
        // Five queries at 20 ms each take at least 100 ms, and the relay must have counted at
        // least five round trips.
        EXPECT_GE(reloj.elapsed(), 5 * 20);
        EXPECT_GE(relevo.idasYVueltas(), 5u);
    }
    QFile::remove(ruta);
}

// A list without a server (a local profile's) asks this machine's server first, at the port
// given, so the password is checked; only where nothing answers does the embedded engine, which
// takes any password, open the file. A server's refusal is final.
TEST(Remoto, ListaSinServidorPreguntaPrimeroAlServidorDelEquipo) {
    // Skips with the reason given when no server of its own can be had.
    prueba::ServidorPropio servidor;
    if (!servidor.disponible())
        GTEST_SKIP() << servidor.motivo().toStdString();
    const QString ruta = QDir(servidor.carpetaDatos()).filePath("local.fdb");
    Conexion::crearBaseDatos(prueba::parametrosLocales(ruta));
    prueba::ServidorPropio::abrirAlServidor(ruta);
    // conectar changes only the password (entry 2 of the local list) and the local server port,
    // then opens; a refusal leaves as ErrorBD from abrir.
    auto conectar = [&](const QString& clave, int puerto) {
        QStringList lista = prueba::parametrosLocales(ruta);
        lista[2] = "password=" + clave;
        auto cx = std::make_unique<Conexion>(lista);
        cx->setServidorLocal(puerto);
        cx->abrir();
        return cx;
    };
    // coalesce turns the null remote protocol of an embedded attach into 'ninguno'; trimmed
    // removes any padding before comparison.
    auto protocolo = [](Conexion& cx) {
        Transaccion t(cx);
        Consulta q(cx, t);
        q.setSql(
            "select coalesce(mon$remote_protocol, 'ninguno') as p from mon$attachments "
            "where mon$attachment_id = current_connection");
        q.open();
        return q.fieldByName("P").toString().trimmed();
    };

    {
        // Nothing listens on that port, so the embedded engine opens the file and takes any
        // password.
        const auto cx = conectar("cualquiera", prueba::puertoSinServidor());
        EXPECT_EQ(cx->via(), Conexion::Via::Embebido);
        EXPECT_EQ(protocolo(*cx), "ninguno");
    }
    {
        // With the real port and password the server answers over TCP; after cerrar the via
        // returns to Ninguna.
        const auto cx = conectar(servidor.clave(), servidor.puerto());
        EXPECT_EQ(cx->via(), Conexion::Via::ServidorLocal);
        EXPECT_TRUE(protocolo(*cx).startsWith("TCP"));
        cx->cerrar();
        EXPECT_EQ(cx->via(), Conexion::Via::Ninguna);
    }
    // A wrong password must throw rather than fall back to the embedded engine; sinServidor being
    // false tells this apart from a server that never answered.
    try {
        conectar(servidor.clave() + "x", servidor.puerto());
        ADD_FAILURE() << "a wrong password was let in";
    } catch (const ErrorBD& e) {
        EXPECT_FALSE(e.sinServidor());
        EXPECT_TRUE(e.mensaje().contains("password")) << e.mensaje().toStdString();
        // The profile names no server: the text says which one answered and the way around.
        EXPECT_TRUE(e.mensaje().startsWith(
            QStringLiteral("El servidor Firebird de este equipo (puerto %1) no abrió la base: ")
                .arg(servidor.puerto())))
            << e.mensaje().toStdString();
        EXPECT_TRUE(e.mensaje().contains("PuertoLocal=\"0\"")) << e.mensaje().toStdString();
    }
    // The server may not read it; the embedded engine (this process is root) could.
    QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // With the file unreadable to the server, the attach still fails with ErrorBD instead of being
    // retried by the embedded engine.
    EXPECT_THROW(conectar(servidor.clave(), servidor.puerto()), ErrorBD);
}
