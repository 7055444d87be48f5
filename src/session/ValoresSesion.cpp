/*
 * Derives the system database path and the ordered connection parameters from the session values,
 * then hands them to a connection together with the local port to try.
 */
#include "ValoresSesion.h"

#include <stdexcept>

#include "fb/Conexion.h"

namespace sesion {

QString ValoresSesion::rutaSistemaPara(const QString& carpetaDatos) {
    // The folder's own last character serves as separator: "C:\D\" gives "C:\D\System\Config.fdb",
    // and an empty folder gives "SystemConfig.fdb".
    const QString separador = carpetaDatos.isEmpty() ? QString() : carpetaDatos.right(1);
    return carpetaDatos + "System" + separador + "Config.fdb";
}

QStringList ValoresSesion::listaParametros(const QString& baseDatos) const {
    QStringList l;
    l << "Database=" + baseDatos << "user_name=" + usuario << "password=" + contrasena;
    // Every user except SYSDBA connects with this role.
    if (!esSysdba())
        l << QStringLiteral("RoleName=USUARIO_MICROSIP");
    l << QStringLiteral("CharacterSet= ISO8859_1") << QStringLiteral("SQLDialect= 3");
    if (esRemoto()) {
        bool ok = false;
        const int numero = protocolo.trimmed().toInt(&ok);
        if (!ok)
            throw std::invalid_argument(
                QStringLiteral("'%1' no es un número entero válido.").arg(protocolo).toStdString());
        static const char* const kProtocolos[] = {"Protocol=TCPIP", "Protocol=NetBEUI",
                                                  "Protocol=SPX"};
        // A protocol number outside 0..2 adds no Protocol entry, but the server is still added.
        if (numero >= 0 && numero <= 2)
            l << QString::fromLatin1(kProtocolos[numero]);
        l << "Server=" + servidor;
    }
    l << QStringLiteral("DriverID=FB");
    return l;
}

void ValoresSesion::prepararConexion(fb::Conexion& cx, const QString& baseDatos) const {
    cx.setParametros(listaParametros(baseDatos));
    // Remote access never asks a local server, so the port passed is 0.
    cx.setServidorLocal(esRemoto() ? 0 : puertoLocal);
}

}  // namespace sesion
