#pragma once

namespace fb {

class Transaccion;

// Work that must not stay unless it reaches its commit. A bare Transaccion commits what is
// still open when it is destroyed, which closing the program relies on; within the scope of one
// of these, leaving without confirmar() rolls the work back instead, however the scope ends.
//
// A failing rollback is let go: it fails when the server is gone, and the server drops the
// work by itself then; the error worth showing is the one that ended the work.
class DeshacerAlSalir {
public:
    // What follows a roll back: nothing, or a fresh transaction for the next command (the
    // list's transaction is expected active).
    enum class Despues { Nada, Iniciar };

    explicit DeshacerAlSalir(Transaccion& transaccion, Despues despues = Despues::Nada)
        : transaccion_(&transaccion), despues_(despues) {}
    ~DeshacerAlSalir() { deshacer(); }
    DeshacerAlSalir(const DeshacerAlSalir&) = delete;
    DeshacerAlSalir& operator=(const DeshacerAlSalir&) = delete;

    // Commits; from here on the work stays. A commit that fails is undone on leaving.
    void confirmar();
    // The work stays open for someone else to commit.
    void soltar() { transaccion_ = nullptr; }
    // Rolls back now what is open, as leaving would.
    void deshacer() noexcept;

private:
    Transaccion* transaccion_;
    Despues despues_;
};

}  // namespace fb
