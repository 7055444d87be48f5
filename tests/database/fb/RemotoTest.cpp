#include <gtest/gtest.h>

#include "support/ImpresionQt.h"

#include <QDir>
#include <QUuid>

#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/ScriptSql.h"
#include "fb/Transaccion.h"

using namespace fb;

// Through the Firebird server that the test script starts on 127.0.0.1. The script hands over
// the server, a folder the server may write and the generated SYSDBA password.
TEST(Remoto, ConexionPorTcpAlServidorLocal) {
    const QString servidor = qEnvironmentVariable("ETIQUETADO_FB_SERVIDOR");
    const QString carpeta = qEnvironmentVariable("ETIQUETADO_FB_CARPETA");
    const QString clave = qEnvironmentVariable("ETIQUETADO_FB_CLAVE");
    if (servidor.isEmpty() || carpeta.isEmpty())
        GTEST_SKIP() << "no Firebird server given (scripts/test starts one)";

    const QString ruta =
        QDir(carpeta).filePath(QUuid::createUuid().toString(QUuid::Id128) + ".fdb");
    const QStringList lista{"Database=" + ruta,        "user_name=SYSDBA", "password=" + clave,
                            "CharacterSet= ISO8859_1", "SQLDialect= 3",    "Protocol=TCPIP",
                            "Server=" + servidor,      "DriverID=FB"};
    Conexion::crearBaseDatos(lista);
    {
        Conexion cx(lista);
        Transaccion t(cx);
        ASSERT_TRUE(ScriptSql::ejecutar("create table t (nombre varchar(40));", t, true).exito());
        Consulta q(cx, t);
        q.setSql("insert into t values (:c_Nombre)");
        q.setParam("c_nombre", QStringLiteral("Cañería española"));
        q.execSql();
        t.commit();
        q.setSql(
            "select nombre, mon$remote_protocol as protocolo from t, mon$attachments "
            "where mon$attachment_id = current_connection");
        q.open();
        EXPECT_EQ(q.fieldByName("NOMBRE").toString(), QStringLiteral("Cañería española"));
        EXPECT_TRUE(q.fieldByName("PROTOCOLO").toString().startsWith("TCP"));
    }
    QStringList malaClave = lista;
    malaClave[2] = "password=" + clave + "x";
    Conexion rechazada(malaClave);
    EXPECT_THROW(rechazada.abrir(), ErrorBD);
    QFile::remove(ruta);
}
