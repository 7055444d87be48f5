#pragma once

#include <QString>

#include "ArchivoConfig.h"
#include "report/Documento.h"

namespace sesion {

// How a printer's output is corrected so that it lands where the template says: the whole page
// moved, and every bar of every bar code drawn narrower by whole printer dots (for a printer that
// prints bars heavier than drawn). Without a stored value bars are drawn as wide as the template
// says: a printer with a raster driver gets the program's bitmap of its dots, which no raster
// filter widens (docs/impresion.md). Applied to printing only: preview and PDF show the template
// as it is.
struct Calibracion {
    double horizontal = 0;    // mm, to the right
    double vertical = 0;      // mm, down
    int reduccionBarras = 0;  // printer dots

    friend bool operator==(const Calibracion&, const Calibracion&) = default;
};

// The calibration of each printer by name, in the settings file's section "Calibracion":
//
//     <Calibracion>
//       <Impresora nombre="Zebra GK420t" horizontal="0.5" vertical="-0.25" reduccionBarras="1"/>
//     </Calibracion>
//
// A printer without an entry (or with values that do not read) prints as it is.
class CalibracionImpresoras {
public:
    // Keeps its own handle on the file: a preview window may print after the session ends.
    explicit CalibracionImpresoras(ArchivoConfig config) : config_(std::move(config)) {}

    Calibracion leer(const QString& impresora) const;
    void guardar(const QString& impresora, const Calibracion& c) const;

    // The drawing options that carry it out.
    static reporte::OpcionesDibujo opciones(const Calibracion& c);

    static inline const QString kSeccion = QStringLiteral("Calibracion");

private:
    ArchivoConfig config_;
};

}  // namespace sesion
