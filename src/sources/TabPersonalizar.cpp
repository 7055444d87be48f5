/*
 * Sets up the custom-label tab from its form and hands its three text boxes to AvanceConEnter,
 * which is all the tab does.
 */
#include "TabPersonalizar.h"

#include "Formulario.h"
#include "ui_TabPersonalizar.h"

namespace fuentes {

TabPersonalizar::TabPersonalizar(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TabPersonalizar>()) {
    ui_->setupUi(this);
    new AvanceConEnter(this, {ui_->edPClvTexto, ui_->edPClvBarra, ui_->edPDescripcion});
}

TabPersonalizar::~TabPersonalizar() = default;

}  // namespace fuentes
