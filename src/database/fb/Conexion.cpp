/*
 * Keeps one Firebird attachment, opened from a parameter list, and tracks the transactions and
 * queries registered with it. Opening tries a named server first. With no server named, it tries
 * the local server on a configured port, then embedded access. Closing frees the registered
 * queries' statements, then commits or rolls back each active transaction, and then detaches.
 * Reconnecting rolls back, reopens, and restarts the transactions that were active.
 */
#include "Conexion.h"

#include <ibase.h>

#include <memory>
#include <vector>

#include "Api.h"
#include "Consulta.h"
#include "Transaccion.h"

namespace fb {

using namespace Firebird;

namespace {

// User name, character set and dialect always go into the connection parameters; password and role
// go in only when set. The caller disposes of the builder through DpbPtr.
IXpbBuilder* dpbPara(const OpcionesConexion& o, api::Estado& st) {
    IXpbBuilder* dpb = api::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, o.usuario.toUtf8().constData());
    if (!o.contrasena.isEmpty())
        dpb->insertString(&st, isc_dpb_password, o.contrasena.toUtf8().constData());
    if (!o.rol.isEmpty())
        dpb->insertString(&st, isc_dpb_sql_role_name, o.rol.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, nombreJuego(o.juego));
    dpb->insertInt(&st, isc_dpb_sql_dialect, o.dialecto);
    return dpb;
}

using DpbPtr = std::unique_ptr<IXpbBuilder, decltype([](IXpbBuilder* b) { b->dispose(); })>;

}  // namespace

// Only stores the parameters; nothing connects until abrir.
Conexion::Conexion(QStringList parametros) : parametros_(std::move(parametros)) {}

Conexion::~Conexion() {
    try {
        cerrar();
    } catch (const ErrorBD&) {
        // Nothing sensible left to do at destruction; the engine rolls back what it could not
        // commit.
    }
    // Runs after the close, because the close still uses the registered transactions and queries
    // to end their work.
    for (Transaccion* t : transacciones_) t->desligar();
    for (Consulta* c : consultas_) c->desligar();
}

// Parameters are read only when opening, so changing them while connected is refused.
void Conexion::setParametros(QStringList parametros) {
    if (conectada())
        throw ErrorBD(QStringLiteral("Cierre la conexión antes de cambiar sus parámetros."));
    parametros_ = std::move(parametros);
}

void Conexion::abrir() {
    if (conectada())
        return;
    // Parsed again on every open, so parameters set after a close take effect on the next open.
    opciones_ = OpcionesConexion::desdeLista(parametros_);
    if (!opciones_.servidor.isEmpty()) {
        adjuntar(opciones_.cadenaConexion());
        via_ = Via::Servidor;
        return;
    }
    if (puertoLocal_ > 0) {
        try {
            adjuntar(QStringLiteral("127.0.0.1/%1:%2").arg(puertoLocal_).arg(opciones_.baseDatos));
            via_ = Via::ServidorLocal;
            return;
        } catch (const ErrorBD& e) {
            // Whoever meets the refusal is told which server answered and the way around it,
            // since the profile itself names no server.
            if (!e.sinServidor())
                throw ErrorBD(QStringLiteral("El servidor Firebird de este equipo (puerto %1) no "
                                             "abrió la base: %2\nSi esas bases no son de ese "
                                             "servidor, ponga PuertoLocal=\"0\" en la sección "
                                             "Conexion de config.xml para abrirlas sin servidor "
                                             "(entonces no se revisan contraseñas).")
                                  .arg(puertoLocal_)
                                  .arg(e.mensaje()),
                              e.sqlCode(), e.gdsCodes(), e.sql());
        }
    }
    adjuntar(opciones_.cadenaConexion());
    via_ = Via::Embebido;
}

// Uses opciones_, so abrir must have parsed the parameters before this runs.
void Conexion::adjuntar(const QString& cadena) {
    api::llamar({}, [&] {
        api::Estado st;
        DpbPtr dpb(dpbPara(opciones_, st));
        attachment_ = api::proveedor()->attachDatabase(
            &st, cadena.toUtf8().constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    });
}

// A plain close keeps open work by committing it.
void Conexion::cerrar() {
    soltar(true);
}

// Work left uncommitted in the restarted transactions is lost, since soltar(false) rolls it back.
// Errors from the old link are ignored so the reopen is still attempted.
void Conexion::reconectar() {
    std::vector<Transaccion*> abiertas;
    for (Transaccion* t : transacciones_)
        if (t->active())
            abiertas.push_back(t);
    try {
        soltar(false);
    } catch (const ErrorBD&) {
        // The old link is gone; its client-side objects are freed all the same.
    }
    abrir();
    for (Transaccion* t : abiertas) t->start();
}

// The first failure is kept and thrown only after the detach, so one failing commit does not leave
// the other transactions or the link open. A transaction whose commit fails is rolled back.
void Conexion::soltar(bool confirmar) {
    if (!conectada())
        return;
    for (Consulta* c : consultas_) c->liberarSentencia();
    std::optional<ErrorBD> primerError;
    for (Transaccion* t : transacciones_) {
        if (!t->active())
            continue;
        try {
            if (confirmar)
                t->commit();
            else
                t->rollback();
        } catch (const ErrorBD& e) {
            if (!primerError)
                primerError = e;
            try {
                t->rollback();
            } catch (const ErrorBD&) {
            }
        }
    }
    // Cleared before the detach, so the connection counts as closed even if the detach fails.
    IAttachment* a = attachment_;
    attachment_ = nullptr;
    via_ = Via::Ninguna;
    try {
        api::llamar({}, [&] {
            api::Estado st;
            a->detach(&st);
        });
    } catch (const ErrorBD&) {
        a->release();  // the link is gone; only the client-side object is left to free
    }
    if (primerError)
        throw *primerError;
}

// Creates the database with the given page size and default character set on the parameters'
// connection string, then detaches right away; it never touches this object's own link.
void Conexion::crearBaseDatos(const QStringList& parametros, int tamanoPagina) {
    const OpcionesConexion o = OpcionesConexion::desdeLista(parametros);
    const QString cadena = o.cadenaConexion();
    api::llamar({}, [&] {
        api::Estado st;
        DpbPtr dpb(dpbPara(o, st));
        dpb->insertInt(&st, isc_dpb_page_size, tamanoPagina);
        dpb->insertString(&st, isc_dpb_set_db_charset, nombreJuego(o.juego));
        IAttachment* a = api::proveedor()->createDatabase(
            &st, cadena.toUtf8().constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        a->detach(&st);
    });
}

// The SQL text of every registered query.
QStringList Conexion::sentencias() const {
    QStringList textos;
    for (const Consulta* c : consultas_) textos.append(c->sql());
    return textos;
}

}  // namespace fb
