/*
 * Prepares two statements on the list's connection and transaction. One looks up an existing row
 * of this workstation with the same description and article id; the other inserts one custom row.
 * Each call closes its statement, sets every parameter again and reruns it.
 */
#include "AltaPersonalizada.h"

#include "labels/ListaEtiquetas.h"

namespace fuentes {

AltaPersonalizada::AltaPersonalizada(etiquetas::ListaEtiquetas& lista)
    : lista_(lista),
      porNumero_(lista.fdTrans.conexion(), lista.fdTrans),
      insertar_(lista.fdTrans.conexion(), lista.fdTrans) {
    porNumero_.add("SELECT * FROM ZELVAN_ETIQUETADO_DET ");
    porNumero_.add("WHERE ID_TRANSACCION = :ID_TRANSACCION ");
    porNumero_.add("and NOMBRE_ARTICULO = :NOMBRE_ARTICULO ");
    porNumero_.add("and ARTICULO_ID = :n_articulo_id ");

    // -1 lets the insert trigger number the row.
    insertar_.add("INSERT INTO ZELVAN_ETIQUETADO_DET ");
    insertar_.add("(ZELVAN_ETIQ_DET_ID, ID_TRANSACCION, ARTICULO_ID, NUM_ETIQUTA, CLAVE_TEXTO, ");
    insertar_.add("CLAVE_BARRAS, NOMBRE_ARTICULO, UNIDAD_VENTA, NOTA_MANUAL) ");
    insertar_.add("VALUES (-1, :ID_TRANSACCION, :n_articulo_id, 1, ");
    insertar_.add(":C_CLAVE_TEXTO, :C_CLAVE_BARRAS, :NOMBRE_ARTICULO, :UNIDAD_VENTA, ''); ");
}

// The match is on workstation, exact description and article id. The result is true when the query
// yields at least one row.
bool AltaPersonalizada::existeNumero(const QString& descripcion, int articuloId) {
    porNumero_.close();
    porNumero_.setParam("NOMBRE_ARTICULO", descripcion);
    porNumero_.setParam("n_articulo_id", articuloId);
    porNumero_.setParam("ID_TRANSACCION", lista_.idEquipo());
    porNumero_.open();
    const bool hay = !porNumero_.isEmpty();
    porNumero_.close();
    return hay;
}

void AltaPersonalizada::insertar(int articuloId, const QString& claveTexto,
                                 const QString& claveBarras, const QString& descripcion) {
    // An empty box is stored as empty text, as typed, not as NULL.
    const auto texto = [](const QString& s) { return s.isNull() ? QStringLiteral("") : s; };
    insertar_.close();
    insertar_.setParam("ID_TRANSACCION", lista_.idEquipo());
    insertar_.setParam("n_articulo_id", articuloId);
    insertar_.setParam("C_CLAVE_TEXTO", texto(claveTexto));
    insertar_.setParam("C_CLAVE_BARRAS", texto(claveBarras));
    insertar_.setParam("NOMBRE_ARTICULO", texto(descripcion));
    // The fixed unit marks the row as custom. The statement itself fixes one label and an empty
    // note.
    insertar_.setParam("UNIDAD_VENTA", QStringLiteral("PERSONALIZAR"));
    insertar_.execSql();
}

}  // namespace fuentes
