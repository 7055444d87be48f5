/*
 * Edits the label sheet of a page setup in a checkable group box. It holds fields for the sheet's
 * size, rows, columns, first offset and pitch, a sketch, and a line naming the problem
 * problemaHoja finds. Every field change, the toggle and setEtiqueta run actualizar. actualizar
 * rebuilds the Hoja from the fields, redraws the sketch and emits validezCambiada.
 */
#include "EditorHoja.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>

namespace reporte {

namespace {

QDoubleSpinBox* milimetros(const char* nombre, double valor) {
    auto* s = new QDoubleSpinBox;
    s->setObjectName(QLatin1String(nombre));
    // Millimetre fields take 0 to 2000 with three decimals.
    s->setRange(0, 2000);
    s->setDecimals(3);
    s->setSuffix(QStringLiteral(" mm"));
    s->setValue(valor);
    return s;
}

QSpinBox* cuenta(const char* nombre, int valor) {
    auto* s = new QSpinBox;
    s->setObjectName(QLatin1String(nombre));
    // Counts run from 1 to 500, so a sheet always has at least one row and one column.
    s->setRange(1, 500);
    s->setValue(valor);
    return s;
}

// The sheet in outline with every label's place; the first label filled.
QPixmap dibujar(const Hoja& h, const QSizeF& etiqueta, bool valida) {
    // Fits the longer side into 220 pixels; the max with 1 mm avoids dividing by zero. Worked: a
    // 210 × 297 mm sheet gives min(1.05, 0.74) = 0.74 pixels per millimetre.
    const double escala = std::min(220 / std::max(h.ancho, 1.0), 220 / std::max(h.alto, 1.0));
    // Two spare pixels and the translate by one keep the cosmetic-pen outline inside the pixmap.
    QPixmap px(int(h.ancho * escala) + 2, int(h.alto * escala) + 2);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(1, 1);
    p.scale(escala, escala);
    p.setPen(QPen(Qt::darkGray, 0));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(0, 0, h.ancho, h.alto));
    // Red outlines mark a sheet that has a problem.
    p.setPen(QPen(valida ? QColor(0x2a, 0x6f, 0xb0) : Qt::red, 0));
    // At most 5000 label outlines are drawn, whatever the counts give; only the first one is
    // filled.
    for (int i = 0; i < std::min(h.etiquetas(), 5000); ++i) {
        p.setBrush(i == 0 ? QColor(0x2a, 0x6f, 0xb0, 90) : QColor(Qt::transparent));
        p.drawRoundedRect(QRectF(h.origen(i), etiqueta), 1, 1);
    }
    return px;
}

}  // namespace

EditorHoja::EditorHoja(const std::optional<Hoja>& hoja, const QSizeF& etiqueta, QWidget* padre)
    : QGroupBox(QStringLiteral("&Hoja de etiquetas"), padre), etiqueta_(etiqueta) {
    setObjectName(QStringLiteral("grpHoja"));
    setCheckable(true);
    setChecked(hoja.has_value());
    Hoja h = hoja.value_or(Hoja{});
    // Without a sheet, Hoja's defaults are shown with the pitch set to the label's size, and the
    // group starts unchecked.
    if (!hoja) {  // a first guess: one label, pitched by its own size
        h.pasoHorizontal = etiqueta.width();
        h.pasoVertical = etiqueta.height();
    }
    auto* f = new QFormLayout(this);
    edAncho_ = milimetros("edAnchoHoja", h.ancho);
    edAlto_ = milimetros("edAltoHoja", h.alto);
    edFilas_ = cuenta("edFilasHoja", h.filas);
    edColumnas_ = cuenta("edColumnasHoja", h.columnas);
    edIzquierda_ = milimetros("edIzquierdaHoja", h.izquierda);
    edArriba_ = milimetros("edArribaHoja", h.arriba);
    edPasoH_ = milimetros("edPasoHorizontal", h.pasoHorizontal);
    edPasoV_ = milimetros("edPasoVertical", h.pasoVertical);
    f->addRow(QStringLiteral("Ancho de la hoja:"), edAncho_);
    f->addRow(QStringLiteral("Alto de la hoja:"), edAlto_);
    f->addRow(QStringLiteral("Filas:"), edFilas_);
    f->addRow(QStringLiteral("Columnas:"), edColumnas_);
    f->addRow(QStringLiteral("Primera etiqueta desde la izquierda:"), edIzquierda_);
    f->addRow(QStringLiteral("Primera etiqueta desde arriba:"), edArriba_);
    f->addRow(QStringLiteral("Paso horizontal:"), edPasoH_);
    f->addRow(QStringLiteral("Paso vertical:"), edPasoV_);
    bosquejo_ = new QLabel;
    bosquejo_->setObjectName(QStringLiteral("lblBosquejoHoja"));
    bosquejo_->setAlignment(Qt::AlignCenter);
    f->addRow(bosquejo_);
    lblProblema_ = new QLabel;
    lblProblema_->setObjectName(QStringLiteral("lblProblemaHoja"));
    lblProblema_->setStyleSheet(QStringLiteral("color: #b00020"));
    lblProblema_->setWordWrap(true);
    f->addRow(lblProblema_);

    for (QDoubleSpinBox* s : {edAncho_, edAlto_, edIzquierda_, edArriba_, edPasoH_, edPasoV_})
        connect(s, &QDoubleSpinBox::valueChanged, this, &EditorHoja::actualizar);
    for (QSpinBox* s : {edFilas_, edColumnas_})
        connect(s, &QSpinBox::valueChanged, this, &EditorHoja::actualizar);
    connect(this, &QGroupBox::toggled, this, &EditorHoja::actualizar);
    actualizar();
}

std::optional<Hoja> EditorHoja::hoja() const {
    if (!isChecked())
        return std::nullopt;
    // The fields follow Hoja's member order, because it is brace-initialised.
    return Hoja{edAncho_->value(),     edAlto_->value(),   edFilas_->value(), edColumnas_->value(),
                edIzquierda_->value(), edArriba_->value(), edPasoH_->value(), edPasoV_->value()};
}

void EditorHoja::setEtiqueta(const QSizeF& etiqueta) {
    etiqueta_ = etiqueta;
    actualizar();
}

void EditorHoja::actualizar() {
    const auto h = hoja();
    // An unchecked group has no sheet and so no problem.
    const QString problema = h ? problemaHoja(*h, etiqueta_) : QString();
    lblProblema_->setText(problema.isEmpty() ? QString()
                                             : problema.left(1).toUpper() + problema.mid(1) + '.');
    bosquejo_->setPixmap(h ? dibujar(*h, etiqueta_, problema.isEmpty()) : QPixmap());
    // Emitted on every update, and true whenever the group is off.
    emit validezCambiada(problema.isEmpty());
}

}  // namespace reporte
