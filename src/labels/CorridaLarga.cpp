#include "CorridaLarga.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <functional>

#include "Ocupado.h"
#include "VentanaSalida.h"
#include "platform/Ui.h"

namespace etiquetas {

namespace {

bool esEntrada(QEvent::Type t) {
    switch (t) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::DragEnter:
        case QEvent::Drop:
        case QEvent::Close:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Drops input meant for any control but the footer's ("Cancelar") and those of a modal dialog
// the run opened. Window-level events pass: the window hands them on to the control under the
// pointer or with the focus, and that hand-over is where they stop. A press that is dropped
// tells the user why (`rechazada`), as a command refused for the same reason does.
class CorridaLarga::BloqueoEntrada : public QObject {
public:
    BloqueoEntrada(QWidget* libre, std::function<void()> rechazada)
        : libre_(libre), rechazada_(std::move(rechazada)) {
        qApp->installEventFilter(this);
    }
    ~BloqueoEntrada() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override {
        if (!esEntrada(e->type()))
            return false;
        QWidget* modal = QApplication::activeModalWidget();
        auto* control = qobject_cast<QWidget*>(objeto);
        if (!control)
            // A menu's or a button's shortcut goes to its action, not to a control.
            return e->type() == QEvent::Shortcut && !modal;
        if (modal && control->window() == modal)
            return false;
        if (libre_ && (control == libre_ || libre_->isAncestorOf(control)) &&
            e->type() != QEvent::ShortcutOverride && e->type() != QEvent::Close)
            return false;
        if (e->type() == QEvent::ShortcutOverride)
            e->accept();  // taken by the control, so no shortcut fires either
        else
            e->ignore();  // a refused close leaves the window open
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::KeyPress)
            rechazada_();
        return true;
    }

private:
    QPointer<QWidget> libre_;
    std::function<void()> rechazada_;
};

CorridaLarga::CorridaLarga(Ocupado& ocupado, bool& bandera, VentanaSalida& ventana,
                           plataforma::Ui& ui)
    : ocupado_(ocupado),
      bandera_(bandera),
      ventana_(ventana),
      ui_(ui),
      bloqueo_(std::make_unique<BloqueoEntrada>(ventana.pieProgreso(),
                                                [&ocupado] { ocupado.libre(); })) {
    bandera_ = true;
    ocupado_.cancelar = false;
}

CorridaLarga::~CorridaLarga() {
    if (total_ > 0)
        ventana_.mostrarProgreso(false);
    // What arrived since the last unit is still queued: it is dropped while the block holds.
    try {
        ui_.procesarEventos();
    } catch (...) {
        // A handler's failure during the drain is the event boundary's to show.
    }
    bloqueo_.reset();
    bandera_ = false;
    ocupado_.cancelar = false;
}

void CorridaLarga::contar(int total, const QString& unidad) {
    total_ = total;
    hechas_ = 0;
    if (total <= 0)
        return ventana_.mostrarProgreso(false);
    ventana_.setUnidadProgreso(unidad);
    ventana_.setMaximoProgreso(total);
    ventana_.setPosicionProgreso(0);
    ventana_.mostrarProgreso(true);
    ui_.procesarEventos();
}

bool CorridaLarga::avanzar(int n) {
    hechas_ += n;
    ventana_.setPosicionProgreso(hechas_);
    ui_.procesarEventos();
    if (ocupado_.cancelar) {
        ocupado_.cancelar = false;
        cancelada_ = true;
    }
    return !cancelada_;
}

}  // namespace etiquetas
