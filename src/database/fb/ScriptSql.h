#pragma once

#include <QString>
#include <QVector>

#include "ErrorBD.h"

namespace fb {

class Transaccion;

// Runs scripts written for ISQL: "/* */" and "--" comments, "SET TERM ^ ;" around PSQL
// bodies, ISQL's own SET commands (skipped), COMMIT and ROLLBACK. A statement that fails is
// skipped and the script goes on; what was skipped comes back with the engine's message.
class ScriptSql {
public:
    struct Sentencia {
        QString texto;  // without its terminator
        int linea;      // 1-based line where it starts
    };
    struct Fallida {
        Sentencia sentencia;
        ErrorBD error;
    };
    struct Resultado {
        int ejecutadas = 0;
        QVector<Fallida> fallidas;
        bool exito() const { return fallidas.isEmpty(); }
        QString resumen() const;  // one line per failure, for logs and test output
    };

    static QVector<Sentencia> dividir(const QString& script);

    // Runs every statement in `transaccion` (started when needed). With `confirmarCadaSentencia`
    // each statement is committed as it succeeds, which DDL needs before later statements can
    // use what it created; without it the caller decides when to commit.
    static Resultado ejecutar(const QString& script, Transaccion& transaccion,
                              bool confirmarCadaSentencia = false);
};

}  // namespace fb
