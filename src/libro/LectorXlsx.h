#pragma once

#include "Hoja.h"

#include <QByteArray>

namespace libro {

// Reads the active worksheet of an .xlsx file: shared and inline strings, the cached results
// of formulas, the number formats that tell dates, the 1904 date system. Parts are found
// through their relationships, whose targets may be relative or absolute. Every part is read
// as a stream and capped, so a zip bomb fails instead of filling memory.
Hoja leerXlsx(const QByteArray& datos);

}  // namespace libro
