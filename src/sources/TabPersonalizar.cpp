#include "TabPersonalizar.h"

#include "Teclas.h"
#include "ui_TabPersonalizar.h"

namespace fuentes {

TabPersonalizar::TabPersonalizar(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TabPersonalizar>()) {
    ui_->setupUi(this);
    auto* enter = new EnterComoTab(this);
    ui_->edPClvTexto->installEventFilter(enter);
    ui_->edPClvBarra->installEventFilter(enter);
    ui_->edPDescripcion->installEventFilter(enter);
}

TabPersonalizar::~TabPersonalizar() = default;

}  // namespace fuentes
