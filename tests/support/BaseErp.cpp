/*
 * Builds test database files from SQL scripts and lays out the ERP data folder. crearBase builds
 * each distinct list of scripts once, as a template in a temporary folder kept for the whole
 * process, and copies that template for every later request. CarpetaErp turns a folder into the
 * system and company paths and creates their databases through crearBase.
 */
#include "BaseErp.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

#include "fb/Conexion.h"
#include "fb/ScriptSql.h"
#include "fb/Transaccion.h"
#include "support/BaseTemporal.h"

namespace erp {

namespace {

// A script that cannot be read throws, so a fixture fails loudly instead of running empty SQL.
QString leer(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + ruta + ": " + f.errorString()).toStdString());
    return QString::fromUtf8(f.readAll());
}

void construir(const QString& ruta, const QStringList& scripts) {
    const QStringList lista = prueba::parametrosLocales(ruta);
    fb::Conexion::crearBaseDatos(lista);
    fb::Conexion cx(lista);
    fb::Transaccion t(cx);
    // Scripts run in list order, and the first one that fails throws with its summary.
    for (const QString& script : scripts) {
        const auto r = fb::ScriptSql::ejecutar(leer(script), t, true);
        if (!r.exito())
            throw std::runtime_error((script + " failed:\n" + r.resumen()).toStdString());
    }
}

}  // namespace

void crearBase(const QString& ruta, const QStringList& scripts) {
    static QTemporaryDir plantillas;
    static QHash<QString, QString> hechas;
    // The cache key is the script list joined with '|', so the same scripts in another order build
    // a separate template.
    const QString clave = scripts.join('|');
    QString plantilla = hechas.value(clave);
    if (plantilla.isEmpty()) {
        // Templates are numbered by how many exist so far, so the first is plantilla0.fdb.
        plantilla = plantillas.filePath(QStringLiteral("plantilla%1.fdb").arg(hechas.size()));
        construir(plantilla, scripts);
        hechas.insert(clave, plantilla);
    }
    // Any existing file is removed first, because QFile::copy does not overwrite.
    QFile::remove(ruta);
    if (!QFile::copy(plantilla, ruta))
        throw std::runtime_error(("cannot copy a database to " + ruta).toStdString());
    // Owner and group write permission is added so the copy can be written.
    QFile::setPermissions(ruta, QFile::permissions(ruta) | QFile::WriteOwner | QFile::WriteGroup);
}

// cleanPath drops a trailing separator, so each path built by appending "/..." has exactly one
// separator. The System folder is made up front for rutaSistema.
CarpetaErp::CarpetaErp(QString carpeta) : carpeta_(QDir::cleanPath(std::move(carpeta))) {
    QDir().mkpath(carpeta_ + "/System");
}

QString CarpetaErp::carpetaDatos() const {
    return carpeta_ + "/";
}

QString CarpetaErp::rutaSistema() const {
    return carpeta_ + "/System/Config.fdb";
}

QString CarpetaErp::rutaEmpresa(const QString& nombreCorto) const {
    return carpeta_ + "/" + nombreCorto + ".fdb";
}

void CarpetaErp::crearSistema(const QStringList& scripts) {
    crearBase(rutaSistema(), scripts);
}

QString CarpetaErp::crearEmpresa(const QString& nombreCorto, const QStringList& scripts) {
    const QString ruta = rutaEmpresa(nombreCorto);
    crearBase(ruta, scripts);
    return ruta;
}

}  // namespace erp
