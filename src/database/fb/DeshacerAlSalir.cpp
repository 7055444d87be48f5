/*
 * Ends the guarded transaction once, by commit or rollback, then drops it from the guard.
 */
#include "DeshacerAlSalir.h"

#include <utility>

#include "Transaccion.h"

namespace fb {

void DeshacerAlSalir::confirmar() {
    if (!transaccion_)
        return;
    // The pointer is cleared only after the commit returns, so a throwing commit leaves it for the
    // destructor to roll back.
    transaccion_->commit();
    transaccion_ = nullptr;
}

void DeshacerAlSalir::deshacer() noexcept {
    if (!transaccion_)
        return;
    Transaccion& t = *std::exchange(transaccion_, nullptr);
    try {
        t.rollback();
    } catch (...) {
    }
    if (despues_ == Despues::Iniciar) {
        try {
            t.start();
        } catch (...) {
        }
    }
}

}  // namespace fb
