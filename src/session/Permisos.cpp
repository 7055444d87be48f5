/*
 * Checks the signed-in user's permissions against the program's user, privilege and permission
 * tables, running every query on fdTrans. SYSDBA skips the query, and any other name is uppercased
 * and compared exactly. GetPermiso adds a warning box when the answer is no.
 */
#include "Permisos.h"

#include "ValoresSesion.h"
#include "platform/Ui.h"

namespace sesion {

Permisos::Permisos(fb::Conexion& conexion, plataforma::Ui& ui, const ValoresSesion& sesion)
    : fdTrans(conexion), ui_(ui), sesion_(sesion), fdQuery(conexion, fdTrans) {}

bool Permisos::GetPermisoSM(const QString& Permiso) {
    const ValoresSesion& s = sesion_;
    if (s.esSysdba())
        return true;
    fdTrans.commit();
    fdTrans.start();
    fdQuery.close();
    fdQuery.clear();
    fdQuery.add("select * from zelvan_etiquetado_user u ");
    fdQuery.add("inner join zelvan_etiquetado_user_priv p ");
    fdQuery.add("on p.usuario_id = u.usuario_id ");
    fdQuery.add("inner join zelvan_etiquetado_idpermisos i ");
    fdQuery.add("on i.id_permiso =p.id_permiso ");
    fdQuery.add("where u.nombre = :c_usuario and i.referencia = :c_IdPermiso");
    // The name is uppercased here, so a stored name in any other case never matches.
    fdQuery.setParam("c_usuario", s.usuario.toUpper());
    fdQuery.setParam("c_IdPermiso", Permiso);
    fdQuery.open();
    // The permission is granted when the join yields any row: the user exists, holds a privilege
    // with that id, and that privilege's reference equals Permiso.
    const bool concedido = !fdQuery.isEmpty();
    fdQuery.close();
    return concedido;
}

bool Permisos::usuarioRegistrado() {
    fdTrans.commit();
    fdTrans.start();
    fdQuery.close();
    fdQuery.clear();
    fdQuery.add("SELECT * FROM ZELVAN_ETIQUETADO_USER WHERE NOMBRE = :C_NOMBRE");
    fdQuery.setParam("C_NOMBRE", sesion_.usuario.toUpper());
    fdQuery.open();
    const bool registrado = !fdQuery.isEmpty();
    fdQuery.close();
    return registrado;
}

bool Permisos::GetPermiso(const QString& Permiso) {
    const bool concedido = GetPermisoSM(Permiso);
    if (!concedido)
        ui_.mensaje(plataforma::Icono::Advertencia, "Zelvan",
                    "No tiene autorizado la acción: " + Permiso);
    return concedido;
}

}  // namespace sesion
