#pragma once

#include <QString>
#include <QVector>

#include "platform/ErrorTexto.h"

namespace fb {

// A failure reported by the database or by this layer. Carries the engine's own text
// (what the user is shown), its SQL and GDS codes (what code may branch on) and the
// statement that failed, when there was one.
class ErrorBD : public plataforma::ErrorTexto {
public:
    ErrorBD(const QString& mensaje, int sqlCode = 0, QVector<long> gdsCodes = {},
            const QString& sql = {});

    const QString& mensaje() const { return texto(); }
    int sqlCode() const { return sqlCode_; }
    // The first GDS code of the status vector (the most general one); 0 for our own errors.
    long gdsCode() const { return gdsCodes_.isEmpty() ? 0 : gdsCodes_.first(); }
    const QVector<long>& gdsCodes() const { return gdsCodes_; }
    bool tieneCodigo(long gds) const { return gdsCodes_.contains(gds); }
    // The link to the server is gone (the server stopped or restarted, the network dropped):
    // every later call on the same attachment fails alike until it is made anew.
    bool conexionPerdida() const;
    // Nothing listens where the connection was sent (the connection was refused): no server
    // answered, as opposed to a server that answered with a refusal of its own.
    bool sinServidor() const;
    // The object or row the statement would create is already there (a table, column, key,
    // index, procedure, trigger, generator, role, or a duplicate key value).
    bool yaExiste() const;
    // A GRANT refused because the table, view, procedure or sequence it names is not there.
    bool concesionSobreInexistente() const;
    const QString& sql() const { return sql_; }

private:
    int sqlCode_;
    QVector<long> gdsCodes_;
    QString sql_;
};

// Throws `e` on when it is a lost connection (a copy of the ErrorBD), so that a command that
// shows its own errors leaves that one to the window, which offers to connect again.
void relanzarConexionPerdida(const std::exception& e);

}  // namespace fb
