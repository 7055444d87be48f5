#include "CodigoBarras.h"

#include <QVarLengthArray>

#include <zint.h>

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Texto.h"

namespace reporte {

namespace {

struct Zint {
    zint_symbol* s = ZBarcode_Create();
    ~Zint() { ZBarcode_Delete(s); }
};

int codigoZint(Simbologia s) {
    switch (s) {
        case Simbologia::Code39:
            return BARCODE_CODE39;
        case Simbologia::Code39Extendido:
            return BARCODE_EXCODE39;
        case Simbologia::Code128:
            return BARCODE_CODE128;
        case Simbologia::Ean13:
        case Simbologia::Ean8:
            return BARCODE_EANX;
        case Simbologia::UpcA:
            return BARCODE_UPCA;
        case Simbologia::Intercalado2de5:
            return BARCODE_C25INTER;
        case Simbologia::Qr:
            return BARCODE_QRCODE;
        case Simbologia::DataMatrix:
            return BARCODE_DATAMATRIX;
        case Simbologia::Pdf417:
            return BARCODE_PDF417;
    }
    return BARCODE_CODE128;
}

// Zint's EANX picks EAN-8 or EAN-13 (or an add-on) from the length; the template chose one.
void revisarLargo(Simbologia s, const QString& datos) {
    auto exigir = [&](int sinControl, const char* nombre) {
        if (datos.size() != sinControl && datos.size() != sinControl + 1)
            throw ErrorCodificacion(QStringLiteral("%1 lleva %2 dígitos (o %3 con el de "
                                                   "control), no %4")
                                        .arg(QLatin1String(nombre))
                                        .arg(sinControl)
                                        .arg(sinControl + 1)
                                        .arg(datos.size())
                                        .toStdString());
    };
    if (s == Simbologia::Ean13)
        exigir(12, "EAN-13");
    else if (s == Simbologia::Ean8)
        exigir(7, "EAN-8");
    else if (s == Simbologia::UpcA)
        exigir(11, "UPC-A");
}

// Zint draws two-width symbologies at its own fixed ratio; rebuild the run lengths with the
// template's: narrow stays one module, every wide bar or space becomes `relacion` modules.
void aplicarRelacion(Simbolo& s, double relacion) {
    if (s.barras.isEmpty())
        return;
    const double anchoOriginal = s.ancho;
    double x = s.barras.first().x();
    double finAnterior = x;
    double xOriginal = s.barras.first().x();
    for (qsizetype i = 0; i < s.barras.size(); ++i) {
        QRectF& b = s.barras[i];
        const double espacio = b.x() - xOriginal;
        if (i > 0)
            x = finAnterior + (std::lround(espacio) > 1 ? relacion : std::max(0.0, espacio));
        const double ancho = std::lround(b.width()) > 1 ? relacion : b.width();
        xOriginal = b.x() + b.width();
        b = QRectF(x, b.y(), ancho, b.height());
        finAnterior = x + ancho;
    }
    const double cola = anchoOriginal - xOriginal;
    s.ancho = finAnterior + std::max(0.0, cola);
    const double factor = anchoOriginal > 0 ? s.ancho / anchoOriginal : 1;
    for (Simbolo::Texto& t : s.textos) t.x *= factor;
}

bool esEanUpc(Simbologia s) {
    return s == Simbologia::Ean13 || s == Simbologia::Ean8 || s == Simbologia::UpcA;
}

// Row 0 of the encoded symbol as bars one unit per module, the vector's units.
QVector<QRectF> barrasDeFila(const zint_symbol& s) {
    auto oscuro = [&s](int x) { return (s.encoded_data[0][x >> 3] >> (x & 7)) & 1; };
    QVector<QRectF> barras;
    for (int x = 0; x < s.width;) {
        if (!oscuro(x)) {
            ++x;
            continue;
        }
        const int inicio = x;
        while (x < s.width && oscuro(x)) ++x;
        barras.append(QRectF(inicio, 0, x - inicio, s.height));
    }
    return barras;
}

// A linear symbol's bars in order at the template's ratio, from their first bar.
void terminarLineal(Simbolo& simbolo, const AjustesBarras& a) {
    if (esDosAnchos(a.simbologia))
        aplicarRelacion(simbolo, a.relacion);
    if (simbolo.textos.isEmpty() && !simbolo.barras.isEmpty()) {
        // Without the text line the room Zint keeps for it is only margin.
        const double inicio = simbolo.barras.first().left();
        const double fin = simbolo.barras.last().right();
        for (QRectF& b : simbolo.barras) b.translate(-inicio, 0);
        simbolo.ancho = fin - inicio;
    }
}

}  // namespace

QString nombreSimbologia(Simbologia s) {
    switch (s) {
        case Simbologia::Code39:
            return QStringLiteral("Code 39");
        case Simbologia::Code39Extendido:
            return QStringLiteral("Code 39 extendido");
        case Simbologia::Code128:
            return QStringLiteral("Code 128");
        case Simbologia::Ean13:
            return QStringLiteral("EAN-13");
        case Simbologia::Ean8:
            return QStringLiteral("EAN-8");
        case Simbologia::UpcA:
            return QStringLiteral("UPC-A");
        case Simbologia::Intercalado2de5:
            return QStringLiteral("Intercalado 2 de 5");
        case Simbologia::Qr:
            return QStringLiteral("QR");
        case Simbologia::DataMatrix:
            return QStringLiteral("Data Matrix");
        case Simbologia::Pdf417:
            return QStringLiteral("PDF417");
    }
    return {};
}

std::shared_ptr<const Simbolo> codificar(const AjustesBarras& a, const QString& datos) {
    revisarLargo(a.simbologia, datos);
    const bool dosD = esDosDimensiones(a.simbologia);
    Zint z;
    zint_symbol* s = z.s;
    s->symbology = codigoZint(a.simbologia);
    s->input_mode = UNICODE_MODE;
    s->scale = 0.5f;  // one vector unit per module
    s->show_hrt = (!dosD && a.textoLegible) ? 1 : 0;
    s->output_options |= BARCODE_NO_QUIET_ZONES;
    if (a.digitoControl && esDosAnchos(a.simbologia))
        s->option_2 = 1;
    if (a.correccion > 0 && (a.simbologia == Simbologia::Qr || a.simbologia == Simbologia::Pdf417))
        s->option_1 = a.correccion;
    const QByteArray utf8 = datos.toUtf8();
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.constData());
    auto simbolo = std::make_shared<Simbolo>();
    simbolo->dosDimensiones = dosD;
    if (!dosD && !s->show_hrt && !esEanUpc(a.simbologia)) {
        if (ZBarcode_Encode(s, bytes, int(utf8.size())) >= ZINT_ERROR)
            throw ErrorCodificacion(s->errtxt);
        if (s->rows == 1) {
            // The row's runs of dark modules are the bars Zint's vector would draw: building
            // the vector is most of a label's encoding time.
            simbolo->ancho = s->width;
            simbolo->barras = barrasDeFila(*s);
            terminarLineal(*simbolo, a);
            return simbolo;
        }
        ZBarcode_Clear(s);
    }
    if (ZBarcode_Encode_and_Buffer_Vector(s, bytes, int(utf8.size()), 0) >= ZINT_ERROR)
        throw ErrorCodificacion(s->errtxt);

