#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace fb {

// A statement text with its named parameters (":n_ID") turned into the engine's positional
// "?" marks. Names are upper-cased; one name may appear several times. Colons inside string
// literals, quoted identifiers and comments are left alone, and so is the body of DDL and
// EXECUTE BLOCK, where ":x" names a PSQL variable; the input list of an EXECUTE BLOCK
// ("(n INTEGER = :n)") takes named parameters like any statement.
struct SqlParametros {
    QString sql;          // what the engine prepares
    QStringList nombres;  // one entry per "?", in order

    static SqlParametros analizar(const QString& texto);
    // A plain statement's text with each named parameter renamed: ":n_ID" becomes
    // ":" + nombre("N_ID"). Literals, quoted identifiers and comments are left alone.
    static QString renombrar(const QString& texto,
                             const std::function<QString(const QString&)>& nombre);

private:
    static SqlParametros analizarSentencia(const QString& texto);
};

}  // namespace fb
