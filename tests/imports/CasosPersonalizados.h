#pragma once

#include "LibroGenerado.h"

#include <QString>
#include <utility>
#include <vector>

// Workbooks of custom labels (A text key, B bar code, C description) for the "Personalizar"
// import's tests and benchmark, written by escribir_libros.

struct FilaPersonalizada {
    QString claveTexto;
    QString claveBarras;
    QString descripcion;
};

// Empty texts are left as blank cells.
inline HojaGenerada hojaPersonalizada(const std::vector<FilaPersonalizada>& filas) {
    HojaGenerada hoja;
    for (int f = 0; f < static_cast<int>(filas.size()); ++f) {
        const QString textos[] = {filas[f].claveTexto, filas[f].claveBarras, filas[f].descripcion};
        for (int c = 0; c < 3; ++c)
            if (!textos[c].isEmpty())
                hoja.celdas.push_back({f, c, textos[c]});
    }
    return hoja;
}

// name -> rows
inline std::vector<std::pair<QString, HojaGenerada>> librosPersonalizados() {
    std::vector<FilaPersonalizada> largo;
    for (int i = 1; i <= 40; ++i)
        largo.push_back({QStringLiteral("K%1").arg(i), QStringLiteral("B%1").arg(i),
                         QStringLiteral("Fila %1").arg(i)});
    return {
        {QStringLiteral("titulos.xlsx"),
         hojaPersonalizada({{"Clave Texto", "Clave Barras", "Descripcion"},
                            {"T1", "750001", "Tornillo"},
                            {"", "750002", "Solo barras"},
                            {"", "", "Sin claves"},
                            {"T1", "750001", "Tornillo "},
                            {"T6", "", "Sólo texto"},
                            {"T7", "750007", ""},
                            {"T8", "750008", "Después del fin"}})},
        {QStringLiteral("sin-descripcion.xlsx"), hojaPersonalizada({{"X1", "Y1", ""}})},
        {QStringLiteral("largo.xlsx"), hojaPersonalizada(largo)},
        // Cells the list cannot hold: a key of 21 characters in row 3, a euro sign in row 2.
        {QStringLiteral("clave-larga.xlsx"),
         hojaPersonalizada({{"T1", "750001", "Uno"},
                            {"T2", "750002", "Dos"},
                            {"T3-456789012345678901", "750003", "Tres"}})},
        {QStringLiteral("caracter.xlsx"),
         hojaPersonalizada({{"T1", "750001", "Uno"}, {"T2", "750002", "Dos €"}})},
    };
}

// The benchmark's workbook: `filas` distinct labels.
inline HojaGenerada personalizadasGrande(int filas) {
    std::vector<FilaPersonalizada> todas;
    todas.reserve(static_cast<size_t>(filas));
    for (int f = 1; f <= filas; ++f)
        todas.push_back({QStringLiteral("T%1").arg(f),
                         QStringLiteral("750%1").arg(f, 9, 10, QLatin1Char('0')),
                         QStringLiteral("Etiqueta personalizada %1").arg(f)});
    return hojaPersonalizada(todas);
}
