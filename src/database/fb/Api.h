#pragma once

// Internal: access to the Firebird client's object API. Not for use outside database/fb.

#include <firebird/Interface.h>

#include <QString>
#include <functional>

#include "ErrorBD.h"

namespace fb::api {

Firebird::IMaster* master();
Firebird::IUtil* util();
Firebird::IProvider* proveedor();

// A status object for one call sequence; disposed on scope exit.
class Estado {
public:
    Estado();
    ~Estado();
    Estado(const Estado&) = delete;
    Estado& operator=(const Estado&) = delete;

    Firebird::ThrowStatusWrapper* operator&() { return &envoltura_; }
    Firebird::ThrowStatusWrapper* get() { return &envoltura_; }

private:
    Firebird::IStatus* estado_;
    Firebird::ThrowStatusWrapper envoltura_;
};

// Converts a client exception into ErrorBD, keeping the engine's text and codes.
[[noreturn]] void lanzar(const Firebird::FbException& e, const QString& sql = {});

// Runs `accion`, converting client exceptions into ErrorBD tagged with `sql`.
template <typename F>
auto llamar(const QString& sql, F&& accion) -> decltype(accion()) {
    try {
        return accion();
    } catch (const Firebird::FbException& e) {
        lanzar(e, sql);
    }
}

// Releases a reference-counted interface on scope exit.
template <typename T>
struct Liberar {
    void operator()(T* p) const {
        if (p)
            p->release();
    }
};

}  // namespace fb::api
