#pragma once

#include <QString>

#include "fb/Consulta.h"

namespace etiquetas {
class ListaEtiquetas;
}

namespace fuentes {

// The statements that write custom rows (UNIDAD_VENTA 'PERSONALIZAR') into the working list,
// on the list transaction, prepared on their first run and re-executed for every row. Nothing
// here commits: the caller decides when.
class AltaPersonalizada {
public:
    explicit AltaPersonalizada(etiquetas::ListaEtiquetas& lista);

    // A row of this workstation with the same description and number.
    bool existeNumero(const QString& descripcion, int articuloId);
    void insertar(int articuloId, const QString& claveTexto, const QString& claveBarras,
                  const QString& descripcion);

    static inline const QString kAgregadoPreviamente =
        QStringLiteral("Los datos se han agrego previamente.");

private:
    etiquetas::ListaEtiquetas& lista_;
    fb::Consulta porNumero_;
    fb::Consulta insertar_;
};

}  // namespace fuentes
