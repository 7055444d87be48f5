/*
 * Draws one reference label with QPainter and Zint, placing every element by millimetre offsets
 * converted to device pixels at the painter's logical resolution. The constructor decodes the logo
 * from the template's image objects once. dibujar draws, in order, the logo, the name, the key as
 * Code 39, the text key, the serial or lot caption, an optional second Code 39 and the price. The
 * code39 helper encodes each symbol afresh and fills each Zint vector rectangle as a full-height
 * bar. logoEscalado_ carries a scaled copy of the logo between calls for raster devices.
 */
#include "EtiquetaReferencia.h"

#include <zint.h>

#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <memory>

#include "report/ArchivoPlantilla.h"
#include "report/Documento.h"

namespace banco {

namespace {

// Upper bound on the module width; code39 uses it unless the box is too narrow for the symbol.
constexpr double kModulo = 0.254;  // mm

// Only images and pixmaps count as raster; printers, PDF and other devices take the exact,
// unrounded path.
bool esRaster(const QPaintDevice* d) {
    return d->devType() == QInternal::Image || d->devType() == QInternal::Pixmap;
}

QFont fuente(const QString& familia, double puntos, bool negrita = false) {
    QFont f(familia);
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

// A Code 39 symbol in the box (mm), centred or from its left, narrowed when it does not fit.
void code39(QPainter& p, double pxMm, const QString& datos, const QRectF& cajaMm, bool centrado) {
    // The deleter frees the symbol on every return, including the early one after a failed encode.
    const std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> s(ZBarcode_Create(),
                                                                 ZBarcode_Delete);
    s->symbology = BARCODE_CODE39;
    s->scale = 0.5f;  // one vector unit per module
    s->show_hrt = 0;
    s->output_options |= BARCODE_NO_QUIET_ZONES;
    const QByteArray bytes = datos.toLatin1();
    // Results at or above ZINT_ERROR draw nothing; lower return codes still draw.
    if (ZBarcode_Encode_and_Buffer_Vector(s.get(),
                                          reinterpret_cast<const unsigned char*>(bytes.constData()),
                                          int(bytes.size()), 0) >= ZINT_ERROR)
        return;
    // The module is the smaller of kModulo and the box width divided by the symbol's modules, then
    // turned into pixels: a 49.477 mm box and 200 modules give 0.247 mm, narrower than 0.254; with
    // 100 modules it stays 0.254.
    const double modulo = std::min(kModulo, cajaMm.width() / s->vector->width) * pxMm;
    const double ancho = s->vector->width * modulo;
    const double x0 = cajaMm.left() * pxMm + (centrado ? (cajaMm.width() * pxMm - ancho) / 2 : 0);
    const double y0 = cajaMm.top() * pxMm;
    const double alto = cajaMm.height() * pxMm;
    const bool raster = esRaster(p.device());
    for (const zint_vector_rect* r = s->vector->rectangles; r; r = r->next) {
        // Every bar spans the box's full height; only its x and width come from Zint, counted in
        // modules.
        const QRectF barra(x0 + r->x * modulo, y0, r->width * modulo, alto);
        // toRect rounds the bar's edges to whole pixels, so widths may differ by one pixel from
        // bar to bar.
        if (raster)
            p.fillRect(barra.toRect(), Qt::black);
        else
            p.fillRect(barra, Qt::black);
    }
}

}  // namespace

EtiquetaReferencia::EtiquetaReferencia(const QString& plantilla)
    : nombre_(fuente(QStringLiteral("Arial"), 5, true)),
      clave_(fuente(QStringLiteral("Courier New"), 6)),
      leyenda_(fuente(QStringLiteral("Corbel"), 5, true)),
      precio_(fuente(QStringLiteral("Arial"), 10)) {
    reporte::registrarSustitutosDeFuentes();
    const reporte::Plantilla p = reporte::leerPlantilla(plantilla);
    // Each image object overwrites logo_, so the last one in template order is kept; with none,
    // logo_ stays null.
    for (const reporte::Objeto* o : p.objetos())
        if (o->tipo == reporte::TipoObjeto::Imagen)
            logo_ = QImage::fromData(o->imagen);
}

void EtiquetaReferencia::dibujar(QPainter& p, const FilaReferencia& f) {
    const QPaintDevice* d = p.device();
    // Pixels per millimetre, for example 300 dpi / 25.4 = 11.81.
    const double pxMm = d->logicalDpiX() / 25.4;
    auto caja = [pxMm](double x, double y, double w, double h) {
        // The template's detail band starts at the page's margins.
        return QRectF((1.75 + x) * pxMm, (1.5 + y) * pxMm, w * pxMm, h * pxMm);
    };
    // Same band offset as caja, but left in millimetres because code39 applies pxMm itself.
    auto cajaMm = [](double x, double y, double w, double h) {
        return QRectF(1.75 + x, 1.5 + y, w, h);
    };

    const QRectF logo = caja(0, 0, 7.938, 7.938);
    if (esRaster(d)) {
        // The cached logo is rescaled only when the box's pixel width changes, that is, when the
        // device resolution changes.
        if (logoEscalado_.width() != logo.toRect().width())
            logoEscalado_ =
                logo_.scaled(logo.toRect().size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.drawImage(logo.topLeft(), logoEscalado_);
    } else {
        p.drawImage(logo, logo_);
    }

    p.setPen(Qt::black);
    p.setFont(nombre_);
    p.drawText(caja(6.35, 0, 41.772, 7.938), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               f.nombre);
    code39(p, pxMm, f.claveBarras, cajaMm(-0.132, 7.938, 49.477, 5.025), true);
    p.setFont(clave_);
    p.drawText(caja(0, 12.965, 49.477, 2.117), Qt::AlignHCenter | Qt::AlignTop, f.claveTexto);
    p.setFont(leyenda_);
    // Tipo "S" shows only "Serie:"; any other value shows the lot caption and the expiry date in
    // the default locale's short format.
    const QString leyenda = f.tipo == QLatin1String("S")
                                ? QStringLiteral("Serie:")
                                : QStringLiteral("Lote:      Caducidad: ") +
                                      QLocale().toString(f.caducidad, QLocale::ShortFormat);
    p.drawText(caja(0.265, 15.346, 10.319, 2.381), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
               leyenda);
    // With no serial or lot there is no second symbol, but the caption is still drawn.
    if (!f.serieLote.isEmpty())
        code39(p, pxMm, f.serieLote, cajaMm(0.265, 17.992, 47.625, 2.595), false);
    p.setFont(precio_);
    // Two decimals with the default locale's separators, right and bottom aligned in the price
    // box.
    p.drawText(caja(27.781, 19.844, 21.431, 4.498), Qt::AlignRight | Qt::AlignBottom,
               QStringLiteral("$") + QLocale().toString(f.precio, 'f', 2));
}

}  // namespace banco
