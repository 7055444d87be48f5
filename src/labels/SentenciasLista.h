#pragma once

#include <QStringList>

#include "LotesId.h"

namespace etiquetas {

// Statements of the source tabs on the list table that are also measured on their own (the
// benchmarks run them as the tabs send them).

// The route load's check for a customer already in the workstation's list.
inline QStringList lineasClienteEnLista() {
    return {QStringLiteral("SELECT * FROM ZELVAN_ETIQUETADO_DET "),
            QStringLiteral("WHERE ARTICULO_ID = :N_CLIENTE_ID"),
            QStringLiteral("and ID_TRANSACCION = :ID_TRANSACCION")};
}

// The route row of one customer, copied inside the database. The bar-code key is an outer join:
// a customer without one still gets its row, one with two gets two. -1 lets the insert trigger
// number the rows.
inline QStringList lineasInsertarCliente() {
    return {
        QStringLiteral("INSERT INTO ZELVAN_ETIQUETADO_DET (ZELVAN_ETIQ_DET_ID, ID_TRANSACCION, "),
        QStringLiteral("ARTICULO_ID, NUM_ETIQUTA, CLAVE_TEXTO, CLAVE_BARRAS, "),
        QStringLiteral("NOMBRE_ARTICULO, UNIDAD_VENTA, NOTA_MANUAL) "),
        QStringLiteral(
            "select -1, CAST(:ID_TRANSACCION AS INTEGER), C.cliente_id AS articulo_id, "),
        QStringLiteral("CAST(:n_unida AS INTEGER), "),
        QStringLiteral("(SELECT FIRST 1 CLA.clave_cliente FROM CLAVES_CLIENTES CLA "),
        QStringLiteral("WHERE CLA.cliente_id = C.cliente_id "),
        QStringLiteral("AND CLA.rol_clave_cli_id = 3) AS clave_texto, "),
        QStringLiteral("CL.clave_cliente AS clave_barras, C.nombre nombre_articulo, "),
        QStringLiteral("'RUTA' AS unidad_venta,'ZELVAN RUTA' AS nota_manual "),
        QStringLiteral("from CLIENTES C "),
        QStringLiteral("LEFT JOIN CLAVES_CLIENTES CL ON CL.cliente_id = C.cliente_id "),
        QStringLiteral("AND CL.rol_clave_cli_id = 2 "),
        QStringLiteral("where C.cliente_id = :N_CLIENTE_ID ")};
}

// The route load of a salesman's customers, LotesId::kPorSentencia at a time (parameters
// N_CLIENTE_ID_0...): for each customer in order, the check above and, when it finds nothing,
// the insert above, as one execution on the server. It returns the customers found already
// listed, in order, one row each (N_CLIENTE_ID). Each customer is a call of the block's own
// procedure: the engine allows one statement 255 table references.
inline QString textoCargaClientes() {
    QStringList entradas{QStringLiteral("ID_TRANSACCION INTEGER = :ID_TRANSACCION"),
                         QStringLiteral("N_UNIDA INTEGER = :n_unida")};
    QString llamadas;
    for (int i = 0; i < LotesId::kPorSentencia; ++i) {
        const QString p = LotesId::parametro(QStringLiteral("N_CLIENTE_ID"), i);
        entradas << p + " INTEGER = :" + p;
        llamadas += "  N_CLIENTE_ID = :" + p + ";\n";
        llamadas += "  IF (N_CLIENTE_ID IS NOT NULL) THEN BEGIN\n";
        llamadas +=
            "    EXECUTE PROCEDURE CARGAR(:N_CLIENTE_ID, :ID_TRANSACCION, :N_UNIDA) "
            "RETURNING_VALUES :PREVIO;\n";
        llamadas += "    IF (PREVIO = 1) THEN SUSPEND;\n  END\n";
    }
    return "EXECUTE BLOCK (" + entradas.join(QStringLiteral(", ")) +
           ")\nRETURNS (N_CLIENTE_ID INTEGER)\nAS\nDECLARE PREVIO INTEGER;\n"
           "DECLARE PROCEDURE CARGAR (N_CLIENTE_ID INTEGER, ID_TRANSACCION INTEGER, "
           "N_UNIDA INTEGER)\nRETURNS (PREVIO INTEGER)\nAS\nBEGIN\n"
           "  PREVIO = 0;\n  IF (EXISTS(" +
           lineasClienteEnLista().join('\n') + ")) THEN\n    PREVIO = 1;\n  ELSE\n" +
           lineasInsertarCliente().join('\n') + ";\nEND\nBEGIN\n" + llamadas + "END";
}

// The collector's delete of printed rows, LotesId::kPorSentencia at a time (parameters
// N_ZELVAN_ETIQ_DET_ID_0...).
inline QStringList lineasBorrarFilas() {
    return {QStringLiteral("DELETE FROM ZELVAN_ETIQUETADO_DET "),
            QStringLiteral("WHERE ZELVAN_ETIQ_DET_ID IN (%1) ")
                .arg(LotesId::listaParametros(QStringLiteral("N_ZELVAN_ETIQ_DET_ID"))),
            QStringLiteral("AND ID_TRANSACCION = :N_ID_TRANSACCION")};
}

}  // namespace etiquetas
