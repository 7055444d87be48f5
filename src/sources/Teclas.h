#pragma once

#include <QKeyEvent>
#include <QObject>

namespace fuentes {

// A key press of `tecla`, without regard to modifiers; Enter counts for either Enter key, since
// scanners send one or the other.
inline bool esTecla(const QEvent* e, int tecla) {
    if (e->type() != QEvent::KeyPress)
        return false;
    const int pulsada = static_cast<const QKeyEvent*>(e)->key();
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
        return pulsada == Qt::Key_Return || pulsada == Qt::Key_Enter;
    return pulsada == tecla;
}

inline bool esEnter(const QEvent* e) {
    return esTecla(e, Qt::Key_Return);
}

}  // namespace fuentes
