/*
 * Wraps one engine transaction whose lifetime the owning connection tracks: the constructor
 * registers it and the destructor deregisters it, and desligar, called by the connection, cuts the
 * link. start builds a parameter block and starts the transaction, while commit and rollback end
 * it and clear the handle, so active() shows whether one is open.
 */
#include "Transaccion.h"

#include <ibase.h>

#include "Api.h"
#include "Conexion.h"

namespace fb {

using namespace Firebird;

Transaccion::Transaccion(Conexion& conexion) : conexion_(&conexion) {
    conexion.registrar(this);
}

Transaccion::~Transaccion() {
    // Once the connection has cut the link there is nothing to end and nothing to deregister from.
    if (!conexion_)
        return;
    try {
        // A failed commit is followed by a rollback, and errors from either are swallowed so
        // destruction does not throw ErrorBD.
        commit();
    } catch (const ErrorBD&) {
        try {
            rollback();
        } catch (const ErrorBD&) {
        }
    }
    conexion_->olvidar(this);
}

void Transaccion::start() {
    if (active())
        return;
    if (!conexion_)
        throw ErrorBD(QStringLiteral("La transacción no tiene conexión."));
    conexion_->abrir();
    api::llamar({}, [&] {
        api::Estado st;
        // The parameter block is disposed on both paths, including when startTransaction throws.
        IXpbBuilder* tpb = api::util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0);
        tpb->insertTag(&st, isc_tpb_read_committed);
        tpb->insertTag(&st, isc_tpb_rec_version);
        tpb->insertTag(&st, isc_tpb_write);
        tpb->insertTag(&st, isc_tpb_wait);
        tpb->insertInt(&st, isc_tpb_lock_timeout, kSegundosEsperaBloqueo);
        try {
            transaccion_ = conexion_->attachment()->startTransaction(&st, tpb->getBufferLength(&st),
                                                                     tpb->getBuffer(&st));
        } catch (...) {
            tpb->dispose();
            throw;
        }
        tpb->dispose();
    });
}

void Transaccion::commit() {
    if (!active())
        return;
    api::llamar({}, [&] {
        api::Estado st;
        transaccion_->commit(&st);  // releases the interface on success
    });
    // Cleared only after commit succeeds. If commit throws, the handle stays and active() remains
    // true, so the destructor's rollback can still run.
    transaccion_ = nullptr;
}

void Transaccion::rollback() {
    if (!active())
        return;
    ITransaction* t = transaccion_;
    // Cleared before the call, so after a rollback, failed or not, the transaction counts as
    // ended. On failure the interface is released here before the error propagates.
    transaccion_ = nullptr;
    try {
        api::llamar({}, [&] {
            api::Estado st;
            t->rollback(&st);
        });
    } catch (const ErrorBD&) {
        t->release();
        throw;
    }
}

}  // namespace fb
