/*
 * Sets up the route tab from its form and gives its Dato box to AvanceConEnter.
 */
#include "TabRuta.h"

#include "Formulario.h"
#include "ui_TabRuta.h"

namespace fuentes {

TabRuta::TabRuta(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TabRuta>()) {
    ui_->setupUi(this);
    new AvanceConEnter(this, {ui_->dbRuta});
}

TabRuta::~TabRuta() = default;

}  // namespace fuentes
