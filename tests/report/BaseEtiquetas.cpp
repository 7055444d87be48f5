/*
 * Builds a Firebird test database whose procedure ZELVAN_ETIQUETADO_INFO answers from the plain
 * table ETIQUETAS_PRUEBA, and fills that table from FilaEtiqueta values. Both constructors end in
 * crearEsquema, which opens the one connection and transaction that agregar and the accessors
 * reuse afterwards. Each agregar call binds its rows into a single Consulta and commits the shared
 * transaction once, after the last insert.
 */
#include "BaseEtiquetas.h"

#include <stdexcept>

#include "fb/Consulta.h"
#include "fb/Decimal.h"
#include "fb/ScriptSql.h"

namespace prueba {

namespace {

// SET TERM switches the statement terminator to ^ so the semicolons inside the procedure body
// don't end the CREATE PROCEDURE early. Rows match on both the detail id and the transaction id.
// PRECIO fills all five prices and all five discounted prices, with DESCUENTOS 0, so a row stored
// at 12.50 returns 12.50 in all ten price columns.
const char* kEsquema = R"(
CREATE TABLE ETIQUETAS_PRUEBA (
  ID_TRANSACCION INTEGER, ZELVAN_ETIQ_DET_ID INTEGER, ARTICULO_ID INTEGER,
  CLAVE_TEXTO VARCHAR(20), CLAVE_BARRAS VARCHAR(20), NOMBRE_ARTICULO VARCHAR(200),
  NOTA_ARTICULO BLOB SUB_TYPE 1 SEGMENT SIZE 80, UNIDAD_VENTA VARCHAR(20),
  PRECIO NUMERIC(18,6), SERIE_LOTE VARCHAR(20), CADUCIDAD DATE, TIPO CHAR(1));
CREATE INDEX ETIQUETAS_PRUEBA_ID ON ETIQUETAS_PRUEBA (ZELVAN_ETIQ_DET_ID);
SET TERM ^ ;
CREATE PROCEDURE ZELVAN_ETIQUETADO_INFO (
  V_TRANSACCION_ID INTEGER, V_ZELVAN_ETIQ_DET_ID INTEGER, V_NOTA_MANUAL VARCHAR(200))
RETURNS (
  ARTICULO_ID INTEGER, CLAVE_TEXTO VARCHAR(20), CLAVE_BARRAS VARCHAR(20),
  NOMBRE_ARTICULO VARCHAR(200), NOTA_ARTICULO BLOB SUB_TYPE 1 SEGMENT SIZE 80,
  UNIDAD_VENTA VARCHAR(20),
  PRECIO_1 NUMERIC(18,6), PRECIO_2 NUMERIC(18,6), PRECIO_3 NUMERIC(18,6),
  PRECIO_4 NUMERIC(18,6), PRECIO_5 NUMERIC(18,6), DESCUENTOS NUMERIC(9,6),
  NOTA_MANUAL VARCHAR(200),
  PRECIO1_CON_DSCTO NUMERIC(18,6), PRECIO2_CON_DSCTO NUMERIC(18,6),
  PRECIO3_CON_DSCTO NUMERIC(18,6), PRECIO4_CON_DSCTO NUMERIC(18,6),
  PRECIO5_CON_DSCTO NUMERIC(18,6),
  SERIE_LOTE VARCHAR(20), CADUCIDAD DATE, TIPO CHAR(1))
AS
BEGIN
  NOTA_MANUAL = V_NOTA_MANUAL;
  FOR SELECT ARTICULO_ID, CLAVE_TEXTO, CLAVE_BARRAS, NOMBRE_ARTICULO, NOTA_ARTICULO,
             UNIDAD_VENTA, PRECIO, SERIE_LOTE, CADUCIDAD, TIPO
      FROM ETIQUETAS_PRUEBA
      WHERE ZELVAN_ETIQ_DET_ID = :V_ZELVAN_ETIQ_DET_ID AND ID_TRANSACCION = :V_TRANSACCION_ID
      INTO :ARTICULO_ID, :CLAVE_TEXTO, :CLAVE_BARRAS, :NOMBRE_ARTICULO, :NOTA_ARTICULO,
           :UNIDAD_VENTA, :PRECIO_1, :SERIE_LOTE, :CADUCIDAD, :TIPO
  DO BEGIN
    PRECIO_2 = PRECIO_1; PRECIO_3 = PRECIO_1; PRECIO_4 = PRECIO_1; PRECIO_5 = PRECIO_1;
    DESCUENTOS = 0;
    PRECIO1_CON_DSCTO = PRECIO_1; PRECIO2_CON_DSCTO = PRECIO_1;
    PRECIO3_CON_DSCTO = PRECIO_1; PRECIO4_CON_DSCTO = PRECIO_1;
    PRECIO5_CON_DSCTO = PRECIO_1;
    SUSPEND;
  END
END^
SET TERM ; ^
)";

}  // namespace

