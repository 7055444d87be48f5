/*
 * Turns a statement's named parameters into positional marks by scanning its text once and passing
 * over literals, quoted identifiers and comments. analizar looks for an EXECUTE BLOCK input list
 * first and scans only that part, appending the PSQL body unchanged. Other DDL or PSQL text is
 * returned as it is, and any other text goes through analizarSentencia. analizarSentencia and
 * renombrar share the scanner recorrer and differ only in what the callback writes in place of
 * each parameter: a "?" plus a recorded name, or a colon plus a new name.
 */
#include "SqlParametros.h"

#include <QRegularExpression>

namespace fb {

namespace {

// True when the text opens with CREATE, ALTER, RECREATE or EXECUTE BLOCK in any case, after any
// leading whitespace and block or line comments. A leading line comment only counts when a newline
// ends it.
bool esCuerpoPsql(const QString& texto) {
    static const QRegularExpression inicio(
        QStringLiteral(
            R"(^\s*(?:(?:/\*.*?\*/|--[^\n]*\n)\s*)*(create|alter|recreate|execute\s+block)\b)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return inicio.match(texto).hasMatch();
}

// "EXECUTE BLOCK (" opens the block's input list, whose values ("x INTEGER = :x") are the
// statement's parameters; the body after it is PSQL.
qsizetype finEntradasBloque(const QString& texto) {
    // Returns the index of the parenthesis that closes the input list, counting nesting so that a
    // type such as NUMERIC(18,2) does not end it. In "EXECUTE BLOCK (A NUMERIC(18,2) = :A) AS",
    // nivel goes 1→2→1 and reaches 0 at the last ")", which is returned. Returns -1 when the text
    // has no such list or the list never closes.
    static const QRegularExpression inicio(QStringLiteral(R"(^\s*execute\s+block\s*\()"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = inicio.match(texto);
    if (!m.hasMatch())
        return -1;
    int nivel = 1;
    for (qsizetype i = m.capturedEnd(); i < texto.size(); ++i) {
        if (texto.at(i) == '(')
            ++nivel;
        else if (texto.at(i) == ')' && --nivel == 0)
            return i;
    }
    return -1;
}

// A parameter name must start with a letter or underscore, so ":1" and "::" stay as text. The
// later characters may also be digits or dollar signs.
bool inicioNombre(QChar c) {
    return c.isLetter() || c == '_';
}
bool parteNombre(QChar c) {
    return c.isLetterOrNumber() || c == '_' || c == '$';
}

}  // namespace

SqlParametros SqlParametros::analizar(const QString& texto) {
    const qsizetype finEntradas = finEntradasBloque(texto);
    // Only the text before the closing parenthesis is scanned, and the parenthesis and body are
    // appended as they are. "EXECUTE BLOCK (N INTEGER = :n) AS ... :N" becomes "EXECUTE BLOCK (N
    // INTEGER = ?) AS ... :N" with nombres ["N"].
    if (finEntradas >= 0) {
        SqlParametros r = analizarSentencia(texto.left(finEntradas));
        r.sql += QStringView(texto).mid(finEntradas);
        return r;
    }
    // Other DDL and PSQL keep their colons and get no names, so nothing is bound to them.
    if (esCuerpoPsql(texto)) {
        SqlParametros r;
        r.sql = texto;
        return r;
    }
    return analizarSentencia(texto);
}

namespace {

// Copies `texto` to `salida`, handing each named parameter to `marca`, which writes what
// replaces it; literals, quoted identifiers and comments are copied as they are.
void recorrer(const QString& texto, QString& salida,
              const std::function<void(const QString& nombre)>& marca) {
    // The output is about as long as the input, so reserving it up front avoids regrowing.
    salida.reserve(texto.size());
    const qsizetype n = texto.size();
    qsizetype i = 0;
    auto copiarHasta = [&](qsizetype fin) {
        salida += QStringView(texto).mid(i, fin - i);
        i = fin;
    };
    while (i < n) {
        const QChar c = texto.at(i);
        if (c == '\'' || c == '"') {
            // A doubled quote inside the literal is an escaped quote.
            qsizetype j = i + 1;
            while (j < n) {
                if (texto.at(j) == c) {
                    if (j + 1 < n && texto.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // The closing quote is copied too; an unterminated literal runs to the end of the
            // text. For 'it''s', the inner pair is skipped together and the scan stops at the last
            // quote.
            copiarHasta(std::min(j + 1, n));
        } else if (c == '-' && i + 1 < n && texto.at(i + 1) == '-') {
            // A line comment is copied up to its newline, not including it, and the default branch
            // then copies the newline. With no newline the comment runs to the end.
            const qsizetype fin = texto.indexOf('\n', i);
            copiarHasta(fin < 0 ? n : fin);
        } else if (c == '/' && i + 1 < n && texto.at(i + 1) == '*') {
            // A block comment with no closing mark takes the rest of the text.
            const qsizetype fin = texto.indexOf(QStringLiteral("*/"), i + 2);
            copiarHasta(fin < 0 ? n : fin + 2);
        } else if (c == ':' && i + 1 < n && inicioNombre(texto.at(i + 1))) {
            // The colon and name are dropped from the output and the callback writes their
            // replacement. The name is passed upper-cased, so ":n_id" and ":N_ID" are the same
            // parameter.
            qsizetype j = i + 1;
            while (j < n && parteNombre(texto.at(j))) ++j;
            marca(texto.mid(i + 1, j - i - 1).toUpper());
            i = j;
        } else {
            salida += c;
            ++i;
        }
    }
}

}  // namespace

SqlParametros SqlParametros::analizarSentencia(const QString& texto) {
    SqlParametros r;
    // Every occurrence adds one name and one "?" in order, so a name used twice appears twice in
    // nombres.
    recorrer(texto, r.sql, [&r](const QString& nombre) {
        r.nombres.append(nombre);
        r.sql += '?';
    });
    return r;
}

QString SqlParametros::renombrar(const QString& texto,
                                 const std::function<QString(const QString&)>& nombre) {
    QString salida;
    // The whole text is scanned with no DDL or EXECUTE BLOCK check, which is why this takes a
    // plain statement. Each name reaches the callback upper-cased.
    recorrer(texto, salida, [&](const QString& n) { salida += ':' + nombre(n); });
    return salida;
}

}  // namespace fb
