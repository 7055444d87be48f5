#pragma once

#include <QString>
#include <QStringList>

namespace fb {
class Conexion;
}

namespace sesion {

// What the login and the company choice gather; unchanged for the rest of the run once the
// company is chosen. The password lives only here, in memory: it is never stored or shown.
struct ValoresSesion {
    QString usuario;  // upper case
    QString contrasena;
    QString tipoAcceso;  // "0" remote, anything else local
    QString servidor;
    QString carpetaDatos;   // ends with the folder separator, as the profile stores it
    QString protocolo;      // "0" TCP/IP, "1" NetBEUI, "2" SPX
    QString textoConexion;  // the data folder, or server:folder for remote access
    QString rutaSistema;    // the ERP system database
    bool conectado = false;
    QString empresa;  // short name of the chosen company: its database file name
    bool empresaElegida = false;
    int idEquipo = 0;  // the workstation number
    // Local access: the port of this machine's Firebird server, asked before the embedded
    // engine (Conexion/PuertoLocal of config.xml, read by the login); 0 opens the files
    // in-process at once.
    int puertoLocal = 0;
    static constexpr int kPuertoFirebird = 3050;  // the server's default port

    bool esRemoto() const { return tipoAcceso == QLatin1String("0"); }
    bool esSysdba() const { return usuario.toUpper() == QLatin1String("SYSDBA"); }
    // The data folder + "System" + the folder's own last character + "Config.fdb".
    static QString rutaSistemaPara(const QString& carpetaDatos);
    QString rutaEmpresa() const { return carpetaDatos + empresa + ".fdb"; }

    // The ordered parameter list for a connection to `baseDatos` as this user. Throws
    // std::invalid_argument when a remote profile's protocol is not a number.
    QStringList listaParametros(const QString& baseDatos) const;
    // Gives `cx` (closed) that list and, for local access, the server of this machine to ask
    // first.
    void prepararConexion(fb::Conexion& cx, const QString& baseDatos) const;
};

}  // namespace sesion
