#pragma once

#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <memory>
#include <optional>

#include "report/Documento.h"
#include "report/Plantilla.h"

namespace reporte {

class ModeloDisenador;
class Reporte;

// The page at its real size (zoom 100 %), with rulers in millimetres, the grid, the margins and
// the detail band, drawn through the engine itself with sample contents. Selects, moves and
// resizes objects with the mouse and the arrow keys, and places new ones.
class Lienzo : public QWidget {
    Q_OBJECT
public:
    explicit Lienzo(ModeloDisenador* modelo, QWidget* padre = nullptr);
    ~Lienzo() override;

    int zoom() const { return zoom_; }
    // A zoom chosen by hand: the canvas stops fitting its space.
    void setZoom(int porcentaje);
    // While fitting (as a template opens), `encajar` sets the largest zoom at which the whole
    // page, rulers included, shows in `area` (the space the canvas is shown in), within the
    // zoom's range; a zoom set by hand ends it.
    void setEncajando(bool si) { encajando_ = si; }
    bool encajando() const { return encajando_; }
    void encajar(const QSize& area);
    int zoomQueCabe(const QSize& area) const;
    double rejilla() const { return rejilla_; }
    void setRejilla(double mm);
    bool ajustarARejilla() const { return ajustar_; }
    void setAjustarARejilla(bool si);

    // The next press on the page places an object of this kind; nullopt goes back to selecting.
    void armar(std::optional<TipoObjeto> tipo);
    std::optional<TipoObjeto> armado() const { return armado_; }

    // Screen position of a point of the page in mm, and the reverse.
    QPointF aPantalla(const QPointF& mm) const;
    QPointF aMilimetros(const QPointF& px) const;
    double pixelesPorMm() const;

    QSize sizeHint() const override;

    // Objects the engine refused to draw (crossed out in red), and its message.
    const QStringList& sinDibujar() const { return sinDibujar_; }
    const QString& errorMuestra() const { return errorMuestra_; }

signals:
    void objetoColocado();
    void zoomCambiado(int porcentaje);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    enum class Modo { Nada, Mover, Redimensionar, Marco, Colocar };

    void reconstruir();
    void aplicarZoom(int porcentaje);
    QSize tamanoCon(int zoom) const;
    QPointF origenBanda() const;  // the detail band's top-left corner on the sheet, mm
    QRectF cajaEnHoja(int indice) const;
    int objetoEn(const QPointF& mm) const;
    int asaEn(const QPointF& px) const;  // 0..7 around the single selection, -1 none
    double ajustar(double mm) const;
    void dibujarReglas(QPainter& p);

    ModeloDisenador* modelo_;
    std::unique_ptr<Reporte> reporte_;
    std::shared_ptr<const Documento> muestra_;
    QString errorMuestra_;
    QStringList sinDibujar_;
    int zoom_ = 100;
    bool encajando_ = false;
    double rejilla_ = 1.0;
    bool ajustar_ = true;
    std::optional<TipoObjeto> armado_;

    Modo modo_ = Modo::Nada;
    QPointF inicio_;  // mm, where the drag began
    QPointF actual_;
    int asa_ = -1;
    QVector<QRectF> cajasInicio_;  // the selection's boxes when the drag began
};

// A copy of `p` the engine can draw without data: data objects show their field's name
// (bar codes a sample of their symbology), and the script does not run.
Plantilla plantillaDeMuestra(const Plantilla& p);

}  // namespace reporte
