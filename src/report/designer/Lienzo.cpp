/*
 * Draws a report page in the designer at a chosen zoom: rulers, grid, margins, the detail band, a
 * rendered sample of the template and the objects' boxes and handles, and it turns mouse and
 * keyboard input into edits of ModeloDisenador. Each model change runs reconstruir, which passes
 * plantillaDeMuestra's copy through the Reporte engine to get the Documento that paintEvent draws
 * under the boxes. Objects are stored in millimetres relative to their band; cajaEnHoja adds
 * origenBanda to place them on the sheet, and aPantalla and aMilimetros convert between sheet
 * millimetres and widget pixels. Mouse handling runs through modo_: a press picks the mode, moves
 * only update the preview, and the release commits one model call.
 */
#include "Lienzo.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

#include "ModeloDisenador.h"
#include "report/ErrorReporte.h"
#include "report/FormatoPantalla.h"
#include "report/Reporte.h"

namespace reporte {

namespace {

constexpr int kRegla = 22;    // ruler thickness, px
constexpr int kBorde = 16;    // space between the rulers and the sheet, px
constexpr double kAsa = 3.5;  // half a handle, px
// Zoom limits in percent; aplicarZoom and zoomQueCabe clamp to them, and the wheel's 5/4 and 4/5
// steps stop at them.
constexpr int kZoomMinimo = 25;
constexpr int kZoomMaximo = 800;

// Gives a fixed sample value for symbologies that have one; for any other symbology the passed
// name stands in, or the Code 39 sample when that name is empty.
QString muestraCodigo(Simbologia s, const QString& campo) {
    switch (s) {
        case Simbologia::Ean13:
            return QStringLiteral("750100000001");
        case Simbologia::Ean8:
            return QStringLiteral("1234567");
        case Simbologia::UpcA:
            return QStringLiteral("01234567890");
        case Simbologia::Intercalado2de5:
            return QStringLiteral("12345678");
        case Simbologia::Code39:
        case Simbologia::Code39Extendido:
            return QStringLiteral("A1234567");
        default:
            return campo.isEmpty() ? QStringLiteral("A1234567") : campo;
    }
}

}  // namespace

// Works on a copy, so the model's template is untouched: the script and the data query are
// emptied, and in the detail band each data-bound kind becomes its fixed counterpart carrying text
// to show.
Plantilla plantillaDeMuestra(const Plantilla& original) {
    Plantilla p = original;
    p.script.clear();
    p.datos.sql.clear();
    for (Objeto& o : p.detalle.objetos) {
        switch (o.tipo) {
            case TipoObjeto::TextoDatos:
            case TipoObjeto::MemoDatos:
                o.tipo = o.tipo == TipoObjeto::TextoDatos ? TipoObjeto::Texto : TipoObjeto::Memo;
                // The field name is shown, or the object's name when no field is set.
                o.texto = o.campo.isEmpty() ? o.nombre : o.campo;
                // A number format shows what it makes of a price, the usual formatted field.
                if (o.formato.contains(QLatin1Char('0')) || o.formato.contains(QLatin1Char('#')))
                    o.texto = formatearNumero(o.formato, 1234.5);
                break;
            // A data barcode gets a sample value, with its field as the fallback for symbologies
            // that have no fixed sample.
            case TipoObjeto::CodigoBarrasDatos:
                o.tipo = TipoObjeto::CodigoBarras;
                o.texto = muestraCodigo(o.barras.simbologia, o.campo);
                break;
            case TipoObjeto::Codigo2DDatos:
                o.tipo = TipoObjeto::Codigo2D;
                o.texto = o.campo.isEmpty() ? o.nombre : o.campo;
                break;
            // A variable is drawn as plain text showing its name.
            case TipoObjeto::Variable:
                o.tipo = TipoObjeto::Texto;
                o.texto = o.nombre;
                break;
            // Fixed codes keep the text the user gave; only an empty one is filled with a sample.
            case TipoObjeto::CodigoBarras:
            case TipoObjeto::Codigo2D:
                if (o.texto.isEmpty())
                    o.texto = muestraCodigo(o.barras.simbologia, o.nombre);
                break;
            // Every other kind reaches the engine unchanged.
            default:
                break;
        }
    }
    return p;
}

// A model change rebuilds the sample, while a selection change only repaints, since boxes and
// handles are read from the model at paint time. The closing reconstruir gives the first paint a
// sample.
Lienzo::Lienzo(ModeloDisenador* modelo, QWidget* padre)
    : QWidget(padre), modelo_(modelo), reporte_(std::make_unique<Reporte>()) {
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xa0, 0xa0, 0xa0));
    setPalette(pal);
    connect(modelo_, &ModeloDisenador::cambiado, this, &Lienzo::reconstruir);
    connect(modelo_, &ModeloDisenador::seleccionCambiada, this, qOverload<>(&QWidget::update));
    reconstruir();
}

