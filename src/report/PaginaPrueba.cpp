/*
 * Builds the calibration template in code instead of reading it from a file. Everything goes into
 * one detail band as tall as the sheet: a frame rectangle, ruler ticks, a centre cross and a Code
 * 39 symbol of kDatosPrueba. Ticks are lines whose box has zero width or zero height, so each one
 * draws straight along one edge of its box. Each object gets a distinct name, so lookups and
 * scripts can tell them apart.
 */
#include "PaginaPrueba.h"

#include <algorithm>

namespace reporte {

namespace {

Objeto linea(const QString& nombre, const QRectF& caja, double grosor = 0.15) {
    Objeto o;
    o.tipo = TipoObjeto::Linea;
    o.nombre = nombre;
    o.caja = caja;
    o.grosor = grosor;
    return o;
}

}  // namespace

Plantilla plantillaDePrueba(const QSizeF& tamano) {
    Plantilla p;
    p.nombre = QStringLiteral("Página de prueba");
    p.nombreTrabajo = p.nombre;
    p.tituloPdf = p.nombre;
    p.pagina.ancho = tamano.width();
    p.pagina.alto = tamano.height();
    p.detalle.alto = tamano.height();
    QVector<Objeto>& o = p.detalle.objetos;

    const double borde = 2;
    const QRectF marco(borde, borde, tamano.width() - 2 * borde, tamano.height() - 2 * borde);
    Objeto r;
    r.tipo = TipoObjeto::Rectangulo;
    r.nombre = QStringLiteral("marco");
    r.caja = marco;
    r.grosor = 0.2;
    o.append(r);

    // Tick length in mm: 3 at every 10 mm, 2 at every 5 mm, 1 otherwise. For example, mm 15 gives
    // 2 and mm 20 gives 3.
    auto largo = [](int mm) { return mm % 10 == 0 ? 3.0 : mm % 5 == 0 ? 2.0 : 1.0; };
    // Ticks stop short of the frame's far edge. On a 100 mm wide sheet the frame ends at 98, so
    // the last tick is mm 95, drawn at x = 97.
    for (int mm = 1; borde + mm < marco.right(); ++mm)
        o.append(linea(QStringLiteral("reglaH%1").arg(mm),
                       QRectF(borde + mm, borde, 0, largo(mm))));
    for (int mm = 1; borde + mm < marco.bottom(); ++mm)
        o.append(linea(QStringLiteral("reglaV%1").arg(mm),
                       QRectF(borde, borde + mm, largo(mm), 0)));

    const QPointF centro = marco.center();
    o.append(linea(QStringLiteral("centroH"), QRectF(centro.x() - 3, centro.y(), 6, 0)));
    o.append(linea(QStringLiteral("centroV"), QRectF(centro.x(), centro.y() - 3, 0, 6)));

    // Below the centre mark, as wide as the frame allows.
    Objeto c;
    c.tipo = TipoObjeto::CodigoBarras;
    c.nombre = QStringLiteral("codigo");
    c.texto = kDatosPrueba;
    c.barras.simbologia = Simbologia::Code39;
    c.barras.anchoModulo = 0.254;
    c.alineacionH = AlineacionH::Centro;
    // Half the frame's height less 5 mm, kept between 3 and 12 mm. An A4 frame 293 mm high gives
    // 141.5, clamped to 12. A frame 6 mm high gives -2, raised to 3.
    const double altoCodigo = std::clamp(marco.height() / 2 - 5, 3.0, 12.0);
    c.caja = QRectF(marco.left() + 4, centro.y() + 4, marco.width() - 8, altoCodigo);
    o.append(c);
    return p;
}

}  // namespace reporte