    simbolo->ancho = s->vector->width;
    simbolo->alto = s->vector->height;
    for (const zint_vector_rect* r = s->vector->rectangles; r; r = r->next) {
        if (r->colour > 0 && r->colour != 7)  // only the foreground and black are ink
            continue;
        simbolo->barras.append(QRectF(r->x, r->y, r->width, r->height));
    }
    for (const zint_vector_string* t = s->vector->strings; t; t = t->next) {
        Simbolo::Texto texto;
        texto.x = t->x;
        texto.alineacion =
            t->halign == 1 ? Qt::AlignLeft : (t->halign == 2 ? Qt::AlignRight : Qt::AlignHCenter);
        texto.texto = QString::fromUtf8(reinterpret_cast<const char*>(t->text), t->length);
        simbolo->textos.append(texto);
    }
    if (!dosD) {
        std::sort(simbolo->barras.begin(), simbolo->barras.end(),
                  [](const QRectF& x, const QRectF& y) { return x.x() < y.x(); });
        terminarLineal(*simbolo, a);
    }
    return simbolo;
}

namespace {

double desplazamiento(double libre, AlineacionH a) {
    switch (a) {
        case AlineacionH::Izquierda:
            return 0;
        case AlineacionH::Centro:
            return libre / 2;
        case AlineacionH::Derecha:
            return libre;
    }
    return 0;
}

double desplazamiento(double libre, AlineacionV a) {
    switch (a) {
        case AlineacionV::Arriba:
            return 0;
        case AlineacionV::Centro:
            return libre / 2;
        case AlineacionV::Abajo:
            return libre;
    }
    return 0;
}

// The painter's mm-to-pixel scale, when it is a plain scale and shift (no rotation).
bool escalaSimple(const QPainter& p, double* sx, double* sy) {
    const QTransform& t = p.worldTransform();
    if (t.type() > QTransform::TxScale)
        return false;
    *sx = t.m11();
    *sy = t.m22();
    return *sx > 0 && *sy > 0;
}

void dibujarTextos(QPainter& p, const Simbolo& s, double x0, double modulo, double arriba,
                   double alto, const EstiloCodigo& e) {
    p.setPen(e.color);
    const double ancho = std::max(1.0, s.ancho * modulo);
    for (const Simbolo::Texto& t : s.textos) {
        const double x = x0 + t.x * modulo;
        QRectF r(x, arriba, ancho, alto);
        if (t.alineacion & Qt::AlignHCenter)
            r.moveLeft(x - ancho / 2);
        else if (t.alineacion & Qt::AlignRight)
            r.moveLeft(x - ancho);
        texto::dibujar(p, r, int(t.alineacion | Qt::AlignTop | Qt::TextDontClip), t.texto,
                       e.fuente);
    }
}

// The template's module in whole dots: the nearest, unless that falls below the symbology's
// minimum the template's module respects; the box may still make it narrower.
int puntosModulo(const AjustesBarras& a, double puntosPorMm) {
    const int n = std::max(1, int(std::lround(a.anchoModulo * puntosPorMm)));
    const double minimo = anchoMinimoModulo(a.simbologia);
    if (n / puntosPorMm < minimo && a.anchoModulo >= minimo)
        return int(std::ceil(minimo * puntosPorMm - 1e-9));
    return n;
}

// The box in output dots, when the painter is a plain scale and shift; false otherwise.
bool cajaEnPuntos(const QPainter& p, const QRectF& caja, double punto, QRectF* puntos) {
    double sx = 0;
    double sy = 0;
    if (punto <= 0 || !escalaSimple(p, &sx, &sy))
        return false;
    const QRectF d = p.worldTransform().mapRect(caja);
    *puntos = QRectF(d.left() / punto, d.top() / punto, d.width() / punto, d.height() / punto);
    return true;
}

// Fills whole-dot rectangles (in output dots) in device units, without antialiasing, all in
// one call: a fill per bar costs more than its pixels at label sizes. When a dot is a whole
// number of device units (an image at the output's resolution) the rectangles go as integers:
// the raster engine fills those as spans, where fractional ones go through its path filler
// (half the time of a 203-dpi label).
void pintarPuntos(QPainter& p, const QVarLengthArray<QRectF, 128>& rects, double punto,
                  const QColor& color) {
    p.save();
    p.resetTransform();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    if (punto == std::floor(punto)) {
        const int n = int(punto);
        QVarLengthArray<QRect, 128> enteros;
        for (const QRectF& r : rects)
            enteros.append(
                QRect(int(r.x()) * n, int(r.y()) * n, int(r.width()) * n, int(r.height()) * n));
        p.drawRects(enteros.constData(), int(enteros.size()));
    } else {
        QVarLengthArray<QRectF, 128> enDispositivo;
        for (const QRectF& r : rects)
            enDispositivo.append(
                QRectF(r.x() * punto, r.y() * punto, r.width() * punto, r.height() * punto));
        p.drawRects(enDispositivo.constData(), int(enDispositivo.size()));
    }
    p.restore();
}

// The symbol's rectangles in the painter's units, in one call: a PDF then gets one fill for
// the symbol instead of a saved and restored state per bar (a fifth of the page's content).
void pintarRectangulos(QPainter& p, const QVarLengthArray<QRectF, 128>& rects,
                       const QColor& color) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRects(rects.constData(), int(rects.size()));
    p.restore();
}