Lienzo::~Lienzo() = default;

// An explicit zoom leaves fit mode, so later encajar calls stop overriding it.
void Lienzo::setZoom(int porcentaje) {
    encajando_ = false;
    aplicarZoom(porcentaje);
}

// Divides the pixels left after the ruler and both borders by the page size, in pixels per mm at
// 100%. At 96 dpi (3.78 px/mm) an A4 page of 210×297 mm in an 800×600 area leaves 746×546 px;
// 746/210 = 3.55 and 546/297 = 1.84, the smaller over 3.78 gives 48.6, floored to 48.
int Lienzo::zoomQueCabe(const QSize& area) const {
    const Pagina& pg = modelo_->plantilla().pagina;
    const double libreX = area.width() - kRegla - 2 * kBorde;
    const double libreY = area.height() - kRegla - 2 * kBorde;
    const double pixelesPorMm100 = logicalDpiX() / 25.4;
    int zoom =
        int(std::floor(std::min(libreX / pg.ancho, libreY / pg.alto) / pixelesPorMm100 * 100));
    // The canvas rounds its size to whole pixels: settle on what it really takes.
    auto cabe = [&](int z) {
        const QSize t = tamanoCon(z);
        return t.width() <= area.width() && t.height() <= area.height();
    };
    while (zoom > kZoomMinimo && !cabe(zoom)) --zoom;
    while (zoom < kZoomMaximo && cabe(zoom + 1)) ++zoom;
    return std::clamp(zoom, kZoomMinimo, kZoomMaximo);
}

// Acts only in fit mode, and never for an empty area such as a viewport not yet laid out.
void Lienzo::encajar(const QSize& area) {
    if (encajando_ && !area.isEmpty())
        aplicarZoom(zoomQueCabe(area));
}

// An unchanged zoom returns before emitting anything. updateGeometry and adjustSize resize the
// widget to the new sizeHint.
void Lienzo::aplicarZoom(int porcentaje) {
    porcentaje = std::clamp(porcentaje, kZoomMinimo, kZoomMaximo);
    if (porcentaje == zoom_)
        return;
    zoom_ = porcentaje;
    updateGeometry();
    adjustSize();
    update();
    emit zoomCambiado(zoom_);
}

// The 0.1 mm floor keeps the grid loop in paintEvent and the division in ajustar off zero or
// negative steps.
void Lienzo::setRejilla(double mm) {
    rejilla_ = std::max(0.1, mm);
    update();
}

// Read by ajustar at each drag, resize and placement.
void Lienzo::setAjustarARejilla(bool si) {
    ajustar_ = si;
}

// An armed kind makes the next left press start placing; std::nullopt disarms.
void Lienzo::armar(std::optional<TipoObjeto> tipo) {
    armado_ = tipo;
    setCursor(tipo ? Qt::CrossCursor : Qt::ArrowCursor);
}

// Both axes use the horizontal logical DPI. At 96 dpi and 150%: 96/25.4 × 1.5 ≈ 5.67 px per mm.
double Lienzo::pixelesPorMm() const {
    return logicalDpiX() / 25.4 * zoom_ / 100.0;
}

// The sheet's (0,0) mm sits at pixel (38,38), just past the ruler and the border; aMilimetros is
// the exact inverse.
QPointF Lienzo::aPantalla(const QPointF& mm) const {
    return QPointF(kRegla + kBorde, kRegla + kBorde) + mm * pixelesPorMm();
}

QPointF Lienzo::aMilimetros(const QPointF& px) const {
    return (px - QPointF(kRegla + kBorde, kRegla + kBorde)) / pixelesPorMm();
}

QSize Lienzo::sizeHint() const {
    return tamanoCon(zoom_);
}

