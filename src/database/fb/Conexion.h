#pragma once

#include <QStringList>
#include <functional>
#include <set>
#include <utility>

#include "ParametrosConexion.h"

namespace Firebird {
class IAttachment;
}

namespace fb {

class Transaccion;
class Consulta;

// A database connection built from an ordered parameter list. It opens on demand (starting a
// transaction opens it) and closing it commits every transaction still open on it, so work
// left in an open transaction at program end is kept, as the ERP's own tools do.
class Conexion {
public:
    Conexion() = default;
    explicit Conexion(QStringList parametros);
    ~Conexion();
    Conexion(const Conexion&) = delete;
    Conexion& operator=(const Conexion&) = delete;

    const QStringList& parametros() const { return parametros_; }
    // The list may change only while the connection is closed.
    void setParametros(QStringList parametros);
    void limpiarParametros() { setParametros({}); }

    // How a list without a Server line reaches its file. With a port (> 0), the Firebird server
    // on this machine is asked first, at 127.0.0.1 on that port with the same file path, so that
    // it checks the user and password; only when no server answers there (the connection is
    // refused) does the embedded engine open the file in-process, which trusts any password.
    // A server that answers with a refusal (password, missing file, rights) is final. With 0, the
    // default, such a list goes straight to the embedded engine, as tools that build files do.
    void setServidorLocal(int puerto) { puertoLocal_ = puerto; }
    int servidorLocal() const { return puertoLocal_; }

    // Which way the open connection went.
    enum class Via { Ninguna, Servidor, ServidorLocal, Embebido };
    Via via() const { return via_; }

    void abrir();
    void cerrar();
    // After a lost link (ErrorBD::conexionPerdida): frees what the dead attachment held without
    // committing anything (the server has rolled it back), attaches anew with the same
    // parameters and starts again the transactions that were open, so their owners go on as
    // before. Throws the engine's error when the server cannot be reached yet; the connection is
    // then closed and the call may be repeated.
    void reconectar();
    bool conectada() const { return attachment_ != nullptr; }

    JuegoCaracteres juego() const { return opciones_.juego; }
    int dialecto() const { return opciones_.dialecto; }

    // Creates an empty database for the parameter list's Database line (dialect 3, the list's
    // character set as the default one), leaving it closed.
    static void crearBaseDatos(const QStringList& parametros, int tamanoPagina = 16384);

    Firebird::IAttachment* attachment() const { return attachment_; }

    // For checks of what the program sends (plans, round trips): the text of every statement
    // object built on this connection, and a call with each text the engine prepares from now on.
    QStringList sentencias() const;
    void setAlPreparar(std::function<void(const QString& sql)> alPreparar) {
        alPreparar_ = std::move(alPreparar);
    }

private:
    friend class Transaccion;
    friend class Consulta;
    void soltar(bool confirmar);
    void adjuntar(const QString& cadena);
    void registrar(Transaccion* t) { transacciones_.insert(t); }
    void olvidar(Transaccion* t) { transacciones_.erase(t); }
    void registrar(Consulta* c) { consultas_.insert(c); }
    void olvidar(Consulta* c) { consultas_.erase(c); }

    QStringList parametros_;
    OpcionesConexion opciones_;
    Firebird::IAttachment* attachment_ = nullptr;
    int puertoLocal_ = 0;
    Via via_ = Via::Ninguna;
    std::set<Transaccion*> transacciones_;
    std::set<Consulta*> consultas_;
    std::function<void(const QString&)> alPreparar_;
};

}  // namespace fb
