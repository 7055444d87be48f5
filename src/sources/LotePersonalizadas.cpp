/*
 * Writes custom label rows to the working list in chunks, through one parameterised EXECUTE BLOCK.
 * The block is built once with kFilasPorBloque sets of four row parameters plus the transaction
 * id. agregar holds rows and sends them as soon as a chunk fills. enviar binds the held rows into
 * the first slots, binds NULL into the rest, and runs the block. A caller must call enviar after
 * the last agregar, or a final partial chunk stays held.
 */
#include "LotePersonalizadas.h"

#include <QStringList>

#include "labels/ListaEtiquetas.h"

namespace fuentes {

namespace {

// A row with a NULL ARTICULO_ID_i is no row: a short chunk fills the rest with them. Each row is
// a call of the block's own procedure, since the engine allows one statement 255 table
// references; -1 lets the insert trigger number the row.
QString sentenciaBloque() {
    QStringList entradas{QStringLiteral("ID_TRANSACCION INTEGER = :ID_TRANSACCION")};
    QString llamadas;
    for (int i = 0; i < LotePersonalizadas::kFilasPorBloque; ++i) {
        const QString n = QString::number(i);
        entradas
            << "ARTICULO_ID_" + n + " INTEGER = :ARTICULO_ID_" + n
            << "CLAVE_TEXTO_" + n +
                   " TYPE OF COLUMN ZELVAN_ETIQUETADO_DET.CLAVE_TEXTO = :CLAVE_TEXTO_" + n
            << "CLAVE_BARRAS_" + n +
                   " TYPE OF COLUMN ZELVAN_ETIQUETADO_DET.CLAVE_BARRAS = :CLAVE_BARRAS_" + n
            << "NOMBRE_ARTICULO_" + n +
                   " TYPE OF COLUMN ZELVAN_ETIQUETADO_DET.NOMBRE_ARTICULO = :NOMBRE_ARTICULO_" + n;
        // A slot whose ARTICULO_ID is NULL calls nothing, so one statement serves any chunk of 1
        // to 100 rows.
        llamadas += "  IF (ARTICULO_ID_" + n +
                    " IS NOT NULL) THEN EXECUTE PROCEDURE AGREGAR(:ARTICULO_ID_" + n +
                    ", :CLAVE_TEXTO_" + n + ", :CLAVE_BARRAS_" + n + ", :NOMBRE_ARTICULO_" + n +
                    ", :ID_TRANSACCION);\n";
    }
    return "EXECUTE BLOCK (\n  " + entradas.join(QStringLiteral(",\n  ")) + R"()
AS
DECLARE PROCEDURE AGREGAR (
  ARTICULO_ID INTEGER,
  CLAVE_TEXTO TYPE OF COLUMN ZELVAN_ETIQUETADO_DET.CLAVE_TEXTO,
  CLAVE_BARRAS TYPE OF COLUMN ZELVAN_ETIQUETADO_DET.CLAVE_BARRAS,
  NOMBRE_ARTICULO TYPE OF COLUMN ZELVAN_ETIQUETADO_DET.NOMBRE_ARTICULO,
  ID_TRANSACCION INTEGER)
AS
BEGIN
  INSERT INTO ZELVAN_ETIQUETADO_DET (ZELVAN_ETIQ_DET_ID, ID_TRANSACCION, ARTICULO_ID,
    NUM_ETIQUTA, CLAVE_TEXTO, CLAVE_BARRAS, NOMBRE_ARTICULO, UNIDAD_VENTA, NOTA_MANUAL)
  VALUES (-1, :ID_TRANSACCION, :ARTICULO_ID, 1, :CLAVE_TEXTO, :CLAVE_BARRAS, :NOMBRE_ARTICULO,
    'PERSONALIZAR', '');
END
BEGIN
)" + llamadas +
           "END";
}

}  // namespace

LotePersonalizadas::LotePersonalizadas(etiquetas::ListaEtiquetas& lista)
    : lista_(lista), bloque_(lista.fdTrans.conexion(), lista.fdTrans) {
    // Prepared once; each chunk only rebinds the parameters.
    bloque_.setSql(sentenciaBloque());
}

void LotePersonalizadas::agregar(int articuloId, const QString& claveTexto,
                                 const QString& claveBarras, const QString& descripcion) {
    filas_.append({articuloId, claveTexto, claveBarras, descripcion});
    // With 250 rows, the 100th and 200th calls each write a chunk, and the last 50 wait for
    // enviar.
    if (filas_.size() == kFilasPorBloque)
        enviar();
}

void LotePersonalizadas::enviar() {
    if (filas_.isEmpty())
        return;
    // An empty box is stored as empty text, as typed, not as NULL.
    const auto texto = [](const QString& s) { return s.isNull() ? QStringLiteral("") : s; };
    bloque_.close();
    // All rows of a chunk share lista_.idEquipo() as ID_TRANSACCION.
    bloque_.setParam("ID_TRANSACCION", lista_.idEquipo());
    for (int i = 0; i < kFilasPorBloque; ++i) {
        const QString n = QString::number(i);
        // Slots past the held rows get NULL in every parameter, and the block skips them.
        const Fila* f = i < filas_.size() ? &filas_[i] : nullptr;
        bloque_.setParam("ARTICULO_ID_" + n, f ? QVariant(f->articuloId) : QVariant());
        bloque_.setParam("CLAVE_TEXTO_" + n, f ? QVariant(texto(f->claveTexto)) : QVariant());
        bloque_.setParam("CLAVE_BARRAS_" + n, f ? QVariant(texto(f->claveBarras)) : QVariant());
        bloque_.setParam("NOMBRE_ARTICULO_" + n, f ? QVariant(texto(f->descripcion)) : QVariant());
    }
    // Emptied before execution, so if execSql throws, the rows of that chunk are not kept for a
    // retry.
    filas_.clear();
    bloque_.execSql();
}

}  // namespace fuentes
