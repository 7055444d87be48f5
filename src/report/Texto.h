#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include "Plantilla.h"

class QPainter;
class QPaintDevice;

namespace reporte {

// Text on a painter scaled to millimetres. A font sized straight in millimetres would be one
// or two units tall, where Qt rounds glyph advances coarsely (a 5-point line came out 12 %
// too wide); so fonts are made kAumento times larger and the painter scaled down by as much.
namespace texto {

inline constexpr double kAumento = 100;

// The font of `f` for a millimetre painter on `dispositivo`, kAumento times larger.
QFont fuente(const Fuente& f, const QPaintDevice* dispositivo);
void dibujar(QPainter& p, const QRectF& cajaMm, int banderas, const QString& t, const QFont& f);
double altoLinea(const QFont& f, const QPaintDevice* dispositivo);  // mm

}  // namespace texto

}  // namespace reporte
