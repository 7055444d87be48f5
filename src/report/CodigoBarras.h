#pragma once

#include <QColor>
#include <QFont>
#include <QPair>
#include <QRectF>
#include <QString>
#include <QVector>
#include <memory>
#include <stdexcept>

#include "Plantilla.h"

class QPainter;

namespace reporte {

// An encoded symbol, in modules (narrow bar widths), ready to be drawn at any size. Built once
// per distinct value from Zint's vector output; two-width symbologies already carry the
// template's wide-to-narrow ratio.
struct Simbolo {
    bool dosDimensiones = false;
    double ancho = 0;  // modules, quiet zones excluded
    double alto = 0;   // modules (two-dimensional symbols)
    // Dark areas. For one-dimensional symbols only x and width count: bars fill the height.
    QVector<QRectF> barras;
    struct Texto {
        double x = 0;              // modules
        Qt::Alignment alineacion;  // about x: AlignLeft, AlignHCenter or AlignRight
        QString texto;
    };
    QVector<Texto> textos;  // the human-readable line, when asked for
};

// Data the symbology cannot encode. what() is Zint's own explanation.
class ErrorCodificacion : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Encodes `datos` (not empty) with `ajustes`; throws ErrorCodificacion when it cannot be.
std::shared_ptr<const Simbolo> codificar(const AjustesBarras& ajustes, const QString& datos);

// The symbology's name as people know it ("Code 39", "EAN-13").
QString nombreSimbologia(Simbologia s);

struct EstiloCodigo {
    AjustesBarras ajustes;
    AlineacionH alineacionH = AlineacionH::Centro;
    AlineacionV alineacionV = AlineacionV::Centro;
    QColor color = Qt::black;
    QFont fuente;  // the human-readable line's, from texto::fuente
    // The output's dot, in device units (1 on an image at the output's resolution; a
    // printer's device units per printer dot): modules are whole dots and every edge lies on
    // the dot grid, so narrow and wide elements keep their ratio once the output rasterises.
    // 0 draws the symbol at its exact size (PDF).
    double punto = 0;
    // Taken off every bar (mm), for printers whose dots spread.
    double reduccionBarras = 0;
};

// Draws the symbol in `caja` (mm, the painter scaled to mm). Data wider than the box at the
// set module width is drawn narrower to fit, never clipped. On a dot grid the module is the
// template's rounded to whole dots, or the widest whole number of dots that fits the box; a
// symbol that does not fit at one dot per module is drawn at its exact fitted size (no
// printer makes it: the scan check says so).
void dibujarSimbolo(QPainter& p, const Simbolo& s, const QRectF& caja, const EstiloCodigo& estilo);

// The narrowest module (mm) the symbology's users expect scanners to read. Fitting a symbol to
// a printer's dots never rounds a template's module below it; only a box too narrow for the
// data does (the scan check then says whether it still reads).
double anchoMinimoModulo(Simbologia s);

// The symbol's dark elements as runs of whole dots at `puntosModulo` dots per module: the
// left edge and width of each bar, and the symbol's total width (quiet zones excluded). Each
// bar and each space is rounded on its own, so every wide element of a two-width symbology
// comes out the same.
struct BarrasEnPuntos {
    QVector<QPair<int, int>> barras;  // left, width
    int ancho = 0;
};
BarrasEnPuntos barrasEnPuntos(const Simbolo& s, int puntosModulo);

}  // namespace reporte
