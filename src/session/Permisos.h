#pragma once

#include <QString>

#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/Transaccion.h"

namespace sesion {

// Whether the signed-in user holds a permission of the program's own catalogue. SYSDBA holds
// them all. The transaction is the one the users-and-permissions dialog works in: each query
// commits what that dialog left pending.
class Permisos {
public:
    explicit Permisos(fb::Conexion& conexion);

    // Says "No tiene autorizado la acción: " + the permission when the answer is no.
    bool GetPermiso(const QString& Permiso);
    bool GetPermisoSM(const QString& Permiso);

    fb::Transaccion fdTrans;

private:
    fb::Consulta fdQuery;
};

}  // namespace sesion
