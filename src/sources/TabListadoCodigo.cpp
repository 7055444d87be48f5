/*
 * Builds the code-list tab and turns Enter and F4 in its three text boxes, and clicks on its two
 * buttons, into signals. The tab itself does no lookup.
 */
#include "TabListadoCodigo.h"

#include "Teclas.h"
#include "ui_TabListadoCodigo.h"

namespace fuentes {

TabListadoCodigo::TabListadoCodigo(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::TabListadoCodigo>()) {
    ui_->setupUi(this);
    // All three boxes share this one filter, which tells the key side (key and count boxes) apart
    // from the article box.
    for (QLineEdit* campo : {ui_->edClave, ui_->edNumero, ui_->edArticulo})
        campo->installEventFilter(this);
    connect(ui_->btnAgregar, &QPushButton::clicked, this, &TabListadoCodigo::agregar);
    connect(ui_->btnLimpiarListado, &QPushButton::clicked, this, &TabListadoCodigo::limpiarListado);
}

TabListadoCodigo::~TabListadoCodigo() = default;

QLineEdit* TabListadoCodigo::edClave() const {
    return ui_->edClave;
}

QLineEdit* TabListadoCodigo::edArticulo() const {
    return ui_->edArticulo;
}

QLineEdit* TabListadoCodigo::edNumero() const {
    return ui_->edNumero;
}

QPushButton* TabListadoCodigo::btnAgregar() const {
    return ui_->btnAgregar;
}

bool TabListadoCodigo::eventFilter(QObject* objeto, QEvent* e) {
    const bool enClave = objeto == ui_->edClave || objeto == ui_->edNumero;
    if (!enClave && objeto != ui_->edArticulo)
        return QWidget::eventFilter(objeto, e);
    if (esEnter(e)) {
        // The count field looks up the key field's text, as the key field does.
        const QLineEdit* texto = enClave ? ui_->edClave : ui_->edArticulo;
        // Enter on an empty lookup text moves focus on instead of asking for a search, so a bare
        // Enter works like Tab.
        if (texto->text().isEmpty())
            focusNextChild();
        else
            emit(enClave ? buscarClave() : buscarNombre());
        // Returning true keeps Enter from reaching the box itself.
        return true;
    }
    if (esTecla(e, Qt::Key_F4)) {
        emit(enClave ? dialogoClave() : dialogoNombre());
        // F4 is consumed the same way once its dialog is asked for.
        return true;
    }
    return QWidget::eventFilter(objeto, e);
}

}  // namespace fuentes
