#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace prueba {

// A TCP relay on 127.0.0.1 that stands in for a network link between a workstation and its
// Firebird server: every chunk it carries is held for half of `idaYVueltaMs` before it is
// passed on, in each direction, so a request and its answer take one round trip more than on
// the loopback. Chunks keep flowing while earlier ones wait, as on a real link; what the link
// adds is latency, not a narrower pipe. It counts round trips (a chunk from the client after a
// chunk from the server) so a benchmark can say how many a user action needs.
class RelevoRetardo {
public:
    // Listens on a free port of 127.0.0.1 and relays each connection to `puertoDestino`.
    RelevoRetardo(int puertoDestino, double idaYVueltaMs);
    ~RelevoRetardo();
    RelevoRetardo(const RelevoRetardo&) = delete;
    RelevoRetardo& operator=(const RelevoRetardo&) = delete;

    int puerto() const { return puerto_; }
    // Requests the client sent that the server answered, over every connection so far.
    std::uint64_t idasYVueltas() const { return idasYVueltas_.load(); }
    void reiniciarCuenta() { idasYVueltas_ = 0; }

private:
    struct Conexion;
    void aceptar();

    int destino_;
    double mitadMs_;
    int escucha_ = -1;
    int puerto_ = 0;
    std::atomic<bool> terminar_{false};
    std::atomic<std::uint64_t> idasYVueltas_{0};
    std::thread aceptador_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Conexion>> conexiones_;
};

}  // namespace prueba