// The dot-true drawing of a linear symbol; false when it does not fit at one dot per module.
bool dibujarLinealEnPuntos(QPainter& p, const Simbolo& s, const QRectF& caja, double altoBarras,
                           const EstiloCodigo& e, double* x0, double* modulo) {
    QRectF px;
    if (!cajaEnPuntos(p, QRectF(caja.left(), caja.top(), caja.width(), altoBarras), e.punto, &px))
        return false;
    const double puntosPorMm = px.width() / caja.width();
    int n = puntosModulo(e.ajustes, puntosPorMm);
    BarrasEnPuntos b = barrasEnPuntos(s, n);
    while (b.ancho > px.width() && n > 1) b = barrasEnPuntos(s, --n);
    if (b.ancho > px.width())
        return false;
    const long izquierda =
        std::lround(px.left() + desplazamiento(px.width() - b.ancho, e.alineacionH));
    const long arriba = std::lround(px.top());
    const long alto = std::max(1L, std::lround(px.bottom()) - arriba);
    const int reduccion = int(std::lround(e.reduccionBarras * puntosPorMm));
    QVarLengthArray<QRectF, 128> barras;
    for (const auto& [x, ancho] : b.barras)
        barras.append(QRectF(double(izquierda + x), double(arriba),
                             double(std::max(1, ancho - reduccion)), double(alto)));
    pintarPuntos(p, barras, e.punto, e.color);
    // Back in the painter's millimetres, for the text line.
    const QTransform inversa = p.worldTransform().inverted();
    *x0 = inversa.map(QPointF(double(izquierda) * e.punto, 0)).x();
    *modulo = n / puntosPorMm;
    return true;
}

