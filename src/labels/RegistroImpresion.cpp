/*
 * Copies one grid row into a print-log record, and totals a run's labels.
 */
#include "RegistroImpresion.h"

#include "ModeloListado.h"

namespace etiquetas {

FilaImpresa filaImpresa(const ModeloListado& m, int fila) {
    const auto texto = [&](const char* campo) {
        return m.valor(fila, QString::fromLatin1(campo)).toString();
    };
    // The values go in FilaImpresa's field order; the count is taken as stored, and TIPO is
    // trimmed of padding.
    return {m.articuloId(fila),      texto("CLAVE_TEXTO"),
            texto("CLAVE_BARRAS"),   texto("NOMBRE_ARTICULO"),
            texto("UNIDAD_VENTA"),   m.numEtiquetas(fila),
            texto("NOTA_MANUAL"),    texto("SERIE_LOTE"),
            texto("TIPO").trimmed(), m.valor(fila, QStringLiteral("CADUCIDAD")).toDate()};
}

int CorridaImpresa::etiquetas() const {
    int total = 0;
    // Adds the counts as recorded, so a row with a negative count lowers the total.
    for (const FilaImpresa& f : filas) total += f.etiquetas;
    return total;
}

}  // namespace etiquetas
