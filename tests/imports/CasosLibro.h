#pragma once

#include "LibroGenerado.h"

#include <utility>
#include <vector>

// The workbooks that escribir_libros writes and the tests read back, with what each must give.
// libxlsxwriter and QuaZip both carry minizip under the same symbol names, so the writer runs
// in a process of its own.

struct CasoNumero {
    Valor valor;
    const char* espana;
    const char* eeuu;
};

inline const std::vector<CasoNumero>& casosNumero() {
    static const std::vector<CasoNumero> casos = {
        {1.0, "1", "1"},
        {-1234.5, "-1234,5", "-1234.5"},
        {Formula{"=0.1+0.2", 0.1 + 0.2}, "0,3", "0.3"},
        {-0.0, "0", "0"},
        {1e20, "1E+20", "1E+20"},
        {1e15, "1E+15", "1E+15"},
        {999999999999999.0, "999999999999999", "999999999999999"},
        {123456789012345678.0, "1,23456789012346E+17", "1.23456789012346E+17"},
        {1.0 / 3, "0,333333333333333", "0.333333333333333"},
        {0.00001, "0,00001", "0.00001"},
        {1.5e-7, "1,5E-07", "1.5E-07"},
        {true, "VERDADERO", "VERDADERO"},
        {Fecha{45651.5}, "25/12/2024 12:00:00", "12/25/2024 12:00:00"},
        {Fecha{0.75}, "18:00:00", "18:00:00"},
        {Fecha{1}, "1/1/1900", "1/1/1900"},
        {Fecha{61}, "1/3/1900", "3/1/1900"},
    };
    return casos;
}

struct CasoRegion {
    const char* caso;
    std::vector<std::pair<int, int>> celdas;  // 0-based row, column
    int filas;
};

inline const std::vector<CasoRegion>& casosRegion() {
    static const std::vector<CasoRegion> casos = {
        {"hoja vacía", {}, 1},
        {"solo A1", {{0, 0}}, 1},
        {"A1 vacía, B2 en diagonal", {{1, 1}}, 2},
        {"A1 vacía, A3 suelta", {{2, 0}}, 1},
        {"columna con fila vacía", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {6, 0}}, 5},
        {"escalera diagonal", {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 4},
        {"bloque con hueco", {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 1}, {2, 2}}, 3},
        {"crece a la derecha y luego abajo", {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}, 3},
        {"C3 no toca A1:A2", {{0, 0}, {1, 0}, {2, 2}}, 2},
        {"B3 toca A1:A2 en diagonal", {{0, 0}, {1, 0}, {2, 1}}, 3},
        {"valor lejos a la derecha", {{0, 0}, {1, 0}, {5, 10}}, 2},
    };
    return casos;
}

// Three sheets, the second one active; sheet h has h rows in column A.
inline QString textoHojaActiva(int hoja, int fila) {
    return QStringLiteral("hoja %1 fila %2 ñ").arg(hoja).arg(fila);
}

// The benchmark's workbook: 10,000 rows of 34 columns, texts, numbers and dates mixed.
inline constexpr int kFilasGrande = 10000;
inline constexpr int kColumnasGrande = 34;