void dibujarLineal(QPainter& p, const Simbolo& s, const QRectF& caja, const EstiloCodigo& e) {
    double altoTexto = 0;
    if (!s.textos.isEmpty()) {
        altoTexto = texto::altoLinea(e.fuente, p.device());
        if (altoTexto >= caja.height())
            altoTexto = 0;
    }
    const double altoBarras = caja.height() - altoTexto;
    double x0 = 0;
    double modulo = 0;
    if (!dibujarLinealEnPuntos(p, s, caja, altoBarras, e, &x0, &modulo)) {
        modulo = e.ajustes.anchoModulo;
        if (s.ancho * modulo > caja.width())
            modulo = caja.width() / s.ancho;
        x0 = caja.left() + desplazamiento(caja.width() - s.ancho * modulo, e.alineacionH);
        QVarLengthArray<QRectF, 128> barras;
        for (const QRectF& b : s.barras) {
            const double ancho = std::max(b.width() * modulo - e.reduccionBarras, modulo * 0.2);
            barras.append(QRectF(x0 + b.left() * modulo, caja.top(), ancho, altoBarras));
        }
        pintarRectangulos(p, barras, e.color);
    }
    if (altoTexto > 0)
        dibujarTextos(p, s, x0, modulo, caja.top() + altoBarras, altoTexto, e);
}

// Whole dots per module, as near the template's module as the box allows; false when not even
// one dot per module fits.
bool dibujarMatrizEnPuntos(QPainter& p, const Simbolo& s, const QRectF& caja, double modulo,
                           const EstiloCodigo& e) {
    QRectF px;
    if (!cajaEnPuntos(p, caja, e.punto, &px))
        return false;
    const double cabe = std::floor(std::min(px.width() / s.ancho, px.height() / s.alto));
    const double n = std::min(std::max(1.0, std::round(modulo * px.width() / caja.width())), cabe);
    if (n < 1)
        return false;
    const double x0 =
        std::round(px.left() + desplazamiento(px.width() - n * s.ancho, e.alineacionH));
    const double y0 =
        std::round(px.top() + desplazamiento(px.height() - n * s.alto, e.alineacionV));
    QVarLengthArray<QRectF, 128> modulos;
    for (const QRectF& b : s.barras)
        modulos.append(QRectF(x0 + std::round(b.left() * n), y0 + std::round(b.top() * n),
                              std::round(b.width() * n), std::round(b.height() * n)));
    pintarPuntos(p, modulos, e.punto, e.color);
    return true;
}

void dibujarMatriz(QPainter& p, const Simbolo& s, const QRectF& caja, const EstiloCodigo& e) {
    if (s.ancho <= 0 || s.alto <= 0)
        return;
    const double cabe = std::min(caja.width() / s.ancho, caja.height() / s.alto);
    const double modulo = e.ajustes.anchoModulo > 0 ? std::min(e.ajustes.anchoModulo, cabe) : cabe;
    if (dibujarMatrizEnPuntos(p, s, caja, modulo, e))
        return;
    const double x0 = caja.left() + desplazamiento(caja.width() - s.ancho * modulo, e.alineacionH);
    const double y0 = caja.top() + desplazamiento(caja.height() - s.alto * modulo, e.alineacionV);
    QVarLengthArray<QRectF, 128> modulos;
    for (const QRectF& b : s.barras)
        modulos.append(QRectF(x0 + b.left() * modulo, y0 + b.top() * modulo, b.width() * modulo,
                              b.height() * modulo));
    pintarRectangulos(p, modulos, e.color);
}

}  // namespace

double anchoMinimoModulo(Simbologia s) {
    switch (s) {
        case Simbologia::Ean13:
        case Simbologia::Ean8:
        case Simbologia::UpcA:
            return 0.264;  // GS1: 80 % of the nominal 0.33 mm
        default:
            return 0.191;  // 7.5 mil, the usual floor for scanners at the till
    }
}

BarrasEnPuntos barrasEnPuntos(const Simbolo& s, int n) {
    BarrasEnPuntos r;
    r.barras.reserve(s.barras.size());
    int x = 0;
    double fin = 0;  // modules: where the previous bar ended
    for (const QRectF& b : s.barras) {
        x += int(std::lround((b.left() - fin) * n));
        const int ancho = std::max(1, int(std::lround(b.width() * n)));
        r.barras.append({x, ancho});
        x += ancho;
        fin = b.right();
    }
    r.ancho = x + int(std::lround(std::max(0.0, s.ancho - fin) * n));
    return r;
}

void dibujarSimbolo(QPainter& p, const Simbolo& s, const QRectF& caja, const EstiloCodigo& e) {
    if (caja.width() <= 0 || caja.height() <= 0)
        return;
    if (s.dosDimensiones)
        dibujarMatriz(p, s, caja, e);
    else
        dibujarLineal(p, s, caja, e);
}

}  // namespace reporte
