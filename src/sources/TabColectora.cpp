/*
 * Builds the collector-app tab from its form and hands its workstation label, period box and start
 * button to the caller, which drives them.
 */
#include "TabColectora.h"

#include <QRegularExpressionValidator>

#include "ui_TabColectora.h"

namespace fuentes {

TabColectora::TabColectora(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TabColectora>()) {
    // The validator's parent is the box, so it is deleted along with the box.
    ui_->setupUi(this);
    // Seconds from 0 to 99: digits only, the length is the form's.
    ui_->edTemporizador->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), ui_->edTemporizador));
}

TabColectora::~TabColectora() = default;

QLabel* TabColectora::lblEquipo() const {
    return ui_->lblEquipo;
}

QLineEdit* TabColectora::edTemporizador() const {
    return ui_->edTemporizador;
}

QPushButton* TabColectora::pbIniciar() const {
    return ui_->pbIniciar;
}

}  // namespace fuentes
