#pragma once

#include <QPoint>

#include "Documento.h"

namespace reporte {

// Puts prepared labels on sheets: the pages of each label go to the next free positions of the
// sheet its template describes, across then down, a new sheet when one is full. Copies of a
// label take consecutive positions. A template without a sheet gets one label per page, as
// before.
//
//     ArmadoHojas armado(inicio);                  // first free position of a part-used sheet
//     for (fila : lista) armado.agregar(reporte.preparar(), fila.copias);
//     Documento hojas = armado.terminar();         // print, preview or PDF it as any document
class ArmadoHojas {
public:
    // `inicio` is the first free position of the first sheet, 0-based (see posicionInicio).
    explicit ArmadoHojas(int inicio = 0) : inicio_(std::max(0, inicio)) {}

    void agregar(const Documento& etiqueta, int copias = 1);
    // The sheets so far; the builder starts over on an empty first sheet.
    Documento terminar();

    int etiquetas() const { return colocadas_; }

private:
    Documento doc_;
    std::optional<Hoja> hoja_;
    int inicio_;
    int posicion_ = 0;  // the next free position on the last sheet
    int colocadas_ = 0;
};

// The 0-based position of `fila` and `columna` (counted from 1, as the user gives them) on
// `hoja`; out-of-range values are brought into the sheet.
int posicionInicio(const Hoja& hoja, int fila, int columna);

}  // namespace reporte