// The rulers, a border, the sheet and another border.
QSize Lienzo::tamanoCon(int zoom) const {
    const Pagina& pg = modelo_->plantilla().pagina;
    const double esc = logicalDpiX() / 25.4 * zoom / 100.0;
    // At 96 dpi and 100%, an A4 width of 210 mm gives 38 + 793.7, truncated to 831, plus 16 = 847
    // px.
    return QSize(int(kRegla + kBorde + pg.ancho * esc) + kBorde,
                 int(kRegla + kBorde + pg.alto * esc) + kBorde);
}

// Detail objects are stored relative to their band, which starts at the left and top margins and,
// when there is a page header, below its height.
QPointF Lienzo::origenBanda() const {
    const Plantilla& p = modelo_->plantilla();
    return {p.pagina.margenIzquierdo,
            p.pagina.margenSuperior + (p.encabezado ? p.encabezado->alto : 0)};
}

// The index is into modelo_->objetos(); the result may be unnormalized, as lines keep negative
// sizes.
QRectF Lienzo::cajaEnHoja(int i) const {
    return modelo_->objetos()[i].caja.translated(origenBanda());
}

void Lienzo::reconstruir() {
    errorMuestra_.clear();
    sinDibujar_.clear();
    Plantilla muestra = plantillaDeMuestra(modelo_->plantilla());
    try {
        reporte_->setPlantilla(muestra);
        muestra_ = std::make_shared<const Documento>(reporte_->preparar());
    } catch (const ErrorReporte& e) {
        // One object the engine refuses (a fixed EAN-13 with letters) must not blank the page:
        // the others are drawn, and the message says what is wrong with that one.
        errorMuestra_ = e.texto();
        // Each object is prepared alone to find the ones the engine refuses; their names go to
        // sinDibujar_, and paintEvent crosses out every box with a matching name.
        QVector<Objeto> buenos;
        for (const Objeto& o : muestra.detalle.objetos) {
            Plantilla uno = muestra;
            uno.detalle.objetos = {o};
            try {
                reporte_->setPlantilla(uno);
                reporte_->preparar();
                buenos.append(o);
            } catch (const ErrorReporte&) {
                sinDibujar_.append(o.nombre);
            }
        }
        // The survivors are prepared together; if that still fails there is no sample and only the
        // boxes are drawn.
        muestra.detalle.objetos = buenos;
        try {
            reporte_->setPlantilla(muestra);
            muestra_ = std::make_shared<const Documento>(reporte_->preparar());
        } catch (const ErrorReporte&) {
            muestra_.reset();
        }
    }
    // A template change can change the page size, so the widget is resized to the new hint.
    updateGeometry();
    resize(sizeHint());
    update();
}

// Rounds to the nearest grid multiple unless snapping is off or Alt is held. Grid 2.5 mm: 6.3 →
// round(2.52) = 3 → 7.5.
double Lienzo::ajustar(double mm) const {
    if (!ajustar_ || (QGuiApplication::keyboardModifiers() & Qt::AltModifier))
        return mm;
    return std::round(mm / rejilla_) * rejilla_;
}

// Searches from the last object back, so the last in the list, whose box is drawn last, wins. The
// two-pixel tolerance, in mm, lets a thin line or zero-height box be hit. Returns -1 on a miss.
int Lienzo::objetoEn(const QPointF& mm) const {
    const double tolerancia = 2 / pixelesPorMm();
    for (int i = int(modelo_->objetos().size()) - 1; i >= 0; --i)
        if (cajaEnHoja(i)
                .normalized()
                .adjusted(-tolerancia, -tolerancia, tolerancia, tolerancia)
                .contains(mm))
            return i;
    return -1;
}

// Eight handles clockwise from the top left; the same order drives the cursor table (index % 4)
// and the resize switch in mouseMoveEvent.
static QVector<QPointF> asas(const QRectF& r) {
    const QPointF c = r.center();
    return {r.topLeft(),     QPointF(c.x(), r.top()),    r.topRight(),   QPointF(r.right(), c.y()),
            r.bottomRight(), QPointF(c.x(), r.bottom()), r.bottomLeft(), QPointF(r.left(), c.y())};
}

