/*
 * Checks the bar codes of one page by rendering it to a grayscale image, cutting out each code's
 * box with a margin and decoding that piece with ZXing-C++ limited to the code's own symbology.
 * coincide decides whether a read matches the expected data, allowing a leading zero on UPC-A and
 * one added check digit. describirFallas and resumenVerificacion turn the resulting LecturaCodigo
 * list into text for messages and windows.
 */
#include "VerificacionCodigos.h"

#include <ZXing/ReadBarcode.h>

#include <QPainter>

#include "Salida.h"

namespace reporte {

namespace {

ZXing::BarcodeFormats formatoZxing(Simbologia s) {
    using F = ZXing::BarcodeFormat;
    switch (s) {
        case Simbologia::Code39:
        case Simbologia::Code39Extendido:
            return F::Code39;
        case Simbologia::Code128:
            return F::Code128;
        case Simbologia::Ean13:
            return F::EAN13;
        case Simbologia::Ean8:
            return F::EAN8;
        case Simbologia::UpcA:
            // A UPC-A may also be read as EAN-13; coincide trims that form back.
            return ZXing::BarcodeFormats(F::UPCA) | F::EAN13;
        case Simbologia::Intercalado2de5:
            return F::ITF;
        case Simbologia::Qr:
            return F::QRCode;
        case Simbologia::DataMatrix:
            return F::DataMatrix;
        case Simbologia::Pdf417:
            return F::PDF417;
    }
    return {};
}

bool esGtin(Simbologia s) {
    return s == Simbologia::Ean13 || s == Simbologia::Ean8 || s == Simbologia::UpcA;
}

// A UPC-A comes back from some readers as the EAN-13 with a leading zero.
bool coincide(const AjustesBarras& a, const QString& datos, QString leido) {
    // Worked: expected "012345678905", read "0012345678905" (13 characters) loses its first zero
    // and then matches.
    if (a.simbologia == Simbologia::UpcA && leido.size() == 13 && leido.startsWith('0'))
        leido.remove(0, 1);
    if (leido == datos)
        return true;
    const bool digitoAgregado = esGtin(a.simbologia) || a.digitoControl;
    // Otherwise one extra trailing character is allowed only when a check digit is added: data
    // "123456" read as "1234565" passes, while "12345" never does.
    return digitoAgregado && leido.size() == datos.size() + 1 && leido.startsWith(datos);
}

}  // namespace

QVector<LecturaCodigo> verificarCodigos(const Documento& d, int pagina, double dpi,
                                        const OpcionesDibujo& o) {
    QVector<LecturaCodigo> r;
    // A page outside the document gives an empty list, not an error.
    if (pagina < 0 || pagina >= d.cantidadPaginas())
        return r;
    // A printer that gets its bitmap prints exactly that bitmap: the check reads the same one.
    const bool mapaDeBits = o.mapaDeBits && o.resolucion > 0;
    if (mapaDeBits)
        dpi = o.resolucion;
    const QImage imagen =
        (mapaDeBits ? paginaImpresa(d, pagina, o) : imagenPagina(d, pagina, dpi, o))
            .convertToFormat(QImage::Format_Grayscale8);
    // Pixels per millimetre: 203 dpi gives about 7.99.
    const double px = dpi / 25.4;
    for (const Elemento& e : d.paginas[pagina].elementos) {
        if (!esCodigo(e.objeto->tipo))
            continue;
        LecturaCodigo l;
        l.objeto = e.objeto->nombre;
        l.caja = e.caja;
        l.esperado = e.texto;
        if (!e.simbolo) {  // a code that must print has no data: nothing to read
            r.append(std::move(l));
            continue;
        }
        // The box and a quiet margin around it, within the page.
        const QRect area = QRectF(e.caja.adjusted(-2, -2, 2, 2).topLeft() * px,
                                  e.caja.adjusted(-2, -2, 2, 2).bottomRight() * px)
                               .toAlignedRect()
                               .intersected(imagen.rect());
        if (!area.isEmpty()) {
            const QImage recorte = imagen.copy(area);
            ZXing::DecodeHints pistas;
            pistas.setFormats(formatoZxing(e.objeto->barras.simbologia));
            pistas.setTryRotate(false);
            pistas.setTryDownscale(false);
            pistas.setTryCode39ExtendedMode(e.objeto->barras.simbologia ==
                                            Simbologia::Code39Extendido);
            // The row stride is passed because Grayscale8 rows are padded to a multiple of four
            // bytes.
            const ZXing::ImageView vista(recorte.constBits(), recorte.width(), recorte.height(),
                                         ZXing::ImageFormat::Lum, int(recorte.bytesPerLine()));
            const ZXing::Results leidos = ZXing::ReadBarcodes(vista, pistas);
            for (const ZXing::Result& res : leidos) {
                const QString texto = QString::fromStdWString(res.text());
                // The first text read is kept until a matching one comes along; once a match is
                // held, only another match replaces it.
                if (l.leido.isEmpty() || coincide(e.objeto->barras, l.esperado, texto))
                    l.leido = texto;
            }
        }
        // Recomputed at the end, so a kept read that does not match marks the code wrong.
        l.correcto = !l.leido.isEmpty() && coincide(e.objeto->barras, l.esperado, l.leido);
        r.append(std::move(l));
    }
    return r;
}

QString describirFallas(const QVector<LecturaCodigo>& lecturas) {
    QStringList lineas;
    for (const LecturaCodigo& l : lecturas) {
        if (l.correcto)
            continue;
        // The message is picked in this order: no expected data, nothing read, then a wrong read.
        if (l.esperado.isEmpty())
            lineas.append(QStringLiteral("\"%1\": sin dato, no se imprime").arg(l.objeto));
        else if (l.leido.isEmpty())
            lineas.append(
                QStringLiteral("\"%1\": no se pudo leer (\"%2\")").arg(l.objeto, l.esperado));
        else
            lineas.append(QStringLiteral("\"%1\": se leyó \"%2\" en vez de \"%3\"")
                              .arg(l.objeto, l.leido, l.esperado));
    }
    return lineas.join(QLatin1Char('\n'));
}

QString resumenVerificacion(const QVector<LecturaCodigo>& lecturas) {
    if (lecturas.isEmpty())
        return QStringLiteral("No hay códigos de barras en esta página.");
    const QString fallas = describirFallas(lecturas);
    if (fallas.isEmpty())
        return QStringLiteral("Se leen todos los códigos (%1).").arg(lecturas.size());
    // Several failures are joined into one line with semicolons.
    return QStringLiteral("No se leen bien: ") +
           QString(fallas).replace('\n', QStringLiteral("; "));
}

}  // namespace reporte
