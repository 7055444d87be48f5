#pragma once

#include <QRectF>
#include <QString>
#include <QVector>

#include "Documento.h"

namespace reporte {

// What a scanner makes of one bar code of a page: the object's name, where it is (mm on the
// sheet), the data it should carry and what was read (empty when nothing was). A value of its
// own: it outlives the document it was read from.
struct LecturaCodigo {
    QString objeto;
    QRectF caja;
    QString esperado;
    QString leido;
    bool correcto = false;
};

// The resolution a check renders at when the printer's is not known: a thermal label printer.
inline constexpr double kDpiVerificacion = 203;

// Draws page `pagina` at `dpi` as it would go to the device and decodes every bar code on it,
// each in its own box, with ZXing-C++. For a printer that gets its pages as bitmaps (`o` from
// opcionesImpresora) it decodes the very bitmap the printer gets, at the printer's resolution. A
// code is right when it reads back exactly its data (the check digit a symbology adds, EAN/UPC, or
// an optional one, is allowed).
QVector<LecturaCodigo> verificarCodigos(const Documento& d, int pagina, double dpi,
                                        const OpcionesDibujo& o = {});

// The codes that did not read right, one line each, for a message:
//     "dbCodigoBarras": se leyó "750100" en vez de "7501000000011"
//     "dbSerieLote": no se pudo leer ("L-2024-07")
//     "dbCodigoBarras": sin dato, no se imprime
QString describirFallas(const QVector<LecturaCodigo>& lecturas);
// One line for a window: how many codes read right, or which did not.
QString resumenVerificacion(const QVector<LecturaCodigo>& lecturas);

}  // namespace reporte
