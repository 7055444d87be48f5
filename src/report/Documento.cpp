/*
 * Paints a laid-out document's pages onto a QPainter that is already scaled to millimetres, as
 * escalarAMilimetros does. dibujarPagina walks each page's elements in order, fills each one's
 * background, then hands it to a drawing routine chosen by object kind. From the device and
 * OpcionesDibujo it works out the output dot and the bar reduction, which go only to bar codes.
 * Pictures come from the document's resources and, on raster devices, are resampled once per pixel
 * size through a process-wide cache.
 */
#include "Documento.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <cmath>
#include <unordered_map>

#include "Texto.h"

namespace reporte {

namespace {

// Image, pixmap and widget devices are pixel grids; any other device type, such as a printer or a
// PDF writer, counts as not raster.
bool esRaster(const QPaintDevice* d) {
    const int t = d->devType();
    return t == QInternal::Image || t == QInternal::Pixmap || t == QInternal::Widget;
}

// The output's dot in device units; 0 when bar codes are drawn exact.
double puntoDeSalida(const QPaintDevice* d, const OpcionesDibujo& o) {
    if (o.ajustarPixeles == AjustePixeles::No)
        return 0;
    // With a resolution, dpi divided by resolution is device units per printer dot: for example
    // 300 logical dpi at 203 gives about 1.48. On raster devices this is held to at least 1, so a
    // dot is never smaller than a pixel.
    const double dpi = d->logicalDpiX();
    if (esRaster(d))
        return o.resolucion > 0 ? std::max(1.0, dpi / o.resolucion) : 1;
    if (o.resolucion > 0)
        return dpi / o.resolucion;
    // Without a resolution, a non-raster device snaps only when AjustePixeles::Si asks for it, at
    // one device unit per dot; otherwise bar codes are drawn exact.
    return o.ajustarPixeles == AjustePixeles::Si ? 1 : 0;
}

// Builds the Qt alignment flags for texto::dibujar, one horizontal and one vertical.
int alineacion(const Objeto& o) {
    int a = 0;
    switch (o.alineacionH) {
        case AlineacionH::Izquierda:
            a |= Qt::AlignLeft;
            break;
        case AlineacionH::Centro:
            a |= Qt::AlignHCenter;
            break;
        case AlineacionH::Derecha:
            a |= Qt::AlignRight;
            break;
    }
    switch (o.alineacionV) {
        case AlineacionV::Arriba:
            a |= Qt::AlignTop;
            break;
        case AlineacionV::Centro:
            a |= Qt::AlignVCenter;
            break;
        case AlineacionV::Abajo:
            a |= Qt::AlignBottom;
            break;
    }
    return a;
}

void dibujarTexto(QPainter& p, const Elemento& e) {
    const Objeto& o = *e.objeto;
    if (e.texto.isEmpty())
        return;
    int banderas = alineacion(o);
    // Memo kinds always wrap; other text kinds wrap only when ajustarLineas is set.
    if (o.ajustarLineas || o.tipo == TipoObjeto::Memo || o.tipo == TipoObjeto::MemoDatos)
        banderas |= Qt::TextWordWrap;
    // TextDontClip lets auto-fitting text run past its box instead of being cut.
    if (o.autoAjustar)
        banderas |= Qt::TextDontClip;
    p.setPen(e.color);
    texto::dibujar(p, e.caja, banderas, e.texto, texto::fuente(o.fuente, p.device()));
}

// A picture scaled once per size on raster devices: smooth scaling per label would cost more
// than the rest of the label.
QImage escalada(const QImage& original, const QSize& tamano) {
    // The key is the source image's cacheKey plus the target pixel size, so the same picture at
    // two sizes gets two entries.
    struct Clave {
        qint64 imagen;
        int ancho;
        int alto;
        bool operator==(const Clave&) const = default;
    };
    struct Hash {
        size_t operator()(const Clave& c) const { return qHashMulti(0, c.imagen, c.ancho, c.alto); }
    };
    static std::unordered_map<Clave, QImage, Hash> cache;
    const Clave clave{original.cacheKey(), tamano.width(), tamano.height()};
    const auto it = cache.find(clave);
    if (it != cache.end())
        return it->second;
    // Past 64 entries the whole cache is emptied rather than evicting one entry, which keeps
    // memory bounded.
    if (cache.size() > 64)
        cache.clear();
    QImage r = original.scaled(tamano, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    cache.emplace(clave, r);
    return r;
}

void dibujarImagen(QPainter& p, const Elemento& e, const QImage& imagen) {
    const Objeto& o = *e.objeto;
    if (imagen.isNull() || e.caja.isEmpty())
        return;
    QSizeF tam;
    if (o.estirar) {
        tam = e.caja.size();
        if (o.mantenerProporcion)
            tam = QSizeF(imagen.size()).scaled(e.caja.size(), Qt::KeepAspectRatio);
    } else {
        // When no resolution is stored, 96 dpi is assumed: a 96-pixel-wide picture becomes 96 /
        // (96 / 0.0254) * 1000 = 25.4 mm.
        const double dpmX = imagen.dotsPerMeterX() > 0 ? imagen.dotsPerMeterX() : 96 / 0.0254;
        const double dpmY = imagen.dotsPerMeterY() > 0 ? imagen.dotsPerMeterY() : 96 / 0.0254;
        tam = QSizeF(imagen.width() / dpmX * 1000, imagen.height() / dpmY * 1000);
    }
    QPointF origen = e.caja.topLeft();
    // A picture larger than the box gets negative offsets here, and the clip below trims the
    // overflow evenly on both sides.
    if (o.centrar)
        origen += QPointF((e.caja.width() - tam.width()) / 2, (e.caja.height() - tam.height()) / 2);
    const QRectF destino(origen, tam);

    p.save();
    // Only unstretched pictures can exceed the box, so only they are clipped.
    if (!o.estirar)
        p.setClipRect(e.caja, Qt::IntersectClip);
    const QTransform& t = p.worldTransform();
    // Under a plain scale, the destination maps to whole pixels and the cached pre-scaled image is
    // drawn at 1:1 with the transform reset. Otherwise the painter resamples the image itself on
    // every draw.
    if (esRaster(p.device()) && t.type() <= QTransform::TxScale) {
        const QRect px = t.mapRect(destino).toAlignedRect();
        p.resetTransform();
        if (px.width() > 0 && px.height() > 0)
            p.drawImage(px.topLeft(), escalada(imagen, px.size()));
    } else {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(destino, imagen);
    }
    p.restore();
}

void dibujarLinea(QPainter& p, const Elemento& e) {
    const Objeto& o = *e.objeto;
    p.save();
    // Flat caps make the stroke end exactly at the box corners.
    p.setPen(QPen(e.color, o.grosor, Qt::SolidLine, Qt::FlatCap));
    // inversa selects the other diagonal, from bottom-left to top-right.
    if (o.inversa)
        p.drawLine(e.caja.bottomLeft(), e.caja.topRight());
    else
        p.drawLine(e.caja.topLeft(), e.caja.bottomRight());
    p.restore();
}

void dibujarRectangulo(QPainter& p, const Elemento& e) {
    const Objeto& o = *e.objeto;
    p.save();
    // With zero thickness or a fully transparent colour, the rectangle gets no outline and only
    // its fill is drawn.
    if (o.grosor > 0 && e.color.alpha() > 0) {
        p.setPen(QPen(e.color, o.grosor, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    } else {
        p.setPen(Qt::NoPen);
    }
    p.setBrush(o.relleno.alpha() > 0 ? QBrush(o.relleno) : QBrush(Qt::NoBrush));
    // The pen is centred on the outline; keep it inside the box.
    const double m = p.pen().style() == Qt::NoPen ? 0 : o.grosor / 2;
    p.drawRect(e.caja.adjusted(m, m, -m, -m));
    p.restore();
}

void dibujarCodigo(QPainter& p, const Elemento& e, double punto, double reduccion) {
    // Nothing is drawn when the element carries no encoded symbol.
    if (!e.simbolo)
        return;
    const Objeto& o = *e.objeto;
    EstiloCodigo estilo;
    estilo.ajustes = o.barras;
    estilo.alineacionH = o.alineacionH;
    estilo.alineacionV = o.alineacionV;
    estilo.color = e.color;
    // The font is resolved only when a human-readable line will actually be drawn.
    if (o.barras.textoLegible && !e.simbolo->textos.isEmpty())
        estilo.fuente = texto::fuente(o.fuente, p.device());
    estilo.punto = punto;
    estilo.reduccionBarras = reduccion;
    dibujarSimbolo(p, *e.simbolo, e.caja, estilo);
}

}  // namespace

// Searches the document's own resources first, then each of otrosRecursos in order; the first
// match wins, and a null image means none holds this object.
QImage Documento::imagen(const Objeto* o) const {
    if (const auto it = recursos->imagenes.constFind(o); it != recursos->imagenes.constEnd())
        return *it;
    for (const auto& r : otrosRecursos)
        if (const auto it = r->imagenes.constFind(o); it != r->imagenes.constEnd())
            return *it;
    return {};
}

// There are 25.4 mm to the inch, so after this one painter unit is one millimetre on each axis.
void escalarAMilimetros(QPainter& p) {
    const QPaintDevice* d = p.device();
    p.scale(d->logicalDpiX() / 25.4, d->logicalDpiY() / 25.4);
}

void dibujarPagina(QPainter& p, const Documento& d, int indice, const OpcionesDibujo& o) {
    if (indice < 0 || indice >= d.paginas.size())
        return;
    const double punto = puntoDeSalida(p.device(), o);
    const bool pixeles = punto > 0;
    // The result is in millimetres: the millimetre reduction plus the dot reduction converted at
    // the output resolution, falling back to the device's dpi. For example, 1 dot at 203 dpi adds
    // 25.4 / 203, about 0.125 mm.
    const double reduccion =
        o.reduccionBarras + o.reduccionBarrasPuntos * 25.4 /
                                (o.resolucion > 0 ? o.resolucion : p.device()->logicalDpiX());
    p.save();
    p.translate(o.desplazamiento);
    // When drawing onto the dot grid, antialiasing is turned off so that dot-aligned edges stay
    // hard.
    p.setRenderHint(QPainter::Antialiasing, !pixeles);
    // A printer's bitmap has no grey: text is drawn in whole dots, as the printer's own fonts.
    p.setRenderHint(QPainter::TextAntialiasing, !o.mapaDeBits);
    for (const Elemento& e : d.paginas[indice].elementos) {
        const Objeto& obj = *e.objeto;
        // Rectangles paint their own fill through the brush, so this background fill applies to
        // every other kind, and it goes under the content.
        if (obj.fondo.alpha() > 0 && obj.tipo != TipoObjeto::Rectangulo)
            p.fillRect(e.caja, obj.fondo);
        switch (obj.tipo) {
            case TipoObjeto::Texto:
            case TipoObjeto::TextoDatos:
            case TipoObjeto::Memo:
            case TipoObjeto::MemoDatos:
            case TipoObjeto::VariableSistema:
            case TipoObjeto::Variable:
                dibujarTexto(p, e);
                break;
            case TipoObjeto::Imagen:
                dibujarImagen(p, e, d.imagen(&obj));
                break;
            case TipoObjeto::Linea:
                dibujarLinea(p, e);
                break;
            case TipoObjeto::Rectangulo:
                dibujarRectangulo(p, e);
                break;
            case TipoObjeto::CodigoBarras:
            case TipoObjeto::CodigoBarrasDatos:
            case TipoObjeto::Codigo2D:
            case TipoObjeto::Codigo2DDatos:
                dibujarCodigo(p, e, punto, reduccion);
                break;
        }
    }
    p.restore();
}

void registrarSustitutosDeFuentes() {
    // The static initialiser runs once per process, so later calls do nothing; the substitutions
    // affect fonts resolved afterwards.
    static const bool hecho = [] {
        // Metric-compatible families first; where none exists, the closest in look.
        QFont::insertSubstitutions(QStringLiteral("Arial"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
        QFont::insertSubstitutions(QStringLiteral("Helvetica"),
                                   {QStringLiteral("Liberation Sans")});
        QFont::insertSubstitutions(QStringLiteral("Courier New"),
                                   {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine")});
        QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                                   {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos")});
        QFont::insertSubstitutions(QStringLiteral("Calibri"), {QStringLiteral("Carlito")});
        QFont::insertSubstitutions(QStringLiteral("Cambria"), {QStringLiteral("Caladea")});
        // Corbel has no metric twin; Carlito is its nearest humanist sans of the same family.
        QFont::insertSubstitutions(QStringLiteral("Corbel"),
                                   {QStringLiteral("Carlito"), QStringLiteral("Liberation Sans")});
        return true;
    }();
    (void)hecho;
}

}  // namespace reporte
