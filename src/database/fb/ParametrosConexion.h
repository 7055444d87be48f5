#pragma once

#include <QString>
#include <QStringList>

#include "Texto.h"

namespace fb {

// What a connection parameter list ("Database=...", "user_name=...", ...) asks for, in the
// terms the client library needs. Names are matched case-insensitively; values are trimmed
// (the ERP writes "CharacterSet= ISO8859_1" with a blank), all but the password, which the
// server must get exactly as the user typed it.
struct OpcionesConexion {
    QString baseDatos;  // as the list gives it
    QString usuario;
    QString contrasena;
    QString rol;  // empty: no role
    JuegoCaracteres juego = JuegoCaracteres::Ninguno;
    int dialecto = 3;
    QString protocolo;  // "", TCPIP, NetBEUI, SPX
    QString servidor;   // empty: the embedded engine opens the file in-process

    static OpcionesConexion desdeLista(const QStringList& lineas);  // throws ErrorBD

    // The string the client library attaches to: a plain path for the embedded engine,
    // server:path over TCP, \\server\path over named pipes (Windows only; TCP elsewhere).
    QString cadenaConexion() const;
};

}  // namespace fb
