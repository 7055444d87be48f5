/*
 * Draws text on a painter whose unit is the millimetre by making fonts kAumento times larger and
 * scaling the painter down by the same factor while drawing. fuente builds and caches those
 * enlarged fonts, dibujar draws with one inside a box given in millimetres, and altoLinea turns
 * its line height back into millimetres.
 */
#include "Texto.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <unordered_map>

namespace reporte::texto {

QFont fuente(const Fuente& f, const QPaintDevice* dispositivo) {
    // Building a QFont resolves its family; labels repeat the same few fonts, so keep them.
    struct Clave {
        Fuente f;
        int dpi;
        bool operator==(const Clave&) const = default;
    };
    struct Hash {
        size_t operator()(const Clave& c) const {
            return qHashMulti(0, c.f.familia, c.f.puntos, c.f.negrita, c.f.cursiva, c.f.subrayado,
                              c.dpi);
        }
    };
    static std::unordered_map<Clave, QFont, Hash> cache;
    // With no device, the conversion from points to millimetres assumes 72 dpi.
    const int dpi = dispositivo ? dispositivo->logicalDpiY() : 72;
    const Clave clave{f, dpi};
    const auto it = cache.find(clave);
    if (it != cache.end())
        return it->second;
    QFont q(f.familia);
    // One painter unit is dpi/25.4 pixels, so a size of puntos·25.4/dpi keeps the glyphs at their
    // point size. Worked: 10 pt at 72 dpi gives 3.528, and kAumento makes it 352.8.
    q.setPointSizeF(f.puntos * 25.4 / dpi * kAumento);
    q.setBold(f.negrita);
    q.setItalic(f.cursiva);
    q.setUnderline(f.subrayado);
    // Past 256 entries the whole cache is dropped at once, not one entry.
    if (cache.size() > 256)
        cache.clear();
    cache.emplace(clave, q);
    return q;
}

void dibujar(QPainter& p, const QRectF& caja, int banderas, const QString& t, const QFont& f) {
    p.save();
    p.scale(1 / kAumento, 1 / kAumento);
    if (p.testRenderHint(QPainter::TextAntialiasing) || f.styleStrategy() & QFont::NoAntialias) {
        p.setFont(f);
    } else {
        QFont enPuntos = f;
        enPuntos.setStyleStrategy(QFont::NoAntialias);
        p.setFont(enPuntos);
    }
    p.drawText(QRectF(caja.topLeft() * kAumento, caja.size() * kAumento), banderas, t);
    p.restore();
}

double altoLinea(const QFont& f, const QPaintDevice* dispositivo) {
    return QFontMetricsF(f, dispositivo).height() / kAumento;
}

}  // namespace reporte::texto
