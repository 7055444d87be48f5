#pragma once

#include <QApplication>
#include <exception>
#include <functional>

namespace plataforma {

// The application object, with the program's one event boundary: an exception that leaves an
// event handler (a menu item, a button, a key, a timer tick, a tab being shown) is caught here
// and handed to the failure handler instead of ending the program. Without a handler it is
// written to the log, so nothing is swallowed unseen.
class Aplicacion : public QApplication {
    Q_OBJECT
public:
    using ManejadorFallas = std::function<void(const std::exception&)>;

    Aplicacion(int& argc, char** argv);

    // The handler shows the failure and puts the window back in a usable state; it must not
    // throw. An empty handler goes back to the log.
    void setManejadorFallas(ManejadorFallas manejador) { manejador_ = std::move(manejador); }

    // The running application when it is one of these; null otherwise.
    static Aplicacion* instancia();

    bool notify(QObject* receptor, QEvent* evento) override;

private:
    void reportar(const std::exception& e);

    ManejadorFallas manejador_;
    bool reportando_ = false;
};

}  // namespace plataforma