// Only a single selection has handles. Distance is the larger of the x and y gaps, accepted up to
// kAsa + 1 = 4.5 px; with `<=` the later handle wins a tie.
int Lienzo::asaEn(const QPointF& px) const {
    if (modelo_->seleccion().size() != 1)
        return -1;
    const QRectF r(aPantalla(cajaEnHoja(modelo_->seleccion().first()).topLeft()),
                   aPantalla(cajaEnHoja(modelo_->seleccion().first()).bottomRight()));
    // The nearest handle: on a small box they are only a few pixels apart.
    const QVector<QPointF> puntos = asas(r);
    int mejor = -1;
    double distancia = kAsa + 1;
    for (int i = 0; i < puntos.size(); ++i) {
        const double d =
            std::max(std::abs(puntos[i].x() - px.x()), std::abs(puntos[i].y() - px.y()));
        if (d <= distancia) {
            distancia = d;
            mejor = i;
        }
    }
    return mejor;
}

// Layers go back to front: shadow, sheet, grid, margins, band, sample, boxes, resize preview,
// handles, rubber band, error text and, last, the rulers over the top and left strips.
void Lienzo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Plantilla& pl = modelo_->plantilla();
    const Pagina& pg = pl.pagina;
    const double esc = pixelesPorMm();
    auto rect = [this](const QRectF& mm) {
        return QRectF(aPantalla(mm.topLeft()), aPantalla(mm.bottomRight()));
    };

    const QRectF hoja = rect({0, 0, pg.ancho, pg.alto});
    p.fillRect(hoja.translated(3, 3), QColor(0x70, 0x70, 0x70));
    p.fillRect(hoja, Qt::white);

    // Grid, only where its dots stay apart.
    if (rejilla_ * esc >= 6) {
        p.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 1));
        const QPointF o = origenBanda();  // objects snap in their band's coordinates
        // Starting at the band origin modulo the grid puts the dots where ajustar snaps. Margin 12
        // mm, grid 5: x0 = 2, dots at 2, 7, 12…
        const double x0 = o.x() - std::floor(o.x() / rejilla_) * rejilla_;
        const double y0 = o.y() - std::floor(o.y() / rejilla_) * rejilla_;
        // The 1e-6 keeps a dot on the page edge despite accumulated rounding.
        for (double x = x0; x <= pg.ancho + 1e-6; x += rejilla_)
            for (double y = y0; y <= pg.alto + 1e-6; y += rejilla_) p.drawPoint(aPantalla({x, y}));
    }
    const QRectF area(pg.margenIzquierdo, pg.margenSuperior,
                      pg.ancho - pg.margenIzquierdo - pg.margenDerecho,
                      pg.alto - pg.margenSuperior - pg.margenInferior);
    p.setPen(QPen(QColor(0x60, 0x90, 0xd0), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect(area));
    // One column's width: the printable width split by the column count, taken as at least 1; its
    // height is the detail band's.
    const QRectF banda(origenBanda(),
                       QSizeF(area.width() / std::max(1, pg.columnas), pl.detalle.alto));
    p.setPen(QPen(QColor(0xd0, 0x80, 0x30), 1, Qt::DotLine));
    p.drawRect(rect(banda));

    // Translating to the sheet origin and scaling by px/mm lets dibujarPagina draw in millimetres;
    // only page 0 is shown, clipped to the sheet.
    if (muestra_ && muestra_->cantidadPaginas() > 0) {
        p.save();
        p.translate(aPantalla({0, 0}));
        p.scale(esc, esc);
        p.setClipRect(QRectF(0, 0, pg.ancho, pg.alto));
        dibujarPagina(p, *muestra_, 0);
        p.restore();
    }

    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < modelo_->objetos().size(); ++i) {
        const bool sel = modelo_->seleccion().contains(i);
        p.setPen(QPen(sel ? QColor(0x20, 0x60, 0xe0) : QColor(0xb0, 0xb0, 0xb0), 1,
                      sel ? Qt::SolidLine : Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        QRectF caja = rect(cajaEnHoja(i)).normalized();
        // While dragging, selected boxes are drawn shifted by the snapped offset; the model
        // changes only on release.
        if (sel && (modo_ == Modo::Mover))
            caja.translate((actual_ - inicio_) * esc);
        p.drawRect(caja);
        // Objects the engine refused are crossed out in red.
        if (sinDibujar_.contains(modelo_->objetos()[i].nombre)) {
            p.setPen(QPen(Qt::red, 1));
            p.drawLine(caja.topLeft(), caja.bottomRight());
            p.drawLine(caja.bottomLeft(), caja.topRight());
        }
    }
    // cajasInicio_ holds the proposed box in sheet mm, refreshed at each move.
    if (modo_ == Modo::Redimensionar && modelo_->seleccion().size() == 1) {
        p.setPen(QPen(QColor(0x20, 0x60, 0xe0), 1, Qt::DashLine));
        p.drawRect(rect(cajasInicio_.value(0)).normalized());
    }
    // Handles appear only at rest with exactly one object selected.
    if (modelo_->seleccion().size() == 1 && modo_ == Modo::Nada) {
        const QRectF r = rect(cajaEnHoja(modelo_->seleccion().first()));
        p.setPen(QColor(0x20, 0x60, 0xe0));
        p.setBrush(Qt::white);
        for (const QPointF& a : asas(r))
            p.drawRect(QRectF(a - QPointF(kAsa, kAsa), QSizeF(2 * kAsa, 2 * kAsa)));
    }
    if (modo_ == Modo::Marco || modo_ == Modo::Colocar) {
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(aPantalla(inicio_), aPantalla(actual_)).normalized());
    }
    // The engine's message is written below the sheet.
    if (!errorMuestra_.isEmpty()) {
        p.setPen(Qt::darkRed);
        p.drawText(QRectF(hoja.left(), hoja.bottom() + 4, width(), 40),
                   Qt::AlignLeft | Qt::TextWordWrap, errorMuestra_);
    }
    dibujarReglas(p);
}

