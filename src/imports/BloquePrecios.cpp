/*
 * Builds the EXECUTE BLOCK text for a chunk of price rows. A local function, GUARDAR, finds one
 * row's article by key, then by name, and updates or inserts its price in the list. The block's
 * body calls GUARDAR once per row and appends each 'S' or 'N' to HALLADOS.
 */
#include "BloquePrecios.h"

#include <QStringList>

namespace importaciones {

namespace {

// One row's work, declared once and called per row, so a chunk's text grows by a call per row.
const char* const kGuardar = R"(DECLARE FUNCTION GUARDAR (
  CLAVE_ARTICULO TYPE OF COLUMN CLAVES_ARTICULOS.CLAVE_ARTICULO,
  NOMBRE TYPE OF COLUMN ARTICULOS.NOMBRE,
  N_PRE_EMP_ID INTEGER,
  N_PRECIO DOUBLE PRECISION,
  MONEDA_ID INTEGER,
  MARGEN DOUBLE PRECISION)
RETURNS CHAR(1)
AS
DECLARE ARTICULO_ID INTEGER;
DECLARE N_PREC_ARTICULO_ID INTEGER;
BEGIN
  IF (CLAVE_ARTICULO IS NOT NULL) THEN
    SELECT FIRST 1 CL.ARTICULO_ID FROM CLAVES_ARTICULOS CL
     WHERE CL.CLAVE_ARTICULO = :CLAVE_ARTICULO
      INTO :ARTICULO_ID;
  IF (ARTICULO_ID IS NULL AND NOMBRE IS NOT NULL) THEN
    SELECT FIRST 1 A.ARTICULO_ID FROM ARTICULOS A
     WHERE A.NOMBRE = :NOMBRE
      INTO :ARTICULO_ID;
  IF (ARTICULO_ID IS NULL) THEN
    RETURN 'N';
  SELECT FIRST 1 PA.PRECIO_ARTICULO_ID FROM PRECIOS_ARTICULOS PA
   WHERE PA.ARTICULO_ID = :ARTICULO_ID
     AND PA.PRECIO_EMPRESA_ID = :N_PRE_EMP_ID
    INTO :N_PREC_ARTICULO_ID;
  IF (ROW_COUNT > 0) THEN
    UPDATE PRECIOS_ARTICULOS SET PRECIO = :N_PRECIO,
           MONEDA_ID = :MONEDA_ID,
           MARGEN = :MARGEN, FECHA_HORA_ULT_MODIF = 'NOW'
     WHERE PRECIO_ARTICULO_ID = :N_PREC_ARTICULO_ID;
  ELSE
    INSERT INTO PRECIOS_ARTICULOS (PRECIO_ARTICULO_ID, ARTICULO_ID, PRECIO_EMPRESA_ID,
                                   PRECIO, MONEDA_ID, MARGEN)
    VALUES (-1, :ARTICULO_ID, :N_PRE_EMP_ID, :N_PRECIO, :MONEDA_ID, :MARGEN);
  RETURN 'S';
END
)";

}  // namespace

QString sentenciaPrecios(int filas) {
    QStringList entradas;
    QString llamadas;
    // Every input name carries the row's index. For 2 rows this gives CLAVE_0 to MARGEN_0 and
    // CLAVE_1 to MARGEN_1: twelve inputs.
    for (int i = 0; i < filas; ++i) {
        const QString n = QString::number(i);
        entradas << "CLAVE_" + n + " TYPE OF COLUMN CLAVES_ARTICULOS.CLAVE_ARTICULO = :CLAVE_" + n
                 << "NOMBRE_" + n + " TYPE OF COLUMN ARTICULOS.NOMBRE = :NOMBRE_" + n
                 << "LISTA_" + n + " INTEGER = :LISTA_" + n
                 << "PRECIO_" + n + " DOUBLE PRECISION = :PRECIO_" + n
                 << "MONEDA_" + n + " INTEGER = :MONEDA_" + n
                 << "MARGEN_" + n + " DOUBLE PRECISION = :MARGEN_" + n;
        // One call per statement: the rows run in their order.
        llamadas += "  HALLADOS = HALLADOS || GUARDAR(:CLAVE_" + n + ", :NOMBRE_" + n +
                    ", :LISTA_" + n + ", :PRECIO_" + n + ", :MONEDA_" + n + ", :MARGEN_" + n +
                    ");\n";
    }
    // HALLADOS is sized to one character per row. SUSPEND returns it as the single result row.
    return "EXECUTE BLOCK (\n  " + entradas.join(QStringLiteral(",\n  ")) +
           QStringLiteral(")\nRETURNS (HALLADOS VARCHAR(%1))\nAS\n").arg(filas) +
           QLatin1String(kGuardar) + "BEGIN\n  HALLADOS = '';\n" + llamadas + "  SUSPEND;\nEND";
}

}  // namespace importaciones
