/*
 * Builds the calibration dialog from the printer's current values: two millimetre offsets and a
 * bar reduction in points, laid out as a form with OK, Cancel and a test-page button. OK and
 * Cancel only close the dialog; the caller reads the result through calibracion(), which takes the
 * spin boxes' values at the moment it is called. The test-page button hands those same live values
 * to the callback, so nothing has to be accepted first.
 */
#include "TfrmCalibracion.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

namespace etiquetas {

namespace {

// Each offset can move -50 to 50 mm in quarter-millimetre steps, so two decimals show every step
// exactly (for example 1.25 mm).
QDoubleSpinBox* desplazamiento(const char* nombre, double valor) {
    auto* s = new QDoubleSpinBox;
    s->setObjectName(QLatin1String(nombre));
    s->setRange(-50, 50);
    s->setDecimals(2);
    s->setSingleStep(0.25);
    s->setSuffix(QStringLiteral(" mm"));
    s->setValue(valor);
    return s;
}

}  // namespace

TfrmCalibracion::TfrmCalibracion(const QString& impresora, const sesion::Calibracion& actual,
                                 ImprimirPrueba imprimirPrueba, QWidget* padre)
    : QDialog(padre) {
    setObjectName(QStringLiteral("frmCalibracion"));
    setWindowTitle(QStringLiteral("Calibración de %1").arg(impresora));
    auto* f = new QFormLayout(this);
    edHorizontal_ = desplazamiento("edHorizontal", actual.horizontal);
    edVertical_ = desplazamiento("edVertical", actual.vertical);
    edReduccion_ = new QSpinBox;
    edReduccion_->setObjectName(QStringLiteral("edReduccionBarras"));
    edReduccion_->setRange(0, 5);
    // Gives the singular suffix for exactly 1 and the plural for everything else, 0 included ("0
    // puntos", "1 punto", "3 puntos").
    auto sufijo = [this](int puntos) {
        edReduccion_->setSuffix(puntos == 1 ? QStringLiteral(" punto") : QStringLiteral(" puntos"));
    };
    // The spin box itself is the context object, so the connection goes away with the widget.
    connect(edReduccion_, &QSpinBox::valueChanged, edReduccion_, sufijo);
    // setValue clamps to 0..5 and emits valueChanged only when the value changes, so a stored 0
    // leaves the default 0 untouched and sets no suffix.
    edReduccion_->setValue(actual.reduccionBarras);
    // This direct call gives the suffix for the initial value whether or not the signal fired.
    sufijo(edReduccion_->value());
    f->addRow(QStringLiteral("Mover a la &derecha:"), edHorizontal_);
    f->addRow(QStringLiteral("Mover hacia &abajo:"), edVertical_);
    f->addRow(QStringLiteral("&Adelgazar barras:"), edReduccion_);

    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* prueba =
        botones->addButton(QStringLiteral("&Página de prueba"), QDialogButtonBox::ActionRole);
    prueba->setObjectName(QStringLiteral("btnPaginaPrueba"));
    f->addRow(botones);
    connect(botones, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The callback is moved into the lambda, and calibracion() runs on each click, so repeated
    // test pages follow the edits.
    connect(prueba, &QPushButton::clicked, this,
            [this, imprimir = std::move(imprimirPrueba)] { imprimir(calibracion()); });
}

// The braces fill Calibracion in its member order: horizontal, vertical, then the bar reduction.
sesion::Calibracion TfrmCalibracion::calibracion() const {
    return {edHorizontal_->value(), edVertical_->value(), edReduccion_->value()};
}

}  // namespace etiquetas