void Lienzo::dibujarReglas(QPainter& p) {
    const double esc = pixelesPorMm();
    const Pagina& pg = modelo_->plantilla().pagina;
    p.fillRect(QRect(0, 0, width(), kRegla), QColor(0xf0, 0xf0, 0xf0));
    p.fillRect(QRect(0, 0, kRegla, height()), QColor(0xf0, 0xf0, 0xf0));
    p.setPen(Qt::black);
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    // At 96 dpi and 100% (3.78 px/mm) a tick lands every 2 mm; on that step the mid-length 5 mm
    // ticks fall only on multiples of 10.
    const int paso = esc >= 8 ? 1 : (esc >= 3 ? 2 : 5);  // a tick every mm when there is room
    for (int mm = 0; mm <= int(pg.ancho); mm += paso) {
        const double x = aPantalla({double(mm), 0}).x();
        const int largo = mm % 10 == 0 ? 10 : (mm % 5 == 0 ? 6 : 3);
        p.drawLine(QPointF(x, kRegla - largo), QPointF(x, kRegla));
        if (mm % 10 == 0)
            p.drawText(QPointF(x + 2, 10), QString::number(mm));
    }
    for (int mm = 0; mm <= int(pg.alto); mm += paso) {
        const double y = aPantalla({0, double(mm)}).y();
        const int largo = mm % 10 == 0 ? 10 : (mm % 5 == 0 ? 6 : 3);
        p.drawLine(QPointF(kRegla - largo, y), QPointF(kRegla, y));
        if (mm % 10 == 0)
            p.drawText(QPointF(2, y + 10), QString::number(mm));
    }
    // Covers the corner where the two rulers overlap.
    p.fillRect(QRect(0, 0, kRegla, kRegla), QColor(0xe0, 0xe0, 0xe0));
    p.drawText(QRect(0, 0, kRegla, kRegla), Qt::AlignCenter, QStringLiteral("mm"));
}

// Checks run in order: an armed kind places, a handle resizes, an object selects or drags, empty
// space starts a marquee.
void Lienzo::mousePressEvent(QMouseEvent* e) {
    setFocus();
    if (e->button() != Qt::LeftButton)
        return;
    inicio_ = actual_ = aMilimetros(e->position());
    if (armado_) {
        modo_ = Modo::Colocar;
        return;
    }
    const bool suma = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    asa_ = suma ? -1 : asaEn(e->position());  // adding to the selection never resizes
    cajasInicio_.clear();
    if (asa_ >= 0) {
        modo_ = Modo::Redimensionar;
        // Seeded with the current box so the first paint in resize mode has a preview before any
        // move.
        cajasInicio_.append(cajaEnHoja(modelo_->seleccion().first()));
        return;
    }
    const int i = objetoEn(inicio_);
    // Empty space clears the selection unless Shift or Ctrl is held, which keeps it for an
    // additive marquee.
    if (i < 0) {
        if (!suma)
            modelo_->seleccionar({});
        modo_ = Modo::Marco;
        return;
    }
    QList<int> sel = modelo_->seleccion();
    // Shift or Ctrl toggles the object in or out of the selection and starts no drag.
    if (suma) {
        if (sel.contains(i))
            sel.removeAll(i);
        else
            sel.append(i);
        modelo_->seleccionar(sel);
        modo_ = Modo::Nada;
        return;
    }
    // Pressing an already selected object keeps the whole selection, so a group moves together.
    if (!sel.contains(i))
        modelo_->seleccionar({i});
    modo_ = Modo::Mover;
}

