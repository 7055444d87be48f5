#pragma once

#include <QCoreApplication>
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

// Enter in the controls that install it moves the focus on, as Tab does.
class EnterComoTab : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* control, QEvent* e) override {
        if (!esEnter(e))
            return false;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(control, &tab);
        return true;
    }
};

}  // namespace fuentes
