#pragma once

#include <QPoint>
#include <functional>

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
//
// A long run streams instead: given a delivery, the builder hands each sheet over as soon as
// it is full (the last one at terminar()) and keeps none, so memory stays flat however many
// labels the run has. A run of 100,000 labels held whole took 2.4 KB a label.
//
//     EscritorPdf pdf(archivo);
//     ArmadoHojas armado(inicio, [&](const Documento& hoja, int) { return pdf.agregar(hoja); });
class ArmadoHojas {
public:
    // Receives one sheet (a document of one page) and the number of labels on it; false stops
    // the run: agregar() then places nothing more and terminar() delivers nothing.
    using Entrega = std::function<bool(const Documento& hoja, int etiquetas)>;

    // `inicio` is the first free position of the first sheet, 0-based (see posicionInicio).
    explicit ArmadoHojas(int inicio = 0, Entrega entrega = {})
        : inicio_(std::max(0, inicio)), entrega_(std::move(entrega)) {}

    // False once the delivery stopped the run.
    bool agregar(const Documento& etiqueta, int copias = 1);
    // The sheets not delivered (all of them without a delivery; none with one, the last being
    // delivered now); the builder starts over on an empty first sheet.
    Documento terminar();

    int etiquetas() const { return colocadas_; }
    // Sheets handed to the delivery so far.
    int entregadas() const { return entregadas_; }
    bool detenida() const { return detenida_; }

private:
    bool entregar();

    Documento doc_;
    std::optional<Hoja> hoja_;
    int inicio_;
    Entrega entrega_;
    int posicion_ = 0;  // the next free position on the last sheet
    int colocadas_ = 0;
    int enHoja_ = 0;  // labels on the sheet being filled
    int entregadas_ = 0;
    bool detenida_ = false;
};

// The sheets a run of `etiquetas` one-page labels fills from `inicio` (see posicionInicio).
int hojasNecesarias(const Hoja& hoja, int inicio, int etiquetas);

// The 0-based position of `fila` and `columna` (counted from 1, as the user gives them) on
// `hoja`; out-of-range values are brought into the sheet.
int posicionInicio(const Hoja& hoja, int fila, int columna);

}  // namespace reporte
