#pragma once

#include <QByteArray>
#include <QString>

#include "Plantilla.h"

namespace reporte {

// Template files (*.rtm): versioned UTF-8 XML, described in docs/formato-rtm.md.
//
// Reading refuses, with an ErrorReporte naming the file and the fault (and the line when there
// is one), anything it cannot draw faithfully: malformed XML, a format version newer than this
// program's, unknown object kinds, bad numbers or names, duplicate object names, pictures that
// do not decode. Unknown attributes are ignored, so a newer minor addition does not lock out
// older programs.
Plantilla leerPlantilla(const QString& ruta);
// The file's bytes, with the same refusals as leerPlantilla for a missing or unreadable file.
QByteArray leerArchivoPlantilla(const QString& ruta);
// `nombre` is what messages call the template (usually its file name).
Plantilla leerPlantillaXml(const QByteArray& xml, const QString& nombre);

// Writes through a temporary file, so a failed save never leaves half a template behind.
void escribirPlantilla(const Plantilla& plantilla, const QString& ruta);
QByteArray plantillaXml(const Plantilla& plantilla);

}  // namespace reporte
