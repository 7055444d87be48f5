#pragma once

#include <QColor>
#include <QFont>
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
    // Whole device pixels per module and no antialiasing: what raster output (preview,
    // 203-dpi printers) needs for bars to scan.
    bool ajustarPixeles = false;
    // Taken off every bar (mm), for printers whose dots spread.
    double reduccionBarras = 0;
};

// Draws the symbol in `caja` (mm, the painter scaled to mm). Data wider than the box at the
// set module width is drawn narrower to fit, never clipped.
void dibujarSimbolo(QPainter& p, const Simbolo& s, const QRectF& caja, const EstiloCodigo& estilo);

}  // namespace reporte
