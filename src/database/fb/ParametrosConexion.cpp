#include "ParametrosConexion.h"

#include "ErrorBD.h"
#include "platform/Sistema.h"

namespace fb {

OpcionesConexion OpcionesConexion::desdeLista(const QStringList& lineas) {
    OpcionesConexion o;
    for (const QString& linea : lineas) {
        const qsizetype igual = linea.indexOf('=');
        if (igual < 0)
            continue;
        const QString nombre = linea.left(igual).trimmed().toLower();
        // A password is whatever was typed, blanks at either end and '=' included.
        if (nombre == "password") {
            o.contrasena = linea.mid(igual + 1);
            continue;
        }
        const QString valor = linea.mid(igual + 1).trimmed();
        if (nombre == "database") {
            o.baseDatos = valor;
        } else if (nombre == "user_name") {
            o.usuario = valor;
        } else if (nombre == "rolename") {
            o.rol = valor;
        } else if (nombre == "characterset") {
            o.juego = juegoPorNombre(valor);
        } else if (nombre == "sqldialect") {
            bool ok = false;
            o.dialecto = valor.toInt(&ok);
            if (!ok || (o.dialecto != 1 && o.dialecto != 3))
                throw ErrorBD(QStringLiteral("Dialecto SQL no válido: %1").arg(valor));
        } else if (nombre == "protocol") {
            o.protocolo = valor;
        } else if (nombre == "server") {
            o.servidor = valor;
        }
        // DriverID and anything else: nothing for the client library to do.
    }
    if (o.baseDatos.isEmpty())
        throw ErrorBD(QStringLiteral("La lista de conexión no indica la base de datos."));
    return o;
}

QString OpcionesConexion::cadenaConexion() const {
    if (servidor.isEmpty())
        return baseDatos;
    const QString p = protocolo.toUpper();
    if (p.isEmpty() || p == "TCPIP")
        return servidor + ":" + baseDatos;
    if (p == "NETBEUI") {
        // Without named pipes the server listens on TCP, so a profile saved with NetBEUI
        // still reaches it.
        if (plataforma::tuberiasConNombre())
            return "\\\\" + servidor + "\\" + baseDatos;
        return servidor + ":" + baseDatos;
    }
    throw ErrorBD(QStringLiteral("El protocolo %1 no está disponible; use TCP/IP.").arg(protocolo));
}

}  // namespace fb
