#pragma once

#include "Hoja.h"

#include <QByteArray>

namespace libro {

// Reads the active worksheet of an .xls file (BIFF8, Excel 97 and later, and BIFF5, Excel
// 5/95) from the bytes of its OLE2 container: numbers, texts, booleans, errors and the cached
// results of formulas, with the formats that tell dates. A file encrypted with a password is
// refused, as is an encrypted .xlsx (which also comes in an OLE2 container).
Hoja leerXls(const QByteArray& datos);

}  // namespace libro
