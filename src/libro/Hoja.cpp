#include "Hoja.h"

#include "FallaLibro.h"

#include <algorithm>
#include <limits>

namespace libro {

namespace {

bool antes(const Celda& a, const Celda& b) {
    return a.fila != b.fila ? a.fila < b.fila : a.columna < b.columna;
}

}  // namespace

void Hoja::agregar(const Celda& celda) {
    if (celdas_.size() >= kMaxCeldas)
        throw FallaLibro(FallaLibro::Tipo::Grande,
                         QStringLiteral("más de %L1 celdas").arg(kMaxCeldas));
    celdas_.push_back(celda);
}

uint32_t Hoja::agregarTexto(QString texto) {
    caracteres_ += static_cast<size_t>(texto.size());
    if (caracteres_ > kMaxCaracteres)
        throw FallaLibro(FallaLibro::Tipo::Grande,
                         QStringLiteral("más de %L1 caracteres de texto").arg(kMaxCaracteres));
    if (textos_.size() >= kMaxTextos)
        throw FallaLibro(FallaLibro::Tipo::Grande,
                         QStringLiteral("más de %L1 textos").arg(kMaxTextos));
    textos_.push_back(std::move(texto));
    return static_cast<uint32_t>(textos_.size() - 1);
}

void Hoja::terminar() {
    // Stable, so that of two cells at one position the later one stays last and wins.
    std::stable_sort(celdas_.begin(), celdas_.end(), antes);
    auto fin = std::unique(celdas_.rbegin(), celdas_.rend(), [](const Celda& a, const Celda& b) {
        return a.fila == b.fila && a.columna == b.columna;
    });
    celdas_.erase(celdas_.begin(), fin.base());
    primeraFila_.assign(kMaxColumnas + 2, std::numeric_limits<uint32_t>::max());
    for (const Celda& c : celdas_)
        primeraFila_[c.columna] = std::min(primeraFila_[c.columna], c.fila);
}

const Celda* Hoja::buscar(Posicion p) const {
    const Celda clave{p.fila, p.columna, TipoCelda::Numero, 0, 0};
    auto it = std::lower_bound(celdas_.begin(), celdas_.end(), clave, antes);
    if (it == celdas_.end() || it->fila != p.fila || it->columna != p.columna)
        return nullptr;
    return &*it;
}

uint32_t Hoja::filasRegionA1() const {
    if (primeraFila_.empty())
        return 1;
    uint32_t ultimaFila = 1;
    uint32_t ultimaColumna = 1;
    for (bool crecio = true; crecio;) {
        crecio = false;
        // Down: the next row has a cell in the block's columns or the one to their right.
        while (ultimaFila < kMaxFilas) {
            const Celda clave{ultimaFila + 1, 0, TipoCelda::Numero, 0, 0};
            auto it = std::lower_bound(celdas_.begin(), celdas_.end(), clave, antes);
            if (it == celdas_.end() || it->fila != ultimaFila + 1 ||
                it->columna > ultimaColumna + 1)
                break;
            ++ultimaFila;
            crecio = true;
        }
        // Right: the next column has a cell in the block's rows or the one below them.
        while (ultimaColumna < kMaxColumnas && primeraFila_[ultimaColumna + 1] <= ultimaFila + 1) {
            ++ultimaColumna;
            crecio = true;
        }
    }
    return ultimaFila;
}

}  // namespace libro
