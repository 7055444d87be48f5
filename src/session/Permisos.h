#pragma once

#include <QString>

#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/Transaccion.h"

namespace plataforma {
class Ui;
}

namespace sesion {

struct ValoresSesion;

// Whether the signed-in user holds a permission of the program's own catalogue. SYSDBA holds
// them all. The transaction is the one the users-and-permissions dialog works in: each query
// commits what that dialog left pending.
class Permisos {
public:
    Permisos(fb::Conexion& conexion, plataforma::Ui& ui, const ValoresSesion& sesion);

    // Says "No tiene autorizado la acción: " + the permission when the answer is no.
    bool GetPermiso(const QString& Permiso);
    bool GetPermisoSM(const QString& Permiso);
    // Whether the signed-in user is one of the program's users (ZELVAN_ETIQUETADO_USER).
    bool usuarioRegistrado();

    fb::Transaccion fdTrans;

private:
    plataforma::Ui& ui_;
    const ValoresSesion& sesion_;
    fb::Consulta fdQuery;
};

}  // namespace sesion
