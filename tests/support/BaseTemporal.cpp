/*
 * Makes an empty database in a temporary folder of its own and builds embedded-engine parameter
 * lists for it. It throws before any file is made if the folder is unusable.
 */
#include "BaseTemporal.h"

#include <stdexcept>

#include "fb/Conexion.h"

namespace prueba {

QStringList parametrosLocales(const QString& ruta, const QString& usuario, const QString& rol) {
    QStringList p{"Database=" + ruta, "user_name=" + usuario, "password="};
    // The role entry appears only when a role is given.
    if (!rol.isEmpty())
        p.append("RoleName=" + rol);
    p << "CharacterSet= ISO8859_1"
      << "SQLDialect= 3"
      << "DriverID=FB";
    return p;
}

BaseTemporal::BaseTemporal(const QString& archivo) {
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder");
    ruta_ = dir_.filePath(archivo);
    fb::Conexion::crearBaseDatos(parametros());
}

QStringList BaseTemporal::parametros(const QString& usuario, const QString& rol) const {
    return parametrosLocales(ruta_, usuario, rol);
}

}  // namespace prueba
