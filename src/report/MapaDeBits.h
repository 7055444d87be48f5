#pragma once

#include <QImage>

namespace reporte {

// A page drawn in colour (Format_RGB32) as one bit per dot, white 0 and black 1: exactly what
// Qt's error diffusion (Qt::DiffuseDither to Format_Mono) makes of it, at a fraction of its
// cost. A label is black and white but for its pictures, and the diffusion leaves black and
// white dots as they are (the error it carries into them never tips them over), so it runs only
// over the part of the page that holds greys and a margin around them, and every other dot is
// taken as it is. A 203-dpi label with its logo: a quarter of the time.
QImage aMapaDeBits(const QImage& pagina);

}  // namespace reporte