// A double click must not toggle a shift-selected object back out.
void Lienzo::mouseDoubleClickEvent(QMouseEvent* e) {
    // QWidget's default handler would hand the double click to mousePressEvent as another press;
    // accepting it here swallows it.
    e->accept();
}

void Lienzo::mouseMoveEvent(QMouseEvent* e) {
    // At rest only the cursor reacts: handles 0/4, 1/5, 2/6 and 3/7 share a shape. An armed kind
    // keeps the cross.
    if (modo_ == Modo::Nada) {
        const int asa = asaEn(e->position());
        static const Qt::CursorShape cursores[] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor,
                                                   Qt::SizeBDiagCursor, Qt::SizeHorCursor};
        if (!armado_)
            setCursor(asa >= 0 ? cursores[asa % 4] : Qt::ArrowCursor);
        return;
    }
    actual_ = aMilimetros(e->position());
    if (modo_ == Modo::Mover) {
        // The selection's first box lands on the grid; the others keep their distance to it.
        const QRectF primera = modelo_->objetos()[modelo_->seleccion().first()].caja;
        // Grid 5 mm, first box left at 12, drag 6.3 → ajustar(18.3) = 20, so the applied offset is
        // 8.
        const QPointF d = actual_ - inicio_;
        actual_ = inicio_ + QPointF(ajustar(primera.left() + d.x()) - primera.left(),
                                    ajustar(primera.top() + d.y()) - primera.top());
    } else if (modo_ == Modo::Redimensionar) {
        // The pointer snaps in band coordinates and returns to sheet ones; the handle picks which
        // edges follow it, so dragging past the opposite edge inverts the box.
        QRectF r = cajaEnHoja(modelo_->seleccion().first());
        const QPointF o = origenBanda();
        const double x = ajustar(actual_.x() - o.x()) + o.x();
        const double y = ajustar(actual_.y() - o.y()) + o.y();
        switch (asa_) {
            case 0:
                r.setTopLeft({x, y});
                break;
            case 1:
                r.setTop(y);
                break;
            case 2:
                r.setTopRight({x, y});
                break;
            case 3:
                r.setRight(x);
                break;
            case 4:
                r.setBottomRight({x, y});
                break;
            case 5:
                r.setBottom(y);
                break;
            case 6:
                r.setBottomLeft({x, y});
                break;
            case 7:
                r.setLeft(x);
                break;
        }
        cajasInicio_ = {r};
    }
    update();
}

