/*
 * Relays each accepted loopback connection to the target port through four threads, a reader and a
 * writer per direction, joined by a queue of chunks stamped with their release time. The acceptor
 * thread keeps every connection until the relay is destroyed. Readers also update the shared
 * round-trip counter. Destruction stops the acceptor, closes the listener, then destroys each
 * connection, whose sockets are shut down so all threads can be joined.
 */
#include "RelevoRetardo.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <stdexcept>

namespace prueba {

namespace {

using Reloj = std::chrono::steady_clock;

// Turns off Nagle's algorithm so small chunks go out at once and only the intended delay is added.
void sinDemora(int s) {
    int uno = 1;
    ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &uno, sizeof uno);
}

bool escribirTodo(int s, const char* datos, size_t n) {
    while (n > 0) {
        // MSG_NOSIGNAL makes a write to a closed peer fail instead of raising SIGPIPE. Partial
        // sends loop until every byte is out, and a zero or negative result returns false.
        const ssize_t w = ::send(s, datos, n, MSG_NOSIGNAL);
        if (w <= 0)
            return false;
        datos += w;
        n -= size_t(w);
    }
    return true;
}

}  // namespace

// One relayed connection: per direction a reader that stamps each chunk and a writer that
// passes it on once its time has come.
struct RelevoRetardo::Conexion {
    struct Trozo {
        Reloj::time_point salida;
        std::string datos;
    };
    struct Sentido {
        int origen;
        int destino;
        std::mutex m;
        std::condition_variable cv;
        std::deque<Trozo> cola;
        bool fin = false;
        std::thread lector;
        std::thread escritor;
    };

    Conexion(RelevoRetardo& r, int cliente, int servidor) : relevo(r) {
        ida.origen = cliente;
        ida.destino = servidor;
        vuelta.origen = servidor;
        vuelta.destino = cliente;
        for (Sentido* s : {&ida, &vuelta}) {
            s->lector = std::thread([this, s] { leer(*s); });
            s->escritor = std::thread([this, s] { escribir(*s); });
        }
    }
    // Shutting both sockets down first makes any blocked recv return, so the readers end and set
    // fin and the writers drain and stop; otherwise the joins would wait.
    ~Conexion() {
        ::shutdown(ida.origen, SHUT_RDWR);
        ::shutdown(vuelta.origen, SHUT_RDWR);
        for (Sentido* s : {&ida, &vuelta}) {
            s->lector.join();
            s->escritor.join();
        }
        ::close(ida.origen);
        ::close(vuelta.origen);
    }

    void leer(Sentido& s) {
        char buf[65536];
        for (;;) {
            const ssize_t n = ::recv(s.origen, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            // A request is what the client says until the server answers.
            if (&s == &ida) {
                // A client chunk arms the flag and only the first server chunk after it counts.
                // Client chunks A and B followed by server chunks X and Y count one round trip,
                // not two.
                esperaRespuesta = true;
            } else if (esperaRespuesta.exchange(false)) {
                ++relevo.idasYVueltas_;
            }
            // The half round trip in milliseconds, as a double, becomes a steady_clock duration;
            // with a 40 ms round trip each chunk leaves 20 ms after it was read.
            const auto salida =
                Reloj::now() + std::chrono::duration_cast<Reloj::duration>(
                                   std::chrono::duration<double, std::milli>(relevo.mitadMs_));
            std::lock_guard<std::mutex> g(s.m);
            s.cola.push_back({salida, std::string(buf, size_t(n))});
            s.cv.notify_one();
        }
        std::lock_guard<std::mutex> g(s.m);
        s.fin = true;
        s.cv.notify_one();
    }

    void escribir(Sentido& s) {
        for (;;) {
            Trozo t;
            {
                std::unique_lock<std::mutex> g(s.m);
                s.cv.wait(g, [&] { return s.fin || !s.cola.empty(); });
                // After fin the writer still empties the queue, so chunks read before the end are
                // delivered at their times; it stops only when fin is set and nothing is left.
                if (s.cola.empty())
                    break;
                t = std::move(s.cola.front());
                s.cola.pop_front();
            }
            // Each chunk was stamped on arrival, so later chunks queue while this one waits and
            // the delay does not add up across chunks.
            std::this_thread::sleep_until(t.salida);
            if (!escribirTodo(s.destino, t.datos.data(), t.datos.size()))
                break;
        }
        // The other side sees the end once everything before it has arrived.
        ::shutdown(s.destino, SHUT_WR);
    }

    RelevoRetardo& relevo;
    std::atomic<bool> esperaRespuesta{false};
    Sentido ida;
    Sentido vuelta;
};

RelevoRetardo::RelevoRetardo(int puertoDestino, double idaYVueltaMs)
    : destino_(puertoDestino), mitadMs_(idaYVueltaMs / 2) {
    escucha_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int uno = 1;
    ::setsockopt(escucha_, SOL_SOCKET, SO_REUSEADDR, &uno, sizeof uno);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, read back with getsockname below.
    a.sin_port = 0;
    socklen_t largo = sizeof a;
    if (escucha_ < 0 || ::bind(escucha_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(escucha_, 64) != 0 ||
        ::getsockname(escucha_, reinterpret_cast<sockaddr*>(&a), &largo) != 0) {
        if (escucha_ >= 0)
            ::close(escucha_);
        throw std::runtime_error("the relay cannot listen on 127.0.0.1");
    }
    puerto_ = ntohs(a.sin_port);
    aceptador_ = std::thread([this] { aceptar(); });
}

RelevoRetardo::~RelevoRetardo() {
    terminar_ = true;
    // The acceptor notices terminar_ within its 100 ms poll timeout and is joined before the
    // listening socket closes.
    aceptador_.join();
    ::close(escucha_);
    std::lock_guard<std::mutex> g(mutex_);
    conexiones_.clear();
}

void RelevoRetardo::aceptar() {
    while (!terminar_) {
        pollfd p{escucha_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int cliente = ::accept(escucha_, nullptr, nullptr);
        if (cliente < 0)
            continue;
        const int servidor = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(std::uint16_t(destino_));
        // If the target refuses, the client's socket is closed and the client sees its connection
        // end.
        if (servidor < 0 || ::connect(servidor, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            if (servidor >= 0)
                ::close(servidor);
            ::close(cliente);
            continue;
        }
        sinDemora(cliente);
        sinDemora(servidor);
        std::lock_guard<std::mutex> g(mutex_);
        conexiones_.push_back(std::make_unique<Conexion>(*this, cliente, servidor));
    }
}

}  // namespace prueba
