/*
 * Shows a document one page at a time inside a scroll area. The inner Hoja widget is resized to
 * the page at the current zoom and paints it scaled to millimetres, with the frames of the last
 * bar-code check on top. VistaPrevia holds the document, page, zoom, fit mode and readings, and
 * every size change goes through ajustar, which resizes and repaints Hoja. VentanaVistaPrevia adds
 * a toolbar whose buttons drive page, zoom, fit and check. It refreshes its labels from the view's
 * signals and prints through the print dialog.
 */
#include "VistaPrevia.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "ErrorReporte.h"
#include "Salida.h"

namespace reporte {

// The sheet itself. It reads its VistaPrevia's zoom, page and readings directly to size and paint
// itself.
class VistaPrevia::Hoja : public QWidget {
public:
    explicit Hoja(VistaPrevia* vista) : QWidget(vista), vista_(vista) {}

    // Worked: at 100 % on a 96 dpi screen this is 96/25.4 ≈ 3.78 pixels per millimetre.
    double pixelesPorMm() const { return vista_->zoom_ / 100.0 * logicalDpiX() / 25.4; }

    QSize tamano() const {
        const Documento* d = vista_->documento();
        if (!d || vista_->zoom_ <= 0)
            return {0, 0};
        const double s = pixelesPorMm();
        // Rounded up so the last partial pixel of the sheet stays inside the widget: a 210 mm page
        // at 3.78 px/mm is 793.7, so 794 pixels.
        return {int(std::ceil(d->tamano().width() * s)), int(std::ceil(d->tamano().height() * s))};
    }

    QColor color = Qt::white;

protected:
    void paintEvent(QPaintEvent*) override {
        const Documento* d = vista_->documento();
        if (!d || vista_->zoom_ <= 0)
            return;
        QPainter p(this);
        // The page colour is filled even when the page index is past the document's end, which
        // leaves a blank sheet.
        p.fillRect(rect(), color);
        if (vista_->pagina_ >= d->cantidadPaginas())
            return;
        const double s = pixelesPorMm();
        // From here on the unit is the millimetre, so the 0.5 pen and margins below are half a
        // millimetre at any zoom.
        p.scale(s, s);
        dibujarPagina(p, *d, vista_->pagina_);
        for (const LecturaCodigo& l : vista_->lecturas_) {
            const QColor c = l.correcto ? QColor(0, 150, 60) : QColor(210, 0, 30);
            p.setPen(QPen(c, 0.5));
            // The frame's hue at alpha 40, so the code stays visible under it.
            p.setBrush(QColor(c.red(), c.green(), c.blue(), 40));
            p.drawRect(l.caja.adjusted(-0.5, -0.5, 0.5, 0.5));
        }
    }

