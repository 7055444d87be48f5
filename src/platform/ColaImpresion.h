#pragma once

#include <QString>

namespace plataforma {

// What the print system says of a job Qt hands it. Qt submits the job inside QPainter::end()
// and drops the print system's answer, so a queue that refuses jobs would look like a job
// printed. Around each job: `antesDeEnviar` before the painter begins, `despuesDeEnviar` once
// it has ended. Each returns the print system's reason in the user's words, empty when all is
// well (and always empty on Windows, where the program goes by what Qt reports of the
// spooler).
QString antesDeEnviar(const QString& impresora);
QString despuesDeEnviar(const QString& impresora);

// What the print system says a printer makes of a page: its resolution in dots per inch (the
// user's default for the queue, else its driver's; 0 when it does not say) and whether its
// driver turns pages into a raster of the printer's dots itself (CUPS raster drivers: label
// printers, driverless printers). On Windows the driver draws what it is given, at the
// resolution it reports.
struct SalidaImpresora {
    double resolucion = 0;
    bool raster = false;
};
SalidaImpresora salidaImpresora(const QString& impresora);

}  // namespace plataforma
