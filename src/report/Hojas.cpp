#include "Hojas.h"

#include <algorithm>

namespace reporte {

void ArmadoHojas::agregar(const Documento& etiqueta, int copias) {
    if (!etiqueta.recursos || copias <= 0 || etiqueta.paginas.isEmpty())
        return;
    const Plantilla& p = etiqueta.plantilla();
    if (!doc_.recursos) {
        doc_.recursos = etiqueta.recursos;
        // Without a sheet each label is a sheet of its own, one position wide.
        Hoja h;
        h.ancho = p.pagina.ancho;
        h.alto = p.pagina.alto;
        hoja_ = p.pagina.hoja.value_or(h);
        doc_.tamanoHoja = QSizeF(hoja_->ancho, hoja_->alto);
        posicion_ = std::min(inicio_, hoja_->etiquetas() - 1);
    } else if (etiqueta.recursos != doc_.recursos) {
        // The template was read again during the run: its objects are new ones.
        doc_.otrosRecursos.push_back(etiqueta.recursos);
    }
    for (int c = 0; c < copias; ++c) {
        for (const PaginaDocumento& pagina : etiqueta.paginas) {
            if (doc_.paginas.isEmpty() || posicion_ >= hoja_->etiquetas()) {
                if (!doc_.paginas.isEmpty())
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
        }
    }
}

Documento ArmadoHojas::terminar() {
    Documento d = std::move(doc_);
    doc_ = Documento{};
    hoja_.reset();
    posicion_ = 0;
    colocadas_ = 0;
    return d;
}

int posicionInicio(const Hoja& hoja, int fila, int columna) {
    fila = std::clamp(fila, 1, hoja.filas);
    columna = std::clamp(columna, 1, hoja.columnas);
    return (fila - 1) * hoja.columnas + (columna - 1);
}

}  // namespace reporte
