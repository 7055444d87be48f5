#include "EquipoLocal.h"

#include <QDir>

#include "session/ArchivoConfig.h"
#include "session/ArchivoPerfiles.h"
#include "support/BaseErp.h"
#include "support/ServidorPropio.h"

namespace prueba {

QString prepararEquipo(const QString& carpeta, erp::CarpetaErp& erp) {
    const QDir dir(carpeta);
    qputenv("XDG_DATA_HOME", dir.filePath("comun").toUtf8());
    const QString anterior = QDir::currentPath();
    QDir().mkpath(dir.filePath("trabajo"));
    QDir::setCurrent(dir.filePath("trabajo"));
    erp.crearSistema();
    sesion::ArchivoPerfiles perfiles(sesion::ArchivoPerfiles::rutaPredeterminada());
    perfiles.crear();
    perfiles.agregar("Local", {"1", "", "0", erp.carpetaDatos()});
    // Whatever servers run here (the tests' shared one may sit on 3050), "Local" opens its files
    // in-process.
    sesion::ArchivoConfig().escribirEntero("Conexion", "PuertoLocal", puertoSinServidor());
    return anterior;
}

}  // namespace prueba
