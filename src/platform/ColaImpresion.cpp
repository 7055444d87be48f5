#include "ColaImpresion.h"

#ifdef ETIQUETADO_CUPS
#include <cups/cups.h>
#endif

namespace plataforma {

#ifdef ETIQUETADO_CUPS

QString antesDeEnviar(const QString& impresora) {
    const QByteArray nombre = impresora.toUtf8();
    // A fresh request also leaves the print system's last status at "ok", so that what
    // despuesDeEnviar reads is the submission's own.
    cups_dest_t* destino = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nombre.constData(), nullptr);
    if (!destino)
        return {};  // not a CUPS queue of this server: Qt reports what it can
    const char* acepta =
        cupsGetOption("printer-is-accepting-jobs", destino->num_options, destino->options);
    const bool rechaza = acepta && QByteArray(acepta) == "false";
    cupsFreeDests(1, destino);
    if (rechaza)
        return QStringLiteral("la cola de impresión no acepta trabajos");
    return {};
}

QString despuesDeEnviar(const QString&) {
    if (cupsLastError() < IPP_STATUS_ERROR_BAD_REQUEST)
        return {};
    return QString::fromUtf8(cupsLastErrorString());
}

#else

QString antesDeEnviar(const QString&) {
    return {};
}

QString despuesDeEnviar(const QString&) {
    return {};
}

#endif

}  // namespace plataforma