    void mousePressEvent(QMouseEvent* e) override {
        emit vista_->pulsada();
        // Accepting keeps the press from reaching the scroll area, whose own handler would emit
        // pulsada a second time.
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }

private:
    VistaPrevia* vista_;
};

VistaPrevia::VistaPrevia(QWidget* padre) : QScrollArea(padre), hoja_(new Hoja(this)) {
    setObjectName(QStringLiteral("VistaPrevia"));
    setWidget(hoja_);
    setAlignment(Qt::AlignCenter);
    // Not resizable: Hoja keeps the size ajustar gives it, and AlignCenter centres it when it is
    // smaller than the viewport.
    setWidgetResizable(false);
    ajustar();
}

void VistaPrevia::setDocumento(std::shared_ptr<const Documento> documento) {
    documento_ = std::move(documento);
    // A new document always starts at its first page with no readings; after limpiar the signal
    // carries a total of 0.
    pagina_ = 0;
    lecturas_.clear();
    ajustar();
    emit paginaCambiada(pagina_, paginas());
}

void VistaPrevia::limpiar() {
    setDocumento(nullptr);
}

void VistaPrevia::setZoom(int porcentaje) {
    // An explicit zoom leaves fit mode, so later resizes keep it.
    ajuste_ = Ajuste::Ninguno;
    aplicarZoom(porcentaje);
}

void VistaPrevia::setAjuste(Ajuste a) {
    ajuste_ = a;
    // Choosing Ninguno keeps the current zoom as it is.
    if (a != Ajuste::Ninguno)
        aplicarZoom(zoomAjustado());
}

void VistaPrevia::resizeEvent(QResizeEvent* e) {
    // The base class runs first so that maximumViewportSize reflects the new size before the fit
    // is recomputed.
    QScrollArea::resizeEvent(e);
    if (ajuste_ != Ajuste::Ninguno)
        aplicarZoom(zoomAjustado());
}

int VistaPrevia::zoomAjustado() const {
    // With no document or an empty page there is nothing to fit, so the zoom stays.
    if (!documento_ || documento_->tamano().isEmpty())
        return zoom_;
    const QSize libre = maximumViewportSize();
    const double pixelesPorMm100 = logicalDpiX() / 25.4;
    const QSizeF pagina = documento_->tamano();
    // escala is in screen pixels per millimetre of paper.
    double escala = libre.width() / pagina.width();
    if (ajuste_ == Ajuste::PaginaCompleta)
        escala = std::min(escala, libre.height() / pagina.height());
    else if (escala * pagina.height() > libre.height())  // the scroll bar takes its part
        escala = (libre.width() - verticalScrollBar()->sizeHint().width()) / pagina.width();
    // Worked: 800 × 600 free pixels, an A4 page of 210 × 297 mm and 96 dpi give min(3.81, 2.02) =
    // 2.02 px/mm; over 3.78 that is 0.534, so 53 %. The result is never below 1 %.
    return std::max(1, int(std::floor(escala / pixelesPorMm100 * 100)));
}

void VistaPrevia::aplicarZoom(int porcentaje) {
    // Negative values become 0, which shows nothing; an unchanged value emits no signal.
    porcentaje = std::max(0, porcentaje);
    if (porcentaje == zoom_)
        return;
    zoom_ = porcentaje;
    ajustar();
    emit zoomCambiado(zoom_);
}

void VistaPrevia::irAPagina(int indice) {
    const int n = paginas();
    if (n == 0)
        return;
    // Indices out of range are clamped, so paginaSiguiente on the last page does nothing.
    indice = std::clamp(indice, 0, n - 1);
    if (indice == pagina_)
        return;
    pagina_ = indice;
    // Readings belong to the page they were taken on.
    lecturas_.clear();
    hoja_->update();
    emit paginaCambiada(pagina_, n);
}

QVector<LecturaCodigo> VistaPrevia::verificarCodigos(double dpi) {
    lecturas_.clear();
    // Renders with default drawing options, not a printer's. The old readings are cleared even
    // when there is no document.
    if (documento_)
        lecturas_ = reporte::verificarCodigos(*documento_, pagina_, dpi);
    hoja_->update();
    return lecturas_;
}

void VistaPrevia::setColorPagina(const QColor& c) {
    hoja_->color = c;
    hoja_->update();
}

void VistaPrevia::mousePressEvent(QMouseEvent* e) {
    emit pulsada();
    QScrollArea::mousePressEvent(e);
}

void VistaPrevia::ajustar() {
    hoja_->resize(hoja_->tamano());
    hoja_->update();
}

VentanaVistaPrevia::VentanaVistaPrevia(std::shared_ptr<const Documento> documento, QWidget* padre)
    : QWidget(padre, Qt::Window),
      vista_(new VistaPrevia(this)),
      lblPagina_(new QLabel(this)),
      lblZoom_(new QLabel(this)) {
    // Closing deletes the window, and with it the view's share of the document.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("VentanaVistaPrevia"));
    setWindowTitle(documento && !documento->plantilla().tituloPdf.isEmpty()
                       ? documento->plantilla().tituloPdf
                       : QStringLiteral("Vista previa"));

    // Each button gets an object name and uses its help text as both tooltip and accessible name.
    auto boton = [this](const QString& nombre, const QString& texto, const QString& ayuda) {
        auto* b = new QToolButton(this);
        b->setObjectName(nombre);
        b->setText(texto);
        b->setToolTip(ayuda);
        b->setAccessibleName(ayuda);
        return b;
    };
    QToolButton* imprimir = boton(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"),
                                  QStringLiteral("Imprimir"));
    QToolButton* primera =
        boton(QStringLiteral("btnPrimera"), QStringLiteral("|<"), QStringLiteral("Primera página"));
    QToolButton* anterior = boton(QStringLiteral("btnAnterior"), QStringLiteral("<"),
                                  QStringLiteral("Página anterior"));
    QToolButton* siguiente = boton(QStringLiteral("btnSiguiente"), QStringLiteral(">"),
                                   QStringLiteral("Página siguiente"));
    QToolButton* ultima =
        boton(QStringLiteral("btnUltima"), QStringLiteral(">|"), QStringLiteral("Última página"));
    QToolButton* alejar =
        boton(QStringLiteral("btnAlejar"), QStringLiteral("-"), QStringLiteral("Alejar"));
    QToolButton* acercar =
        boton(QStringLiteral("btnAcercar"), QStringLiteral("+"), QStringLiteral("Acercar"));
    QToolButton* pagina =
        boton(QStringLiteral("btnPaginaCompleta"), QStringLiteral("Página completa"),
              QStringLiteral("Página completa"));
    QToolButton* ancho = boton(QStringLiteral("btnAnchoPagina"), QStringLiteral("Ancho de página"),
                               QStringLiteral("Ancho de página"));
    QToolButton* verificar =
        boton(QStringLiteral("btnVerificarCodigos"), QStringLiteral("Verificar códigos"),
              QStringLiteral("Leer los códigos de barras de la página"));
    lblVerificacion_ = new QLabel(this);
    lblVerificacion_->setObjectName(QStringLiteral("lblVerificacion"));
    lblPagina_->setObjectName(QStringLiteral("lblPagina"));
    lblZoom_->setObjectName(QStringLiteral("lblZoom"));

    auto* barra = new QHBoxLayout;
    barra->addWidget(imprimir);
    barra->addSpacing(12);
    barra->addWidget(primera);
    barra->addWidget(anterior);
    barra->addWidget(lblPagina_);
    barra->addWidget(siguiente);
    barra->addWidget(ultima);
    barra->addSpacing(12);
    barra->addWidget(alejar);
    barra->addWidget(lblZoom_);
    barra->addWidget(acercar);
    barra->addWidget(pagina);
    barra->addWidget(ancho);
    barra->addSpacing(12);
    barra->addWidget(verificar);
    barra->addWidget(lblVerificacion_);
    barra->addStretch();
    auto* capas = new QVBoxLayout(this);
    capas->addLayout(barra);
    capas->addWidget(vista_, 1);

    connect(imprimir, &QToolButton::clicked, this, &VentanaVistaPrevia::imprimir);
    connect(verificar, &QToolButton::clicked, this, [this] {
        // The summary stays until the page changes, when paginaCambiada clears it.
        lblVerificacion_->setText(resumenVerificacion(vista_->verificarCodigos(dpiVerificacion_)));
    });
    connect(vista_, &VistaPrevia::paginaCambiada, lblVerificacion_, &QLabel::clear);
    connect(primera, &QToolButton::clicked, vista_, &VistaPrevia::primeraPagina);
    connect(anterior, &QToolButton::clicked, vista_, &VistaPrevia::paginaAnterior);
    connect(siguiente, &QToolButton::clicked, vista_, &VistaPrevia::paginaSiguiente);
    connect(ultima, &QToolButton::clicked, vista_, &VistaPrevia::ultimaPagina);
    // Steps of a quarter of the zoom: as fine at 30% as at 300%.
    connect(alejar, &QToolButton::clicked, this,
            [this] { vista_->setZoom(std::max(10, vista_->zoom() * 4 / 5)); });
    // Worked: 100 becomes 125 here and 80 on the way out, with the steps bounded at 800 and 10.
    // Both go through setZoom, so they leave fit mode.
    connect(acercar, &QToolButton::clicked, this,
            [this] { vista_->setZoom(std::min(800, vista_->zoom() * 5 / 4)); });
    connect(pagina, &QToolButton::clicked, this,
            [this] { vista_->setAjuste(VistaPrevia::Ajuste::PaginaCompleta); });
    connect(ancho, &QToolButton::clicked, this,
            [this] { vista_->setAjuste(VistaPrevia::Ajuste::AnchoPagina); });
    connect(vista_, &VistaPrevia::zoomCambiado, this, &VentanaVistaPrevia::actualizar);
    connect(vista_, &VistaPrevia::paginaCambiada, this, &VentanaVistaPrevia::actualizar);

    // The document goes in before the fit so that zoomAjustado measures its page. actualizar is
    // called directly because no signal fires when the fitted zoom equals the current one.
    vista_->setDocumento(std::move(documento));
    vista_->setAjuste(VistaPrevia::Ajuste::PaginaCompleta);
    actualizar();
    // Two thirds of the screen: room for a sheet to be read whole.
    const QSize pantalla = screen()->availableGeometry().size();
    // Never smaller than 720 × 480, even on a small screen.
    resize(std::max(720, pantalla.width() * 2 / 3), std::max(480, pantalla.height() * 2 / 3));
}

void VentanaVistaPrevia::actualizar() {
    lblPagina_->setText(QStringLiteral("%1 de %2")
                            .arg(vista_->paginas() ? vista_->pagina() + 1 : 0)
                            .arg(vista_->paginas()));
    lblZoom_->setText(QStringLiteral("%1 %").arg(vista_->zoom()));
}

void VentanaVistaPrevia::imprimir() {
    const Documento* d = vista_->documento();
    if (!d)
        return;
    // A preset printer name that is not installed is ignored, and the dialog offers the system's
    // default.
    QPrinter printer(QPrinter::HighResolution);
    const QPrinterInfo info = QPrinterInfo::printerInfo(impresora_);
    if (!info.isNull())
        printer.setPrinterName(info.printerName());
    printer.setDocName(d->plantilla().nombreTrabajo);
    // The page layout comes from the document's size, so the dialog opens on the label's paper.
    printer.setPageLayout(distribucionPagina(d->tamano()));
    QPrintDialog dialogo(&printer, this);
    dialogo.setWindowTitle(windowTitle());
    if (dialogo.exec() != QDialog::Accepted)
        return;
    try {
        reporte::imprimir(
            *d, printer,
            opcionesImpresion_ ? opcionesImpresion_(printer.printerName()) : OpcionesDibujo{});
    } catch (const ErrorReporte& e) {
        // Only ErrorReporte is caught and shown; any other exception propagates.
        QMessageBox::critical(this, windowTitle(), plataforma::textoError(e));
    }
}

void VentanaVistaPrevia::keyPressEvent(QKeyEvent* e) {
    // Escape with a modifier, or any other key, goes to the base class.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace reporte