BaseEtiquetas::BaseEtiquetas() {
    // temporal_ must exist before its parametros are read. Because it is declared before conexion_
    // and transaccion_, it is destroyed after them, so the temporary database outlives the
    // connection.
    temporal_.emplace();
    crearEsquema(temporal_->parametros());
}

BaseEtiquetas::BaseEtiquetas(const QStringList& parametros) {
    // The database is created first; crearEsquema then connects to it.
    fb::Conexion::crearBaseDatos(parametros);
    crearEsquema(parametros);
}

void BaseEtiquetas::crearEsquema(const QStringList& parametros) {
    conexion_ = std::make_unique<fb::Conexion>(parametros);
    transaccion_ = std::make_unique<fb::Transaccion>(*conexion_);
    const auto r = fb::ScriptSql::ejecutar(QString::fromUtf8(kEsquema), *transaccion_, true);
    // A failed script throws with the script's summary, so a half-built schema never reaches a
    // test.
    if (!r.exito())
        throw std::runtime_error(r.resumen().toStdString());
}

void BaseEtiquetas::insertar(fb::Consulta& q, const FilaEtiqueta& f) {
    // The statement text is added only while the Consulta is empty, so later rows in the same
    // agregar reuse it and only rebind parameters. ARTICULO_ID takes :ID as well, so the article
    // id always equals the detail id.
    if (q.sql().isEmpty()) {
        q.add("insert into ETIQUETAS_PRUEBA (ID_TRANSACCION, ZELVAN_ETIQ_DET_ID, ARTICULO_ID,");
        q.add("  CLAVE_TEXTO, CLAVE_BARRAS, NOMBRE_ARTICULO, NOTA_ARTICULO, UNIDAD_VENTA, PRECIO,");
        q.add("  SERIE_LOTE, CADUCIDAD, TIPO)");
        q.add("values (:T, :ID, :ID, :CT, :CB, :NOMBRE, 'Nota de venta', 'PZA', :PRECIO, :SL,");
        q.add("  :CAD, :TIPO)");
    }
    q.setParam("T", f.transaccion);
    q.setParam("ID", f.id);
    q.setParam("CT", f.claveTexto);
    q.setParam("CB", f.claveBarras);
    q.setParam("NOMBRE", f.nombre);
    // The price goes in as an fb::Decimal made from the text, not as a floating-point number.
    q.setParam("PRECIO", QVariant::fromValue(fb::Decimal::desdeTexto(f.precio)));
    q.setParam("SL", f.serieLote);
    // An invalid date and an empty tipo are bound as null QVariants, so those columns stay NULL.
    q.setParam("CAD", f.caducidad.isValid() ? QVariant(f.caducidad) : QVariant());
    q.setParam("TIPO", f.tipo.isEmpty() ? QVariant() : QVariant(f.tipo));
    q.execSql();
}

void BaseEtiquetas::agregar(const FilaEtiqueta& f) {
    agregar(QVector<FilaEtiqueta>{f});
}

// The commit runs only after every row's insert has returned.
void BaseEtiquetas::agregar(const QVector<FilaEtiqueta>& filas) {
    fb::Consulta q(*conexion_, *transaccion_);
    for (const FilaEtiqueta& f : filas) insertar(q, f);
    transaccion_->commit();
}

}  // namespace prueba
