/*
 * Splits an ISQL-style script into statements and runs each one against a transaction. dividir
 * scans the text one character at a time and steps over quoted strings and comments, so a
 * terminator inside them does not end a statement. It follows the current terminator as SET TERM
 * lines change it and drops ISQL-only SET commands. ejecutar prepares and executes each remaining
 * statement with every parameter NULL and treats a bare COMMIT or ROLLBACK as a transaction call.
 * Each ErrorBD is collected into the result instead of stopping the run.
 */
#include "ScriptSql.h"

#include <QRegularExpression>

#include "Conexion.h"
#include "ConjuntoFilas.h"
#include "SentenciaPreparada.h"
#include "Transaccion.h"

namespace fb {

namespace {

// Statement text with comments removed and blanks collapsed, for recognising commands.
QString sinComentarios(const QString& texto) {
    static const QRegularExpression comentarios(QStringLiteral(R"(/\*.*?\*/|--[^\n]*)"),
                                                QRegularExpression::DotMatchesEverythingOption);
    // simplified() also trims the text, which the ^ and $ anchors of the command patterns rely on.
    return QString(texto).remove(comentarios).simplified();
}

bool esComandoIsql(const QString& limpio) {
    // Only the keywords listed after SET count as ISQL's own. "SET GENERATOR G TO 5" is not among
    // them, so it goes to the engine. \b keeps a longer word that begins with a listed keyword
    // from matching.
    static const QRegularExpression set(
        QStringLiteral(R"(^SET\s+(SQL\s+DIALECT|NAMES|AUTODDL|ECHO|BAIL|LIST|HEADING|STATS|PLAN|)"
                       R"(PLANONLY|COUNT|WARNINGS|WNG|BLOBDISPLAY|BLOB|TIME|ROWCOUNT|)"
                       R"(SQLDA_DISPLAY|EXPLAIN|PER_TABLE_STATS|MAXROWS)\b)"),
        QRegularExpression::CaseInsensitiveOption);
    return set.match(limpio).hasMatch();
}

}  // namespace

// Example: with ";" as terminator, "SET TERM ^ ;" closes at its ";" as "SET TERM ^", so the
// terminator becomes "^". The semicolons inside a following PSQL body then end nothing until "^".
// "SET TERM ; ^" closes at "^" and restores ";".
QVector<ScriptSql::Sentencia> ScriptSql::dividir(const QString& script) {
    static const QRegularExpression setTerm(QStringLiteral(R"(^SET\s+TERM\s+(\S+)$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QVector<Sentencia> sentencias;
    QString terminador = QStringLiteral(";");
    const qsizetype n = script.size();
    qsizetype inicio = 0;
    int linea = 1;
    int lineaInicio = 1;
    // Text that is empty once comments are stripped (";;", or a comment after the last terminator)
    // yields no statement.
    auto cerrar = [&](qsizetype fin) {
        const QString texto = script.mid(inicio, fin - inicio).trimmed();
        const QString limpio = sinComentarios(texto);
        // Line of the first character that is not a blank.
        int lineaReal = lineaInicio;
        for (qsizetype k = inicio; k < fin && script.at(k).isSpace(); ++k)
            if (script.at(k) == '\n')
                ++lineaReal;
        if (!limpio.isEmpty()) {
            const auto m = setTerm.match(limpio);
            if (m.hasMatch())
                terminador = m.captured(1);
            else if (!esComandoIsql(limpio))
                sentencias.append({texto, lineaReal});
        }
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = script.at(i);
        if (c == '\n') {
            ++linea;
            ++i;
        } else if (c == '\'' || c == '"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (script.at(j) == '\n')
                    ++linea;
                if (script.at(j) == c) {
                    if (j + 1 < n && script.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            i = j + 1;
        } else if (c == '/' && i + 1 < n && script.at(i + 1) == '*') {
            // An unclosed block comment takes the rest of the script.
            const qsizetype fin = script.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype hasta = fin < 0 ? n : fin + 2;
            linea += static_cast<int>(QStringView(script).mid(i, hasta - i).count('\n'));
            i = hasta;
        } else if (c == '-' && i + 1 < n && script.at(i + 1) == '-') {
            // The newline itself is left for the next iteration, which counts it in linea.
            const qsizetype fin = script.indexOf('\n', i);
            i = fin < 0 ? n : fin;
        } else if (QStringView(script).mid(i).startsWith(terminador)) {
            cerrar(i);
            i += terminador.size();
            inicio = i;
            lineaInicio = linea;
        } else {
            ++i;
        }
    }
    // Text after the last terminator still becomes a statement, so a final statement without ";"
    // runs.
    cerrar(n);
    return sentencias;
}

// Each failure gives two lines: the reported line number with the engine's message, then up to 200
// characters of the statement. Both have their whitespace collapsed.
QString ScriptSql::Resultado::resumen() const {
    QStringList lineas;
    for (const Fallida& f : fallidas)
        lineas.append(
            QStringLiteral("línea %1: %2\n  %3")
                .arg(f.sentencia.linea)
                .arg(f.error.mensaje().simplified(), f.sentencia.texto.left(200).simplified()));
    return lineas.join('\n');
}

ScriptSql::Resultado ScriptSql::ejecutar(const QString& script, Transaccion& transaccion,
                                         bool confirmarCadaSentencia) {
    // COMMIT and ROLLBACK are recognised only as the whole statement (optionally with WORK) once
    // comments are stripped.
    static const QRegularExpression commit(QStringLiteral(R"(^COMMIT(\s+WORK)?$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rollback(QStringLiteral(R"(^ROLLBACK(\s+WORK)?$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    Resultado r;
    // Rows that statements return are collected here and then ignored; one set is reused for all
    // statements.
    ConjuntoFilas descartadas;
    for (const Sentencia& s : dividir(script)) {
        const QString limpio = sinComentarios(s.texto);
        try {
            // start() is called before every statement. After a COMMIT or ROLLBACK in the script,
            // or a per-statement commit, the next statement therefore still has a transaction.
            transaccion.start();
            if (commit.match(limpio).hasMatch()) {
                transaccion.commit();
            } else if (rollback.match(limpio).hasMatch()) {
                transaccion.rollback();
            } else {
                Conexion& cx = transaccion.conexion();
                SentenciaPreparada p(cx.attachment(), transaccion.handle(), s.texto, cx.juego(),
                                     cx.dialecto());
                qint64 afectadas = 0;
                // Every "?" mark is bound as NULL, so a parameterised statement runs instead of
                // failing for missing values.
                p.ejecutar(transaccion.handle(), QVector<QVariant>(p.numeroParametros()),
                           descartadas, afectadas);
                if (confirmarCadaSentencia)
                    transaccion.commit();
            }
            // COMMIT and ROLLBACK count as executed. A statement that throws is not counted and
            // does not stop the loop.
            ++r.ejecutadas;
        } catch (const ErrorBD& e) {
            r.fallidas.append({s, e});
        }
    }
    return r;
}

}  // namespace fb
