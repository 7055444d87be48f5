#pragma once

#include <QStringList>
#include <QVariant>

#include "fb/Consulta.h"

class QComboBox;

namespace etiquetas {
class ListaEtiquetas;
}

namespace fuentes {

// The two pick lists the source tabs' lookups show, on the catalogue transaction: fdDatos (ID,
// DATO) for concepts, lines, groups, classifiers and warehouses, whichever tab shows last
// filling it; fdDatos2 (DATO, DATO_ID) for classifier values and warehouse locations.
class ListasSeleccion {
public:
    explicit ListasSeleccion(etiquetas::ListaEtiquetas& lista);

    // Replaces the list's statement by `lineas`, opens it with the one parameter given (if
    // any), fetches every row and shows them in `lookup` (text DATO, key `columnaClave`),
    // nothing chosen.
    void llenar(fb::Consulta& lista, const QStringList& lineas, QComboBox* lookup,
                const QString& columnaClave, const QString& parametro = {},
                const QVariant& valor = {});

    // The chosen entry's key; invalid when nothing is chosen (the key is null).
    static QVariant clave(const QComboBox* lookup);
    // Chooses the entry whose key is `clave`; none when it is not listed.
    static void elegir(QComboBox* lookup, const QVariant& clave);

    fb::Consulta fdDatos;
    fb::Consulta fdDatos2;
};

}  // namespace fuentes
