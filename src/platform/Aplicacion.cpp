#include "Aplicacion.h"

#include <QtGlobal>
#include <stdexcept>

namespace plataforma {

Aplicacion::Aplicacion(int& argc, char** argv) : QApplication(argc, argv) {}

Aplicacion* Aplicacion::instancia() {
    return qobject_cast<Aplicacion*>(QCoreApplication::instance());
}

bool Aplicacion::notify(QObject* receptor, QEvent* evento) {
    try {
        return QApplication::notify(receptor, evento);
    } catch (const std::exception& e) {
        reportar(e);
    } catch (...) {
        reportar(std::runtime_error("Error desconocido."));
    }
    return false;
}

void Aplicacion::reportar(const std::exception& e) {
    // The handler shows a modal box, whose own events come back through here; a failure
    // raised while one is being reported goes to the log rather than stacking boxes.
    if (!manejador_ || reportando_) {
        qWarning("%s", e.what());
        return;
    }
    reportando_ = true;
    try {
        manejador_(e);
    } catch (const std::exception& otra) {
        qWarning("%s", otra.what());
    }
    reportando_ = false;
}

}  // namespace plataforma
