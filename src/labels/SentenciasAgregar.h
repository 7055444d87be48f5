#pragma once

#include <QLatin1String>
#include <QStringList>

namespace etiquetas {

// The statements of one list add. The single add and the bulk loads run them inside a
// server-side block, where ":N_ARTICULO_ID", ":v_articulo_id" and the insert's
// ":ID_TRANSACCION"... name the block's variables, and the keys as below, so both ways read and
// write alike.

inline QStringList lineasArticulo() {
    return {QStringLiteral("SELECT NOMBRE, UNIDAD_VENTA FROM ARTICULOS "),
            QStringLiteral("WHERE ARTICULO_ID = :N_ARTICULO_ID")};
}

// The key of one configured role for an article. The role is joined as "+ 0" on purpose: with
// the plain column the optimizer may drive the join through the role's foreign-key index and
// walk every key of that role (tens of thousands in a shop) for each article; as an expression
// it cannot, and the article's own index finds its two or three keys. Same rows either way.
inline QStringList lineasClave(const char* rol) {
    return {QStringLiteral("SELECT FIRST 1 CL.clave_articulo "),
            QStringLiteral("FROM CLAVES_ARTICULOS CL "),
            QStringLiteral("INNER JOIN zelvan_etiquetado_conf C "),
            QStringLiteral("ON C.valor_int = CL.rol_clave_art_id + 0 "),
            QStringLiteral("AND C.configuracion = '%1' ").arg(QLatin1String(rol)),
            QStringLiteral("WHERE CL.ARTICULO_ID = :v_articulo_id")};
}

// The bulk loads' block reads each configured role once, before its rows (`lineasRol`), and
// then each row's key in it (`lineasClaveDeRol`, the role in the block's variable): the same
// key as lineasClave gives, without reading the settings table again for every row.
inline QStringList lineasRol(const char* rol) {
    return {QStringLiteral("SELECT FIRST 1 C.valor_int FROM zelvan_etiquetado_conf C "),
            QStringLiteral("WHERE C.configuracion = '%1' ").arg(QLatin1String(rol))};
}
inline QStringList lineasClaveDeRol(const char* variableRol) {
    return {QStringLiteral("SELECT FIRST 1 CL.clave_articulo "),
            QStringLiteral("FROM CLAVES_ARTICULOS CL "),
            QStringLiteral("WHERE CL.ARTICULO_ID = :v_articulo_id "),
            QStringLiteral("AND CL.rol_clave_art_id + 0 = :%1").arg(QLatin1String(variableRol))};
}

// Without the statement's end: the single add takes the new row's identifier back.
inline QStringList lineasInsertar() {
    return {QStringLiteral("INSERT INTO ZELVAN_ETIQUETADO_DET (ZELVAN_ETIQ_DET_ID, "),
            QStringLiteral("ID_TRANSACCION, ARTICULO_ID, NUM_ETIQUTA, CLAVE_TEXTO, "),
            QStringLiteral("CLAVE_BARRAS, NOMBRE_ARTICULO, UNIDAD_VENTA, "),
            QStringLiteral("NOTA_MANUAL, SERIE_LOTE, CADUCIDAD, TIPO) "),
            QStringLiteral("VALUES (-1, :ID_TRANSACCION, :ARTICULO_ID, :NUM_ETIQUTA, "),
            QStringLiteral(":CLAVE_TEXTO, :CLAVE_BARRAS, :NOMBRE_ARTICULO, "),
            QStringLiteral(":UNIDAD_VENTA, :NOTA_MANUAL, :SERIE_LOTE, :CADUCIDAD, :TIPO) ")};
}

}  // namespace etiquetas
