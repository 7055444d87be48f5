/*
 * Provides the filter that moves the focus on with Enter and the helper that lays a tab at the top
 * of its page.
 */
#include "Formulario.h"

#include <QVBoxLayout>

#include "Teclas.h"

namespace fuentes {

AvanceConEnter::AvanceConEnter(QObject* padre, std::initializer_list<QWidget*> campos)
    : QObject(padre) {
    for (QWidget* c : campos) c->installEventFilter(this);
}

bool AvanceConEnter::eventFilter(QObject* objeto, QEvent* e) {
    if (!esEnter(e))
        return QObject::eventFilter(objeto, e);
    auto* campo = static_cast<QWidget*>(objeto);
    // Follows the focus chain from the field, stopping once it wraps back to it, and takes the
    // first enabled, visible control that accepts Tab focus and has no focus proxy.
    for (QWidget* w = campo->nextInFocusChain(); w && w != campo; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() &&
            !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    // Enter is consumed even when no control qualifies, so the field itself never receives it.
    return true;
}

void colocarEnPagina(QWidget* pagina, QWidget* tab) {
    auto* caja = new QVBoxLayout(pagina);
    caja->setContentsMargins(0, 0, 0, 0);
    caja->addWidget(tab);
    // The stretch keeps the tab at its natural height instead of spreading over the page.
    caja->addStretch();
}

}  // namespace fuentes
