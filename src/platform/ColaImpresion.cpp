#include "ColaImpresion.h"

#ifdef ETIQUETADO_CUPS
#include <cups/cups.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#else
#include <QPrinter>
#include <QPrinterInfo>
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

namespace {

// "203dpi", "300x300dpi": the horizontal figure.
double puntosPorPulgada(const QByteArray& valor) {
    static const QRegularExpression re(QStringLiteral("^\\s*\"?(\\d+)(x\\d+)?dpi"));
    const auto m = re.match(QString::fromLatin1(valor));
    return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

}  // namespace

SalidaImpresora salidaImpresora(const QString& impresora) {
    SalidaImpresora r;
    const QByteArray nombre = impresora.toUtf8();
    // The queue's driver description, as the server holds it (with the defaults lpadmin set).
    QTemporaryFile ppd;
    if (!ppd.open())
        return r;
    const QByteArray recurso = "/printers/" + nombre + ".ppd";
    const http_status_t st = cupsGetFd(CUPS_HTTP_DEFAULT, recurso.constData(), ppd.handle());
    if (st != HTTP_STATUS_OK || !ppd.seek(0))
        return r;
    while (!ppd.atEnd()) {
        const QByteArray linea = ppd.readLine();
        if (linea.startsWith("*DefaultResolution:"))
            r.resolucion = puntosPorPulgada(linea.mid(19));
        else if ((linea.startsWith("*cupsFilter:") || linea.startsWith("*cupsFilter2:")) &&
                 (linea.contains("application/vnd.cups-raster") ||
                  linea.contains("image/pwg-raster") || linea.contains("image/urf")))
            r.raster = true;
    }
    // A resolution the user set for the queue (lpoptions) is what jobs get.
    if (cups_dest_t* destino = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nombre.constData(), nullptr)) {
        if (const char* v = cupsGetOption("Resolution", destino->num_options, destino->options))
            if (const double dpi = puntosPorPulgada(v); dpi > 0)
                r.resolucion = dpi;
        cupsFreeDests(1, destino);
    }
    return r;
}

#else

// The driver draws what it is given at the resolution Qt reports for it.
SalidaImpresora salidaImpresora(const QString& impresora) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(impresora);
    if (info.isNull())
        return {};
    const QPrinter p(info, QPrinter::HighResolution);
    return {double(p.resolution()), false};
}

QString antesDeEnviar(const QString&) {
    return {};
}

QString despuesDeEnviar(const QString&) {
    return {};
}

#endif

}  // namespace plataforma
