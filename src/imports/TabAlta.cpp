/*
 * Builds the "Alta de Artículos" tab from its generated form and reads its controls back as one
 * OpcionesAlta: the path, the header checkbox and, for names and for keys, a duplicate policy
 * taken from which of three radio buttons is checked. The buttons are handed out for the caller to
 * connect.
 */
#include "TabAlta.h"

#include <QRadioButton>

#include "ui_TabAlta.h"

namespace importaciones {

namespace {

// A group's item index is its policy; none checked is a policy of its own.
Politica politica(const QList<QRadioButton*>& items) {
    // The button's position becomes the policy value: the second button checked gives
    // static_cast<Politica>(1), so the list order must follow the enum's order.
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            return static_cast<Politica>(i);
    return Politica::Ninguna;
}

}  // namespace

TabAlta::TabAlta(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TabAlta>()) {
    ui_->setupUi(this);
}

TabAlta::~TabAlta() = default;

OpcionesAlta TabAlta::opciones() const {
    OpcionesAlta o;
    o.ruta = ui_->edRuta->text();
    o.encabezado = ui_->cheArtEncabezado->isChecked();
    o.nombres = politica(
        {ui_->rbArticulosDuplicados0, ui_->rbArticulosDuplicados1, ui_->rbArticulosDuplicados2});
    o.claves = politica({ui_->rbArticulosClvDuplicada0, ui_->rbArticulosClvDuplicada1,
                         ui_->rbArticulosClvDuplicada2});
    return o;
}

void TabAlta::setRuta(const QString& ruta) {
    ui_->edRuta->setText(ruta);
}

void TabAlta::limpiarLog() {
    ui_->mLog->clear();
}

void TabAlta::agregarLog(const QString& linea) {
    ui_->mLog->appendPlainText(linea);
}

QPushButton* TabAlta::btnExaminar() const {
    return ui_->btnExaminar;
}

QPushButton* TabAlta::btnCargarArticulos() const {
    return ui_->btnCargarArticulos;
}

}  // namespace importaciones
