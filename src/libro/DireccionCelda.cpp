/*
 * Parses an A1-style cell address into a row and column, rejecting anything malformed or beyond
 * the sheet limits.
 */
#include "DireccionCelda.h"

namespace libro {

std::optional<Posicion> leerDireccion(QStringView texto) {
    qsizetype i = 0;
    const qsizetype n = texto.size();
    // A '$' may come before the column and before the row; both are optional.
    if (i < n && texto[i] == u'$')
        ++i;
    uint32_t columna = 0;
    const qsizetype inicioLetras = i;
    for (; i < n; ++i) {
        const char16_t c = texto[i].unicode();
        int valor;
        if (c >= u'A' && c <= u'Z')
            valor = c - u'A' + 1;
        else if (c >= u'a' && c <= u'z')
            valor = c - u'a' + 1;
        else
            break;
        // The letters count in base 26 with A=1 and no zero, case-insensitive. Example: "AA" is
        // 1*26+1 = 27. The limit is checked after every letter, so a long run of letters stops
        // early.
        columna = columna * 26 + valor;
        if (columna > kMaxColumnas)
            return std::nullopt;
    }
    if (i == inicioLetras)
        return std::nullopt;
    if (i < n && texto[i] == u'$')
        ++i;
    uint32_t fila = 0;
    const qsizetype inicioNumero = i;
    for (; i < n; ++i) {
        const char16_t c = texto[i].unicode();
        // Any character after the digits, or any non-digit where the row should be, rejects the
        // whole text. Example: "B12x" is rejected.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        fila = fila * 10 + (c - u'0');
        if (fila > kMaxFilas)
            return std::nullopt;
    }
    // A missing row or row 0 is rejected, so "B" and "B0" give nothing, while "$B$12" gives row
    // 12, column 2.
    if (i == inicioNumero || fila == 0)
        return std::nullopt;
    return Posicion{fila, static_cast<uint16_t>(columna)};
}

}  // namespace libro
