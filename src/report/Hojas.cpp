/*
 * Places the pages of prepared labels onto sheets, shifting each page's elements by the origin of
 * a sheet position and starting a new page when a sheet is full. The first label fixes the sheet
 * for the whole run. With a delivery, each full sheet is handed over and cleared from the
 * document, so doc_ holds only the sheet being filled. terminar() flushes the partial sheet and
 * resets every counter for a new run.
 */
#include "Hojas.h"

#include <algorithm>

namespace reporte {

bool ArmadoHojas::agregar(const Documento& etiqueta, int copias) {
    if (detenida_)
        return false;
    if (!etiqueta.recursos || copias <= 0 || etiqueta.paginas.isEmpty())
        return true;
    const Plantilla& p = etiqueta.plantilla();
    if (!doc_.recursos) {
        doc_.recursos = etiqueta.recursos;
        // Without a sheet each label is a sheet of its own, one position wide.
        Hoja h;
        h.ancho = p.pagina.ancho;
        h.alto = p.pagina.alto;
        hoja_ = p.pagina.hoja.value_or(h);
        doc_.tamanoHoja = QSizeF(hoja_->ancho, hoja_->alto);
        // A start past the sheet is clamped to its last position: inicio 20 on a 12-position sheet
        // starts at 11.
        posicion_ = std::min(inicio_, hoja_->etiquetas() - 1);
    } else if (etiqueta.recursos != doc_.recursos &&
               std::find(doc_.otrosRecursos.begin(), doc_.otrosRecursos.end(), etiqueta.recursos) ==
                   doc_.otrosRecursos.end()) {
        // The template was read again during the run: its objects are new ones.
        doc_.otrosRecursos.push_back(etiqueta.recursos);
    }
    for (int c = 0; c < copias; ++c) {
        for (const PaginaDocumento& pagina : etiqueta.paginas) {
            if (doc_.paginas.isEmpty() || posicion_ >= hoja_->etiquetas()) {
                // Only the very first sheet of a run keeps the start position. Once anything was
                // placed, new sheets start at 0, even if delivery already cleared the pages.
                if (!doc_.paginas.isEmpty() || colocadas_ > 0)
                    posicion_ = 0;
                doc_.paginas.append(PaginaDocumento{});
            }
            const QPointF origen = hoja_->origen(posicion_++);
            QVector<Elemento>& destino = doc_.paginas.last().elementos;
            for (Elemento e : pagina.elementos) {
                e.caja.translate(origen);
                destino.append(std::move(e));
            }
            ++colocadas_;
            ++enHoja_;
            // A full sheet goes out right after its last label rather than when the next one
            // arrives.
            if (posicion_ >= hoja_->etiquetas() && !entregar())
                return false;
        }
    }
    return true;
}

// The sheet being filled, to the delivery; without one it stays in the document.
bool ArmadoHojas::entregar() {
    if (!entrega_) {
        enHoja_ = 0;
        return true;
    }
    const int etiquetas = enHoja_;
    enHoja_ = 0;
    ++entregadas_;
    const bool seguir = entrega_(doc_, etiquetas);
    // Pages are cleared even when the run stops, so terminar() never returns a delivered sheet.
    doc_.paginas.clear();
    detenida_ = !seguir;
    return seguir;
}

Documento ArmadoHojas::terminar() {
    // A stopped run delivers nothing more; otherwise the partial sheet is delivered here, once.
    if (!detenida_ && enHoja_ > 0)
        entregar();
    Documento d = std::move(doc_);
    doc_ = Documento{};
    hoja_.reset();
    posicion_ = 0;
    colocadas_ = 0;
    enHoja_ = 0;
    entregadas_ = 0;
    detenida_ = false;
    return d;
}

int hojasNecesarias(const Hoja& hoja, int inicio, int etiquetas) {
    if (etiquetas <= 0)
        return 0;
    // The minimum of 1 avoids division by zero. With 12 per sheet, inicio 10 and 5 labels:
    // (10+5+11)/12 = 2 sheets.
    const int porHoja = std::max(1, hoja.etiquetas());
    const int primera = std::clamp(inicio, 0, porHoja - 1);
    return (primera + etiquetas + porHoja - 1) / porHoja;
}

int posicionInicio(const Hoja& hoja, int fila, int columna) {
    fila = std::clamp(fila, 1, hoja.filas);
    columna = std::clamp(columna, 1, hoja.columnas);
    // Row 2, column 3 on a 3-column sheet gives 1*3+2 = 5.
    return (fila - 1) * hoja.columnas + (columna - 1);
}

}  // namespace reporte
