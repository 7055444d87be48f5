#pragma once

#include <QStringList>

namespace etiquetas {

// Statements of the source tabs on the list table that are also measured on their own (the
// benchmarks run them as the tabs send them).

// The route load's check for a customer already in the workstation's list.
inline QStringList lineasClienteEnLista() {
    return {QStringLiteral("SELECT * FROM ZELVAN_ETIQUETADO_DET "),
            QStringLiteral("WHERE ARTICULO_ID = :N_CLIENTE_ID"),
            QStringLiteral("and ID_TRANSACCION = :ID_TRANSACCION")};
}

// The collector's delete of one printed row.
inline QStringList lineasBorrarFila() {
    return {QStringLiteral("DELETE FROM ZELVAN_ETIQUETADO_DET "),
            QStringLiteral("WHERE ZELVAN_ETIQ_DET_ID = :N_ZELVAN_ETIQ_DET_ID "),
            QStringLiteral("AND ID_TRANSACCION = :N_ID_TRANSACCION")};
}

}  // namespace etiquetas
