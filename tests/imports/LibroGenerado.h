#pragma once

#include <QString>
#include <variant>
#include <vector>

// Writes .xlsx workbooks with libxlsxwriter, cell by cell, for the reader's tests and
// benchmark.
struct Formula {
    const char* formula;
    double resultado;  // the cached result, as a spreadsheet application saves it
};
struct Fecha {
    double serie;  // shown under a date format
};
using Valor = std::variant<double, const char*, QString, Formula, Fecha, bool>;

struct CeldaGenerada {
    int fila;     // 0-based, as libxlsxwriter counts
    int columna;  // 0-based
    Valor valor;
};

struct HojaGenerada {
    std::vector<CeldaGenerada> celdas;
};

struct OpcionesLibro {
    int hojaActiva = 0;
    // libxlsxwriter's low-memory mode, which writes texts inline instead of shared.
    bool enLinea = false;
};

// Throws std::runtime_error when libxlsxwriter fails.
void escribirLibro(const QString& ruta, const std::vector<HojaGenerada>& hojas,
                   const OpcionesLibro& opciones = {});
