/*
 * Sets up the "Cambio de Precios" tab from its generated form and hands its path field, log and
 * buttons to the caller, which wires them; the tab itself only filters the path field's key
 * presses.
 */
#include "TabCambioPrecios.h"

#include <QKeyEvent>

#include "ui_TabCambioPrecios.h"

namespace importaciones {

TabCambioPrecios::TabCambioPrecios(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TabCambioPrecios>()) {
    ui_->setupUi(this);
    // The tab watches the path field so eventFilter sees Enter before the field does.
    ui_->edRutaPrecios->installEventFilter(this);
}

TabCambioPrecios::~TabCambioPrecios() = default;

QLineEdit* TabCambioPrecios::edRutaPrecios() const {
    return ui_->edRutaPrecios;
}

QPlainTextEdit* TabCambioPrecios::mLogPrecios() const {
    return ui_->mLogPrecios;
}

QPushButton* TabCambioPrecios::btnExaminaPrecios() const {
    return ui_->btnExaminaPrecios;
}

QPushButton* TabCambioPrecios::btnCambiarPrecio() const {
    return ui_->btnCambiarPrecio;
}

bool TabCambioPrecios::eventFilter(QObject* objeto, QEvent* e) {
    if (objeto == ui_->edRutaPrecios && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        // Return or Enter moves the focus on and is consumed, so the field never receives it.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, e);
}

}  // namespace importaciones
