#pragma once

#include <QString>

namespace prueba {

// A Firebird server of one test's own on 127.0.0.1, started the way scripts/test starts the
// shared one (scripts/lib/firebird.sh): its own root, security database, lock folder, port and
// generated SYSDBA password. Tests that stop or restart a server use one of these and never
// touch the shared server. Needs root and the Firebird server package; `disponible()` tells.
class ServidorPropio {
public:
    ServidorPropio();
    ~ServidorPropio();
    ServidorPropio(const ServidorPropio&) = delete;
    ServidorPropio& operator=(const ServidorPropio&) = delete;

    // Empty when the server is up; otherwise why it is not (the test should skip).
    const QString& motivo() const { return motivo_; }
    bool disponible() const { return motivo_.isEmpty(); }

    // "127.0.0.1/<port>", as a remote profile names its server.
    QString servidor() const { return QStringLiteral("127.0.0.1/%1").arg(puerto_); }
    int puerto() const { return puerto_; }
    const QString& clave() const { return clave_; }
    // A folder the server may read and write; files made there must be opened to it with
    // `abrirAlServidor`.
    const QString& carpetaDatos() const { return datos_; }
    static void abrirAlServidor(const QString& ruta);

    // Stops the server as a crash or a restart would: every attachment loses its connection.
    void detener();
    // Starts it again on the same port with the same databases.
    void reanudar();

private:
    bool esperarPuerto(bool abierto) const;

    QString motivo_;
    QString carpeta_;
    QString raiz_;
    QString datos_;
    QString clave_;
    int puerto_ = 0;
    qint64 pid_ = 0;
};

// A port on 127.0.0.1 where no server answers, for as long as the test program runs: it is held
// bound and never listened on, so every connection to it is refused and nothing else can take
// it. A local profile pointed there (config.xml, Conexion/PuertoLocal) opens its files with the
// embedded engine whatever servers the machine runs.
int puertoSinServidor();

}  // namespace prueba
