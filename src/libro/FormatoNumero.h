#pragma once

#include <QStringView>

namespace libro {

// Whether cells under a number format hold dates or times. A format the file defines is judged
// by its code; a built-in one (no code) by its id.
bool esFormatoFecha(int id, QStringView codigo);
bool esFormatoFecha(int id);

}  // namespace libro
