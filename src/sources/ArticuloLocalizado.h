#pragma once

#include <QString>

namespace fuentes {

// The article found by the last successful lookup, shared by the source tabs and the search
// dialog so that "Agregar" adds whatever was located last, wherever it was located.
struct ArticuloLocalizado {
    int id = 0;  // zero: nothing located
    QString clave;
    QString nombre;

    bool localizado() const { return id > 0; }
    void limpiar() { *this = {}; }
};

}  // namespace fuentes
