// Builds the demo ERP data folder (system database and the company DEMO) and registers it in
// the ERP profile file as the profile "Demo", leaving every other profile as it was.
//
//   erp-demo <data folder>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "session/ArchivoPerfiles.h"
#include "support/BaseErp.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "use: erp-demo <data folder>\n");
        return 2;
    }
    const QString carpeta = QFileInfo(args[1]).absoluteFilePath();
    try {
        QDir().mkpath(carpeta);
        erp::CarpetaErp datos(carpeta);
        datos.crearSistema({erp::kEsquemaSistema, ":/demo/demo_system_datos.sql"});
        datos.crearEmpresa(
            "DEMO", {erp::kEsquemaEmpresa, erp::kVendedoresConf, ":/demo/demo_company_datos.sql"});

        sesion::ArchivoPerfiles perfiles(sesion::ArchivoPerfiles::rutaPredeterminada());
        if (!perfiles.existe())
            perfiles.crear();
        perfiles.agregar("Demo", {"1", "", "0", QDir::toNativeSeparators(datos.carpetaDatos())});
        std::printf("demo data in %s\nprofile \"Demo\" in %s\n",
                    qPrintable(QDir::toNativeSeparators(datos.carpetaDatos())),
                    qPrintable(QDir::toNativeSeparators(perfiles.ruta())));
    } catch (const sesion::ErrorArchivoPerfiles& e) {
        std::fprintf(stderr, "erp-demo: %s\n", qPrintable(e.texto()));
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "erp-demo: %s\n", e.what());
        return 1;
    }
    return 0;
}
