#pragma once

#include <QString>

namespace importaciones {

// The statement that applies a chunk of price rows in one server-side execution. Row i gives
// CLAVE_i (the key in A, NULL when blank or not searchable), NOMBRE_i (the name in B, likewise),
// LISTA_i, PRECIO_i, MONEDA_i and MARGEN_i; a row whose key and name are both NULL is left
// alone, so a short chunk fills the rest with NULLs.
//
// Each row does what the statements one by one do: a key that exists wins over the name, a key
// that does not falls back to it; the article's price in the list is updated, or inserted with
// -1 so the database numbers it. The one result row, HALLADOS, holds one character per row in
// order: 'S' when the article was found and its price applied, 'N' otherwise.
QString sentenciaPrecios(int filas);

}  // namespace importaciones
