/*
 * Writes a row set's cached edits back to the one table the set's own columns come from. Each
 * changed row becomes one INSERT, UPDATE or DELETE, built from the row's state and its current and
 * original values. Statements with the same SQL text share one prepared query. A row is confirmed
 * in the set only when the database took exactly its change; otherwise it is collected with a
 * reason.
 */
#include "ActualizadorCache.h"

#include <QHash>
#include <algorithm>
#include <memory>

#include "Consulta.h"
#include "ErrorBD.h"
#include "Transaccion.h"

namespace fb {

namespace {

// Quotes a name as a delimited identifier, doubling any quote inside it: A"B becomes "A""B".
QString identificador(const QString& nombre) {
    return '"' + QString(nombre).replace('"', "\"\"") + '"';
}

}  // namespace

QVector<ActualizadorCache::FilaNoAplicada> ActualizadorCache::aplicar(ConjuntoFilas& filas,
                                                                      Transaccion& transaccion) {
    // The base table is the first column's table; columns of joined tables and expressions
    // are read-only and take no part in finding the row.
    const QVector<Columna>& cols = filas.columnas();
    QString tabla;
    for (const Columna& c : cols)
        if (!c.relacion.isEmpty() && !c.campo.isEmpty()) {
            tabla = c.relacion;
            break;
        }
    // Indexes of the columns that belong to the base table; only these are written or used to find
    // the row.
    QVector<int> propias;
    for (int i = 0; i < cols.size(); ++i)
        if (cols[i].relacion == tabla && !cols[i].campo.isEmpty())
            propias.append(i);

    // Keyed by SQL text. Parameter names come from column indexes, so rows that change the same
    // columns produce the same text and reuse one prepared statement.
    QHash<QString, std::shared_ptr<Consulta>> sentencias;
    QVector<FilaNoAplicada> noAplicadas;
    // Walks from the last row to the first, because confirming a deleted row removes it from the
    // set; the indexes of the rows still to visit stay valid.
    for (int fila = filas.filas() - 1; fila >= 0; --fila) {
        const ConjuntoFilas::Estado estado = filas.estado(fila);
        if (estado == ConjuntoFilas::Estado::SinCambios)
            continue;
        // Checked only once a row has something to write, so a read-only set with no edits passes
        // without error.
        if (tabla.isEmpty())
            throw ErrorBD(
                QStringLiteral("Los datos no vienen de una tabla; no se pueden guardar."));

        QStringList asignaciones, condiciones;
        QVector<std::pair<QString, QVariant>> valores;
        QString sql;
        if (estado == ConjuntoFilas::Estado::Nueva) {
            // Columns left NULL are not named: the table's defaults and triggers fill them.
            QStringList campos, marcadores;
            for (int c : propias) {
                if (filas.valor(fila, c).isNull())
                    continue;
                // S marks a new value and W marks an original value in the WHERE clause; column 3
                // gives :S3 and :W3.
                const QString p = QStringLiteral("S%1").arg(c);
                campos.append(identificador(cols[c].campo));
                marcadores.append(':' + p);
                valores.append({p, filas.valor(fila, c)});
            }
            if (campos.isEmpty())
                throw ErrorBD(
                    QStringLiteral("Un registro nuevo no tiene datos; no se puede guardar."));
            sql = "INSERT INTO " + identificador(tabla) + " (" + campos.join(", ") + ") VALUES (" +
                  marcadores.join(", ") + ')';
        }
        if (estado == ConjuntoFilas::Estado::Modificada) {
            for (int c : propias) {
                // Unchanged columns stay out of SET. An edited row whose values all match the
                // originals is confirmed without any statement.
                if (filas.valor(fila, c) == filas.original(fila, c))
                    continue;
                const QString p = QStringLiteral("S%1").arg(c);
                asignaciones.append(identificador(cols[c].campo) + " = :" + p);
                valores.append({p, filas.valor(fila, c)});
            }
            if (asignaciones.isEmpty()) {
                filas.confirmar(fila);
                continue;
            }
        }
        // Only edited and deleted rows reach here with no SQL yet; a new row already has its
        // INSERT.
        if (sql.isEmpty()) {
            for (int c : propias) {
                if (cols[c].esBlob)
                    continue;  // blobs cannot be compared cheaply; the rest suffices
                const QString p = QStringLiteral("W%1").arg(c);
                // IS NOT DISTINCT FROM treats NULL as equal to NULL, so a column read as NULL
                // still matches.
                condiciones.append(identificador(cols[c].campo) + " IS NOT DISTINCT FROM :" + p);
                valores.append({p, filas.original(fila, c)});
            }
            sql = estado == ConjuntoFilas::Estado::Borrada
                      ? "DELETE FROM " + identificador(tabla)
                      : "UPDATE " + identificador(tabla) + " SET " + asignaciones.join(", ");
            if (!condiciones.isEmpty())
                sql += " WHERE " + condiciones.join(" AND ");
            // Limits the statement to a single row even when identical rows match.
            sql += " ROWS 1";
        }

        std::shared_ptr<Consulta>& q = sentencias[sql];
        if (!q) {
            q = std::make_shared<Consulta>(transaccion.conexion(), transaccion);
            q->setSql(sql);
        }
        for (const auto& [nombre, valor] : valores) q->setParam(nombre, valor);
        // A row another workstation holds locked fails alone: the engine undoes just that
        // statement, and the edits after it are still attempted.
        try {
            q->execSql();
        } catch (const ErrorBD& e) {
            noAplicadas.append({fila, e.mensaje()});
            continue;
        }
        // Zero rows means no row still holds the values that were read: someone else changed or
        // deleted it.
        if (q->filasAfectadas() == 1) {
            filas.confirmar(fila);
        } else {
            noAplicadas.append({fila, QStringLiteral("El registro fue cambiado o borrado por otro "
                                                     "usuario; no se guardó su cambio.")});
        }
    }
    // Restores ascending row order, since the rows were collected from last to first.
    std::reverse(noAplicadas.begin(), noAplicadas.end());
    return noAplicadas;
}

}  // namespace fb
