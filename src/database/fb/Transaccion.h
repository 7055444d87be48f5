#pragma once

namespace Firebird {
class ITransaction;
}

namespace fb {

class Conexion;

// A read-committed transaction on a connection: sees other transactions' commits without a
// restart, waits a short while on a locked row instead of failing at once.
class Transaccion {
public:
    explicit Transaccion(Conexion& conexion);
    // Commits what is still open, like closing the connection does.
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    void start();  // opens the connection when needed; nothing to do when already active
    void commit();
    void rollback();
    bool active() const { return transaccion_ != nullptr; }

    Conexion& conexion() const { return *conexion_; }
    Firebird::ITransaction* handle() const { return transaccion_; }

    static constexpr int kSegundosEsperaBloqueo = 5;

private:
    friend class Conexion;
    void desligar() { conexion_ = nullptr; }

    Conexion* conexion_;
    Firebird::ITransaction* transaccion_ = nullptr;
};

}  // namespace fb
