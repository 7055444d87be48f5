#pragma once

#include <QStringView>
#include <cstdint>
#include <optional>

namespace libro {

// The largest sheet a spreadsheet application saves: 1,048,576 rows, columns A to XFD.
inline constexpr uint32_t kMaxFilas = 1048576;
inline constexpr uint16_t kMaxColumnas = 16384;

struct Posicion {
    uint32_t fila;     // 1-based
    uint16_t columna;  // 1-based
};

// "A1", "ah12", "$B$3": column letters in any case, then the 1-based row. Nothing else is
// accepted, and positions beyond the largest sheet are refused.
std::optional<Posicion> leerDireccion(QStringView texto);

}  // namespace libro
