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
    // A row of this workstation with the same three texts, the uncommitted rows of the running
    // transaction included.
    bool existeTriple(const QString& claveTexto, const QString& claveBarras,
                      const QString& descripcion);
    void insertar(int articuloId, const QString& claveTexto, const QString& claveBarras,
                  const QString& descripcion);

    static inline const QString kAgregadoPreviamente =
        QStringLiteral("Los datos se han agrego previamente.");

private:
    bool hayFilas(fb::Consulta& q);

    etiquetas::ListaEtiquetas& lista_;
    fb::Consulta porNumero_;
    fb::Consulta porTriple_;
    fb::Consulta insertar_;
};

}  // namespace fuentes
