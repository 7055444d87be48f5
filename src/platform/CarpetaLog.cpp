#include "CarpetaLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "ErrorTexto.h"

namespace plataforma {

namespace {

// Asking the file system for permissions misleads on Windows (ACLs, virtualised Program Files):
// creating a file is the only answer that holds.
bool sePuedeEscribir(const QString& carpeta) {
    QTemporaryFile prueba(QDir(carpeta).filePath(QStringLiteral("escritura-XXXXXX")));
    return prueba.open();
}

}  // namespace

QString carpetaLogImportaciones() {
    return carpetaLogImportaciones(QCoreApplication::applicationDirPath());
}

QString carpetaLogImportaciones(const QString& carpetaPrograma) {
    if (sePuedeEscribir(carpetaPrograma))
        return carpetaPrograma;
    const QString propia = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (!propia.isEmpty() && QDir().mkpath(propia) && sePuedeEscribir(propia))
        return propia;
    throw ErrorTexto(QStringLiteral("No se puede escribir el log en %1 ni en %2. Dé permiso de "
                                    "escritura en una de las dos carpetas.")
                         .arg(QDir::toNativeSeparators(carpetaPrograma),
                              QDir::toNativeSeparators(propia)));
}

}  // namespace plataforma
