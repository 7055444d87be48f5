/*
 * Builds the start-position spin boxes and the calibration button, and keeps the spin boxes'
 * ranges tied to the selected template's sheet. The owner reads the start with fila() and
 * columna() and calls reiniciar() once a part-used sheet is used up.
 */
#include "PanelHoja.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace etiquetas {

PanelHoja::PanelHoja(QWidget* padre) : QWidget(padre) {
    setObjectName(QStringLiteral("pnlHoja"));
    auto* l = new QGridLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    lblInicio_ = new QLabel(QStringLiteral("Empezar en fila / columna"));
    lblInicio_->setObjectName(QStringLiteral("lblInicioHoja"));
    edFila_ = new QSpinBox;
    edFila_->setObjectName(QStringLiteral("edFilaInicio"));
    edFila_->setAccessibleName(QStringLiteral("Fila de inicio"));
    edColumna_ = new QSpinBox;
    edColumna_->setObjectName(QStringLiteral("edColumnaInicio"));
    edColumna_->setAccessibleName(QStringLiteral("Columna de inicio"));
    // The label's mnemonic moves the focus to the row box.
    lblInicio_->setBuddy(edFila_);
    btnCalibrar_ = new QPushButton(QStringLiteral("Calibrar impresora..."));
    btnCalibrar_->setObjectName(QStringLiteral("btnCalibrar"));
    l->addWidget(lblInicio_, 0, 0, 1, 2);
    l->addWidget(edFila_, 1, 0);
    l->addWidget(edColumna_, 1, 1);
    l->addWidget(btnCalibrar_, 2, 0, 1, 2);
    // The click only travels on as calibrarPulsado; the owner connects it to the calibration
    // dialog.
    connect(btnCalibrar_, &QPushButton::clicked, this, &PanelHoja::calibrarPulsado);
    // Starts with the start position hidden and both ranges at 1..1, until a template with a sheet
    // is set.
    setHoja(std::nullopt);
}

void PanelHoja::setHoja(const std::optional<reporte::Hoja>& hoja) {
    // Setting the range clamps the current value: a 7 left from a larger sheet becomes 4 on a
    // sheet of 4 rows, and becomes 1 when there is no sheet.
    edFila_->setRange(1, hoja ? hoja->filas : 1);
    edColumna_->setRange(1, hoja ? hoja->columnas : 1);
    // The calibration button stays visible either way; only the label and the two spin boxes
    // follow the sheet.
    for (QWidget* w : {static_cast<QWidget*>(lblInicio_), static_cast<QWidget*>(edFila_),
                       static_cast<QWidget*>(edColumna_)})
        w->setVisible(hoja.has_value());
}

int PanelHoja::fila() const {
    return edFila_->value();
}

int PanelHoja::columna() const {
    return edColumna_->value();
}

void PanelHoja::reiniciar() {
    edFila_->setValue(1);
    edColumna_->setValue(1);
}

}  // namespace etiquetas
