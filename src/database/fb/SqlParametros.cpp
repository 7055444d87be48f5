#include "SqlParametros.h"

#include <QRegularExpression>

namespace fb {

namespace {

bool esCuerpoPsql(const QString& texto) {
    static const QRegularExpression inicio(
        QStringLiteral(
            R"(^\s*(?:(?:/\*.*?\*/|--[^\n]*\n)\s*)*(create|alter|recreate|execute\s+block)\b)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return inicio.match(texto).hasMatch();
}

bool inicioNombre(QChar c) {
    return c.isLetter() || c == '_';
}
bool parteNombre(QChar c) {
    return c.isLetterOrNumber() || c == '_' || c == '$';
}


// Turns the named parameters of a plain statement text into "?" marks.
void analizarTramo(const QString& texto, SqlParametros& r) {
    r.sql.reserve(r.sql.size() + texto.size());
    const qsizetype n = texto.size();
    qsizetype i = 0;
    auto copiarHasta = [&](qsizetype fin) {
        r.sql += QStringView(texto).mid(i, fin - i);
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
            copiarHasta(std::min(j + 1, n));
        } else if (c == '-' && i + 1 < n && texto.at(i + 1) == '-') {
            const qsizetype fin = texto.indexOf('\n', i);
            copiarHasta(fin < 0 ? n : fin);
        } else if (c == '/' && i + 1 < n && texto.at(i + 1) == '*') {
            const qsizetype fin = texto.indexOf(QStringLiteral("*/"), i + 2);
            copiarHasta(fin < 0 ? n : fin + 2);
        } else if (c == ':' && i + 1 < n && inicioNombre(texto.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && parteNombre(texto.at(j))) ++j;
            r.nombres.append(texto.mid(i + 1, j - i - 1).toUpper());
            r.sql += '?';
            i = j;
        } else {
            r.sql += c;
            ++i;
        }
    }
}

// Where the input parameter list of "execute block (...)" ends (its closing parenthesis), or
// -1 when the block takes none. Its defaults are the statement's parameters; the body's
// ":x" are PSQL variables.
qsizetype finEntradasBloque(const QString& texto) {
    static const QRegularExpression cabecera(QStringLiteral(R"(^\s*execute\s+block\s*\()"),
                                             QRegularExpression::CaseInsensitiveOption);
    const auto m = cabecera.match(texto);
    if (!m.hasMatch())
        return -1;
    int profundidad = 1;
    for (qsizetype i = m.capturedEnd(); i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == '(')
            ++profundidad;
        else if (c == ')' && --profundidad == 0)
            return i;
    }
    return -1;
}

}  // namespace

SqlParametros SqlParametros::analizar(const QString& texto) {
    SqlParametros r;
    if (const qsizetype fin = finEntradasBloque(texto); fin >= 0) {
        analizarTramo(texto.left(fin), r);
        r.sql += QStringView(texto).mid(fin);
        return r;
    }
    if (esCuerpoPsql(texto)) {
        r.sql = texto;
        return r;
    }
    analizarTramo(texto, r);
    return r;
}

}  // namespace fb
