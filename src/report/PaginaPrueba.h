#pragma once

#include <QSizeF>

#include "Plantilla.h"

namespace reporte {

// The page a printer is calibrated against: a frame 2 mm inside the sheet's edges with
// millimetre rulers along its top and left sides (a tick every mm, longer every 5 and 10),
// crossing marks at the sheet's centre and a Code 39 bar code of narrow bars that a spreading
// printer stops reading. Measured on paper, the frame tells the offsets and the bar code the
// bar-width reduction.
Plantilla plantillaDePrueba(const QSizeF& tamano);

inline const QString kDatosPrueba = QStringLiteral("CALIBRAR");

}  // namespace reporte
