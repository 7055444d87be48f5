#include "TabRuta.h"

#include "Teclas.h"
#include "ui_TabRuta.h"

namespace fuentes {

TabRuta::TabRuta(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TabRuta>()) {
    ui_->setupUi(this);
    auto* enter = new EnterComoTab(this);
    ui_->dbRuta->installEventFilter(enter);
}

TabRuta::~TabRuta() = default;

}  // namespace fuentes
