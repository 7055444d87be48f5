#pragma once

#include "DireccionCelda.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace libro {

enum class TipoCelda : uint8_t {
    Numero,
    Fecha,  // a number under a date or time format
    Texto,
    Booleano,  // numero is 0 or 1
    Error,     // texto holds the error's text, such as "#N/A"
    Formula,   // a formula saved without its result: present, but with no value
};

struct Celda {
    uint32_t fila;
    uint16_t columna;
    TipoCelda tipo;
    double numero;   // Numero, Fecha, Booleano
    uint32_t texto;  // Texto, Error: index into Hoja::textos
};

// The cells of one worksheet that hold something, and its texts. Readers add cells in any
// order and then call terminar(); a later cell at the same position replaces an earlier one.
// Hostile files are held to a fixed number of cells, texts and characters: some 30,000 rows of
// the article template's 34 columns, and well under 200 MB however the file is made.
class Hoja {
public:
    static constexpr size_t kMaxCeldas = 1'000'000;
    static constexpr size_t kMaxTextos = kMaxCeldas;
    static constexpr size_t kMaxCaracteres = 32'000'000;

    void agregar(const Celda& celda);
    // Adds a text and returns its index; shared-string tables go in first, in their order.
    uint32_t agregarTexto(QString texto);
    uint32_t cantidadTextos() const { return static_cast<uint32_t>(textos_.size()); }
    void terminar();

    const Celda* buscar(Posicion p) const;
    const QString& textoDe(const Celda& celda) const { return textos_[celda.texto]; }
    // Rows of the block of adjacent non-empty cells around A1 (diagonals included), as the
    // spreadsheet application's current region: at least 1, A1 itself when it stands alone.
    uint32_t filasRegionA1() const;

    bool fecha1904 = false;

private:
    std::vector<Celda> celdas_;
    std::vector<QString> textos_;
    size_t caracteres_ = 0;
    // Per column, the first row holding a cell; lets the region grow right in constant time.
    std::vector<uint32_t> primeraFila_;
};

}  // namespace libro
