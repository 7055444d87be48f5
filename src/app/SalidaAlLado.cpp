#include "SalidaAlLado.h"

#include <QBoxLayout>
#include <QEvent>
#include <algorithm>

#include "labels/GridEtiquetas.h"

SalidaAlLado::SalidaAlLado(QWidget& trabajo, QBoxLayout& caja, const etiquetas::GridEtiquetas& grid,
                           QWidget& salida)
    : QObject(&trabajo), trabajo_(trabajo), caja_(caja), grid_(grid), salida_(salida) {
    trabajo_.installEventFilter(this);
    ajustar();
}

bool SalidaAlLado::eventFilter(QObject* objeto, QEvent* e) {
    if (objeto == &trabajo_ && e->type() == QEvent::Resize)
        ajustar();
    return QObject::eventFilter(objeto, e);
}

void SalidaAlLado::ajustar() {
    // The room decides, not the layout's outcome: the choice never feeds back into itself.
    const int debajo =
        grid_.alturaPara(kFilasVisibles) + caja_.spacing() + salida_.minimumSizeHint().height();
    const bool alLado = trabajo_.height() < debajo;
    // Beside the list the panel takes the whole height and a third of the width at most
    // (never less than its controls need); below it, no more height than its controls.
    salida_.setSizePolicy(QSizePolicy::Preferred,
                          alLado ? QSizePolicy::Preferred : QSizePolicy::Maximum);
    salida_.setMaximumWidth(alLado
                                ? std::max(salida_.minimumSizeHint().width(), trabajo_.width() / 3)
                                : QWIDGETSIZE_MAX);
    caja_.setDirection(alLado ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}
