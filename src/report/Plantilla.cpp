/*
 * Implements the template model's queries and checks. These cover the symbology groups, whether an
 * empty code still has to print, case-insensitive lookup of parameters and objects, refusal of
 * templates missing required parameters, and the label-sheet geometry check. Object lookup walks
 * objetos() in header, detail, footer order, so the first band holding a name wins.
 */
#include "Plantilla.h"

#include "ErrorReporte.h"

namespace reporte {

bool esDosDimensiones(Simbologia s) {
    return s == Simbologia::Qr || s == Simbologia::DataMatrix || s == Simbologia::Pdf417;
}

bool esDosAnchos(Simbologia s) {
    return s == Simbologia::Code39 || s == Simbologia::Code39Extendido ||
           s == Simbologia::Intercalado2de5;
}

// An explicit template setting decides first. Otherwise a fixed-data code always counts as
// required. A data code counts only when its field is one of the article keys, compared without
// regard to case.
bool codigoObligatorio(const Objeto& o) {
    if (o.barras.obligatorio)
        return *o.barras.obligatorio;
    // Every article has its keys; a lot, a serial, an expiry date or a note may be missing.
    static const QStringList kClavesArticulo{QStringLiteral("CLAVE_BARRAS"),
                                             QStringLiteral("CLAVE_TEXTO"),
                                             QStringLiteral("ARTICULO_ID")};
    return !esDatos(o.tipo) || kClavesArticulo.contains(o.campo, Qt::CaseInsensitive);
}

// Returns the first match. The pointer points into `parametros`, so it is only valid while that
// vector is unchanged.
const Parametro* Plantilla::parametro(const QString& buscado) const {
    for (const Parametro& p : parametros)
        if (p.nombre.compare(buscado, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

const Objeto* Plantilla::objeto(const QString& buscado) const {
    for (const Objeto* o : objetos())
        if (o->nombre.compare(buscado, Qt::CaseInsensitive) == 0)
            return o;
    return nullptr;
}

// The pointers point into each band's vector of objects. They stay valid only while the template
// is neither edited nor destroyed.
QVector<const Objeto*> Plantilla::objetos() const {
    QVector<const Objeto*> todos;
    auto agregar = [&todos](const Banda& b) {
        for (const Objeto& o : b.objetos) todos.append(&o);
    };
    if (encabezado)
        agregar(*encabezado);
    agregar(detalle);
    if (pie)
        agregar(*pie);
    return todos;
}

QStringList parametrosFaltantes(const Plantilla& p, const QStringList& requeridos) {
    QStringList faltan;
    for (const QString& r : requeridos)
        if (!p.parametro(r))
            faltan.append(r);
    return faltan;
}

// Returns quietly when nothing is missing. Otherwise the message uses the singular form for one
// name and joins several with commas, e.g. "los parámetros FECHA, LOTE".
void exigirParametros(const Plantilla& p, const QStringList& requeridos) {
    const QStringList faltan = parametrosFaltantes(p, requeridos);
    if (faltan.isEmpty())
        return;
    const QString nombre = p.nombre.isEmpty() ? QStringLiteral("(sin nombre)") : p.nombre;
    if (faltan.size() == 1)
        throw ErrorReporte(
            QStringLiteral("La plantilla \"%1\" no tiene el parámetro %2; no se puede llenar.")
                .arg(nombre, faltan.first()));
    throw ErrorReporte(
        QStringLiteral("La plantilla \"%1\" no tiene los parámetros %2; no se puede llenar.")
            .arg(nombre, faltan.join(QStringLiteral(", "))));
}

// `eps` lets a pitch exactly equal to the label size pass despite floating rounding. Pitch is
// checked only along an axis with more than one label, since a single row or column never steps.
QString problemaHoja(const Hoja& h, const QSizeF& etiqueta) {
    const auto mm = [](double v) { return QString::number(v, 'g', 6); };
    const double eps = 1e-6;
    if ((h.columnas > 1 && h.pasoHorizontal + eps < etiqueta.width()) ||
        (h.filas > 1 && h.pasoVertical + eps < etiqueta.height()))
        return QStringLiteral(
                   "el paso de la hoja es menor que la etiqueta (%1 x %2 mm): las "
                   "etiquetas se encimarían")
            .arg(mm(etiqueta.width()), mm(etiqueta.height()));
    // Only the last label is tested against the sheet's edges, with 0.01 mm of tolerance. With 2
    // rows of 3 columns this is position 5, at column 2 and row 1.
    const QPointF ultima = h.origen(h.etiquetas() - 1);
    if (ultima.x() + etiqueta.width() > h.ancho + 0.01 ||
        ultima.y() + etiqueta.height() > h.alto + 0.01)
        return QStringLiteral("las %1 x %2 etiquetas no caben en la hoja de %3 x %4 mm")
            .arg(h.filas)
            .arg(h.columnas)
            .arg(mm(h.ancho), mm(h.alto));
    return {};
}

}  // namespace reporte
