#pragma once

#include <QList>
#include <QString>

#include "fb/Consulta.h"

namespace etiquetas {
class ListaEtiquetas;
}

namespace fuentes {

// The custom rows of a workbook import on their way into the working list: held as they come
// and written a chunk at a time, one server-side execution per chunk, in their order, on the list
// transaction; the same rows AltaPersonalizada writes one by one. Nothing here commits.
class LotePersonalizadas {
public:
    static constexpr int kFilasPorBloque = 100;

    explicit LotePersonalizadas(etiquetas::ListaEtiquetas& lista);

    // Holds the row; writes the held ones when a chunk is full.
    void agregar(int articuloId, const QString& claveTexto, const QString& claveBarras,
                 const QString& descripcion);
    // Writes the rows held.
    void enviar();

private:
    struct Fila {
        int articuloId;
        QString claveTexto;
        QString claveBarras;
        QString descripcion;
    };

    etiquetas::ListaEtiquetas& lista_;
    fb::Consulta bloque_;
    QList<Fila> filas_;
};

}  // namespace fuentes
