#include "PedidoTerminar.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#ifndef Q_OS_WIN
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace plataforma {

#ifdef Q_OS_WIN

void alPedirTerminar(std::function<void()>) {}

#else

namespace {

// The handler may only do what is safe in a signal: write a byte to the event loop's end of a
// socket pair, or end the process.
int tuberia[2] = {-1, -1};
volatile sig_atomic_t pedidos = 0;

void alRecibir(int senal) {
    if (pedidos != 0)
        ::_exit(128 + senal);
    pedidos = 1;
    const char uno = 1;
    [[maybe_unused]] const ssize_t n = ::write(tuberia[1], &uno, 1);
}

}  // namespace

void alPedirTerminar(std::function<void()> terminar) {
    if (tuberia[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, tuberia) != 0)
        return;
    auto* aviso =
        new QSocketNotifier(tuberia[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(aviso, &QSocketNotifier::activated, aviso,
                     [aviso, terminar = std::move(terminar)] {
                         char c;
                         [[maybe_unused]] const ssize_t n = ::read(tuberia[0], &c, 1);
                         aviso->setEnabled(false);
                         terminar();
                     });
    struct sigaction accion {};
    accion.sa_handler = alRecibir;
    sigemptyset(&accion.sa_mask);
    accion.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &accion, nullptr);
    ::sigaction(SIGINT, &accion, nullptr);
}

#endif

}  // namespace plataforma
