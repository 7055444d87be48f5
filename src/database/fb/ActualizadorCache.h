#pragma once

#include <QString>
#include <QVector>

#include "ConjuntoFilas.h"

namespace fb {

class Transaccion;

// Writes the edits cached in a fetched row set back to its base table: new rows as inserts,
// edited and deleted ones as updates and deletes. Each edited or deleted row is
// found by every value it had when read (NULL-aware), so a row somebody else changed in the
// meantime is not overwritten: it is left alone and reported, and the caller decides.
class ActualizadorCache {
public:
    struct FilaNoAplicada {
        int fila;  // index in the row set as it was before applying
        QString motivo;
    };

    // Applies every new, edited and deleted row in `transaccion` (not committed here). Rows that
    // reached the database are confirmed in `filas` (deleted ones removed); the others (changed
    // meanwhile, or refused by the engine, say locked by another workstation) keep their edits
    // and are returned with the reason; a refusal does not stop the rows after it.
    static QVector<FilaNoAplicada> aplicar(ConjuntoFilas& filas, Transaccion& transaccion);
};

}  // namespace fb
