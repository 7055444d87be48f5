// Builds the demo ERP data folder (system database and the company DEMO, with the label
// program's own tables installed and its users registered) and registers it in the ERP profile
// file as the profile "Demo", leaving every other profile as it was. Data already there is kept,
// so the program can be tried again and again, unless --nuevo asks to start over. With --config,
// the program's settings file there gets Conexion/PuertoLocal = 0 unless it names a port
// already: the demo's files are opened in-process even where a Firebird server runs on 3050,
// which would neither know the demo's users nor be allowed into its folder.
//
//   erp-demo <data folder> [--nuevo] [--config <config.xml>]

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "database/EsquemaPropio.h"
#include "fb/Conexion.h"
#include "fb/ScriptSql.h"
#include "fb/Transaccion.h"
#include "session/ArchivoConfig.h"
#include "session/ArchivoPerfiles.h"
#include "support/BaseErp.h"
#include "support/BaseTemporal.h"

namespace {

// The program's own tables as its first start by SYSDBA installs them, the demo's users and
// a few days of print history.
void instalarPrograma(const QString& empresa) {
    fb::Conexion cx(prueba::parametrosLocales(empresa));
    fb::Transaccion t(cx);
    bd::EsquemaPropio esquema;
    const QString texto = esquema.validarMetadatos(t, QStringLiteral("SYSDBA"));
    if (texto != bd::EsquemaPropio::kInstalado)
        throw std::runtime_error(("installing the program's tables: " + texto).toStdString());
    for (const char* script : {"demo_usuarios.sql", "demo_historial.sql"}) {
        QFile f(QStringLiteral(":/demo/") + QLatin1String(script));
        if (!f.open(QIODevice::ReadOnly))
            throw std::runtime_error(std::string(script) + " is missing from the build");
        if (!t.active())
            t.start();
        const auto r = fb::ScriptSql::ejecutar(QString::fromUtf8(f.readAll()), t, true);
        if (!r.exito())
            throw std::runtime_error(r.resumen().toStdString());
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool nuevo = args.removeAll(QStringLiteral("--nuevo")) > 0;
    QString config;
    if (const qsizetype i = args.indexOf(QStringLiteral("--config"));
        i > 0 && i + 1 < args.size()) {
        config = args[i + 1];
        args.remove(i, 2);
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "use: erp-demo <data folder> [--nuevo] [--config <config.xml>]\n");
        return 2;
    }
    const QString carpeta = QFileInfo(args[1]).absoluteFilePath();
    try {
        if (nuevo)
            QDir(carpeta).removeRecursively();
        erp::CarpetaErp datos(carpeta);
        if (QFileInfo::exists(datos.rutaEmpresa("DEMO"))) {
            std::printf("demo data kept (--nuevo starts over)\n");
        } else {
            QDir().mkpath(carpeta);
            datos.crearSistema({erp::kEsquemaSistema, ":/demo/demo_system_datos.sql"});
            datos.crearEmpresa("DEMO", {erp::kEsquemaEmpresa, erp::kVendedoresConf,
                                        ":/demo/demo_company_datos.sql"});
            instalarPrograma(datos.rutaEmpresa("DEMO"));
        }

        sesion::ArchivoPerfiles perfiles(sesion::ArchivoPerfiles::rutaPredeterminada());
        if (!perfiles.existe())
            perfiles.crear();
        perfiles.agregar("Demo", {"1", "", "0", QDir::toNativeSeparators(datos.carpetaDatos())});
        std::printf("demo data in %s\nprofile \"Demo\" in %s\n",
                    qPrintable(QDir::toNativeSeparators(datos.carpetaDatos())),
                    qPrintable(QDir::toNativeSeparators(perfiles.ruta())));
        if (!config.isEmpty()) {
            // A reader stores the default when the setting is missing and keeps any other.
            const int puerto = sesion::ArchivoConfig(config).leerEntero(
                QStringLiteral("Conexion"), QStringLiteral("PuertoLocal"), 0);
            std::printf("local server port in %s: %d%s\n",
                        qPrintable(QDir::toNativeSeparators(config)), puerto,
                        puerto == 0 ? " (none: files opened in-process)" : "");
        }
    } catch (const sesion::ErrorArchivoPerfiles& e) {
        std::fprintf(stderr, "erp-demo: %s\n", qPrintable(e.texto()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erp-demo: %s\n", e.what());
        return 1;
    }
    return 0;
}
