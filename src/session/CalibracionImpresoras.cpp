/*
 * Reads and writes each printer's calibration as the named Impresora entry in the settings file's
 * Calibracion section, and turns a calibration into drawing options.
 */
#include "CalibracionImpresoras.h"

#include "ArchivoConfig.h"

namespace sesion {

namespace {

const QString kElemento = QStringLiteral("Impresora");
const QString kHorizontal = QStringLiteral("horizontal");
const QString kVertical = QStringLiteral("vertical");
const QString kReduccion = QStringLiteral("reduccionBarras");

}  // namespace

Calibracion CalibracionImpresoras::leer(const QString& impresora) const {
    Calibracion c;
    // Unknown keys are ignored, and each value that fails to convert becomes 0.
    for (const auto& [clave, valor] : config_.leerEntrada(kSeccion, kElemento, impresora)) {
        bool ok = false;
        if (clave == kHorizontal) {
            const double v = valor.toDouble(&ok);
            c.horizontal = ok ? v : 0;
        } else if (clave == kVertical) {
            const double v = valor.toDouble(&ok);
            c.vertical = ok ? v : 0;
        } else if (clave == kReduccion) {
            const int v = valor.toInt(&ok);
            // A stored "-2" or "x" gives 0, so the bar reduction is never negative.
            c.reduccionBarras = ok && v > 0 ? v : 0;
        }
    }
    return c;
}

void CalibracionImpresoras::guardar(const QString& impresora, const Calibracion& c) const {
    config_.escribirEntrada(kSeccion, kElemento, impresora,
                            {{kHorizontal, QString::number(c.horizontal, 'g', 6)},
                             {kVertical, QString::number(c.vertical, 'g', 6)},
                             {kReduccion, QString::number(c.reduccionBarras)}});
}

reporte::OpcionesDibujo CalibracionImpresoras::opciones(const Calibracion& c) {
    reporte::OpcionesDibujo o;
    o.desplazamiento = QPointF(c.horizontal, c.vertical);
    o.reduccionBarrasPuntos = c.reduccionBarras;
    return o;
}

}  // namespace sesion