void Lienzo::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    // The mode is cleared first so the closing repaint shows the idle state.
    const Modo modo = modo_;
    modo_ = Modo::Nada;
    const QPointF origen = origenBanda();
    if (modo == Modo::Mover) {
        const QPointF d = actual_ - inicio_;
        // A press without movement creates no undo step.
        if (!d.isNull())
            modelo_->cambiarObjetos(
                modelo_->seleccion(), [d](Objeto& o) { o.caja.translate(d); },
                QStringLiteral("Mover"));
    } else if (modo == Modo::Redimensionar && !cajasInicio_.isEmpty()) {
        // A line keeps its direction through its box's sign; everything else stays upright.
        const QRectF nueva = cajasInicio_.first().translated(-origen);
        modelo_->cambiarObjetos(
            modelo_->seleccion(),
            [nueva](Objeto& o) {
                o.caja = o.tipo == TipoObjeto::Linea ? nueva : nueva.normalized();
            },
            QStringLiteral("Cambiar tamaño"));
    } else if (modo == Modo::Marco) {
        const QRectF marco = QRectF(inicio_, actual_).normalized();
        QList<int> sel = (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))
                             ? modelo_->seleccion()
                             : QList<int>{};
        // A click without dragging selects nothing; it only keeps or clears the selection.
        if (marco.width() > 0 || marco.height() > 0)
            for (int i = 0; i < modelo_->objetos().size(); ++i)
                if (marco.intersects(cajaEnHoja(i).normalized()))
                    sel.append(i);
        modelo_->seleccionar(sel);
    } else if (modo == Modo::Colocar && armado_) {
        // Placement corners snap in band coordinates, and the box stays band-relative as objects
        // are stored.
        auto enRejilla = [this, origen](const QPointF& q) {
            return QPointF(ajustar(q.x() - origen.x()), ajustar(q.y() - origen.y()));
        };
        QRectF r = QRectF(enRejilla(inicio_), enRejilla(actual_)).normalized();
        // A click without a drag gets a size that fits the kind.
        if (r.width() < 1 || r.height() < 1) {
            const bool codigo = esCodigo(*armado_);
            // For example 30×8 mm for codes, 20×4 mm for other kinds.
            r.setSize(codigo ? QSizeF(30, 8) : QSizeF(20, 4));
        }
        Objeto o;
        o.tipo = *armado_;
        o.caja = r;
        // Text kinds start showing their kind's name rather than nothing.
        if (o.tipo == TipoObjeto::Texto || o.tipo == TipoObjeto::Memo)
            o.texto = nombreTipo(o.tipo);
        if (o.tipo == TipoObjeto::Codigo2D || o.tipo == TipoObjeto::Codigo2DDatos) {
            o.barras.simbologia = Simbologia::Qr;
            o.barras.anchoModulo = 0;
        }
        // After adding, placement disarms and objetoColocado is emitted.
        modelo_->agregarObjeto(o);
        armar(std::nullopt);
        emit objetoColocado();
    }
    update();
}

void Lienzo::keyPressEvent(QKeyEvent* e) {
    const QList<int> sel = modelo_->seleccion();
    // Escape disarms and clears the selection even when nothing is selected.
    if (e->key() == Qt::Key_Escape) {
        armar(std::nullopt);
        modelo_->seleccionar({});
        return;
    }
    if (sel.isEmpty()) {
        QWidget::keyPressEvent(e);
        return;
    }
    // Delete removes every selected object in one call.
    if (e->key() == Qt::Key_Delete) {
        modelo_->quitarObjetos(sel);
        return;
    }
    double dx = 0, dy = 0;
    switch (e->key()) {
        case Qt::Key_Left:
            dx = -1;
            break;
        case Qt::Key_Right:
            dx = 1;
            break;
        case Qt::Key_Up:
            dy = -1;
            break;
        case Qt::Key_Down:
            dy = 1;
            break;
        default:
            QWidget::keyPressEvent(e);
            return;
    }
    // A grid step, or a tenth of a millimetre with Ctrl; Shift resizes instead of moving.
    const double paso = (e->modifiers() & Qt::ControlModifier) ? 0.1 : rejilla_;
    dx *= paso;
    dy *= paso;
    // The fusion kind merges repeated key presses into one undo step; a size never drops below 0.1
    // mm.
    if (e->modifiers() & Qt::ShiftModifier)
        modelo_->cambiarObjetos(
            sel,
            [dx, dy](Objeto& o) {
                o.caja.setWidth(std::max(0.1, o.caja.width() + dx));
                o.caja.setHeight(std::max(0.1, o.caja.height() + dy));
            },
            QStringLiteral("Cambiar tamaño"), ModeloDisenador::Fusion::CambiarTamano);
    else
        modelo_->cambiarObjetos(
            sel, [dx, dy](Objeto& o) { o.caja.translate(dx, dy); }, QStringLiteral("Mover"),
            ModeloDisenador::Fusion::Mover);
}

void Lienzo::wheelEvent(QWheelEvent* e) {
    // Without Ctrl the wheel is ignored so a parent can scroll.
    if (!(e->modifiers() & Qt::ControlModifier)) {
        e->ignore();
        return;
    }
    // Integer steps: 100 → 125 → 156 up, 100 → 80 down; setZoom also leaves fit mode.
    setZoom(e->angleDelta().y() > 0 ? zoom_ * 5 / 4 : zoom_ * 4 / 5);
}

}  // namespace reporte
