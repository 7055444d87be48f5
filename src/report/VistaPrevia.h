#pragma once

#include <QColor>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <memory>

#include "Documento.h"
#include "VerificacionCodigos.h"

class QLabel;
class QToolButton;

namespace reporte {

// Shows the pages of a document, one at a time, at a zoom in percent (100: the sheet's real
// size on screen; 0 shows nothing). The same drawing as print and PDF.
class VistaPrevia : public QScrollArea {
    Q_OBJECT
public:
    explicit VistaPrevia(QWidget* padre = nullptr);

    void setDocumento(std::shared_ptr<const Documento> documento);
    void limpiar();
    const Documento* documento() const { return documento_.get(); }

    int zoom() const { return zoom_; }
    // A zoom the user sets stays as it is; a fitted one follows the window's size.
    void setZoom(int porcentaje);
    enum class Ajuste { Ninguno, PaginaCompleta, AnchoPagina };
    Ajuste ajuste() const { return ajuste_; }
    void setAjuste(Ajuste a);

    int pagina() const { return pagina_; }  // 0-based
    int paginas() const { return documento_ ? documento_->cantidadPaginas() : 0; }
    void irAPagina(int indice);
    void primeraPagina() { irAPagina(0); }
    void paginaAnterior() { irAPagina(pagina_ - 1); }
    void paginaSiguiente() { irAPagina(pagina_ + 1); }
    void ultimaPagina() { irAPagina(paginas() - 1); }

    void setColorPagina(const QColor& c);

    // "Verificar códigos": decodes the bar codes of the page shown, rendered at `dpi`, and
    // frames each one green when it reads back its data, red when not, until the page or the
    // document changes.
    QVector<LecturaCodigo> verificarCodigos(double dpi = kDpiVerificacion);

signals:
    void zoomCambiado(int porcentaje);
    void paginaCambiada(int indice, int total);
    void pulsada();  // a click on the page or around it

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    class Hoja;
    void ajustar();
    void aplicarZoom(int porcentaje);
    // The zoom at which the page fits the room the window gives it.
    int zoomAjustado() const;

    Hoja* hoja_;
    std::shared_ptr<const Documento> documento_;
    int zoom_ = 100;
    Ajuste ajuste_ = Ajuste::Ninguno;
    int pagina_ = 0;
    QVector<LecturaCodigo> lecturas_;  // of the page shown, from the last check
};

// The preview window: page navigation, zoom and a print button that offers the print dialog.
// Modeless; it deletes itself when closed.
class VentanaVistaPrevia : public QWidget {
    Q_OBJECT
public:
    explicit VentanaVistaPrevia(std::shared_ptr<const Documento> documento,
                                QWidget* padre = nullptr);

    VistaPrevia* vista() const { return vista_; }
    // The printer the print dialog offers first.
    void setImpresora(const QString& nombre) { impresora_ = nombre; }
    // The options printing uses on the printer chosen in the print dialog (its calibration).
    using OpcionesPorImpresora = std::function<OpcionesDibujo(const QString& impresora)>;
    void setOpcionesImpresion(OpcionesPorImpresora o) { opcionesImpresion_ = std::move(o); }
    // The resolution "Verificar códigos" renders at: the printer's.
    void setDpiVerificacion(double dpi) { dpiVerificacion_ = dpi; }

public slots:
    void imprimir();

protected:
    // Escape closes the window, as it does a dialog.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void actualizar();

    VistaPrevia* vista_;
    QLabel* lblPagina_;
    QLabel* lblZoom_;
    QString impresora_;
    OpcionesPorImpresora opcionesImpresion_;
    QLabel* lblVerificacion_;
    double dpiVerificacion_ = kDpiVerificacion;
};

}  // namespace reporte
