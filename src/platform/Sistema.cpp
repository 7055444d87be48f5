/*
 * Answers where the program's files go and what the machine is: the shared data, reports, logs and
 * documents folders, the version text, the host name, and two Windows-only behaviours. The reports
 * and logs folders each have an overload taking the program's folder, and the plain form passes
 * the executable's directory to it.
 */
#include "Sistema.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryFile>

#include "VersionPrograma.h"

#ifdef Q_OS_WIN
#include <shlobj.h>
#include <windows.h>
#include <cstdio>
#endif

namespace plataforma {

QString carpetaDatosComunes() {
#ifdef Q_OS_WIN
    wchar_t ruta[MAX_PATH] = {};
    // CSIDL_FLAG_CREATE creates the folder when missing, so callers get a path that exists. A
    // failure returns an empty string.
    if (SUCCEEDED(
            SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, ruta)))
        return QDir::fromNativeSeparators(QString::fromWCharArray(ruta));
    return {};
#else
    const QString ruta = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    QDir().mkpath(ruta);
    return ruta;
#endif
}

QString textoVersion() {
    return QStringLiteral("%1.%2.%3").arg(kVersionMayor).arg(kVersionMenor).arg(kVersionRevision);
}

QString textoVersionCompleta() {
    return textoVersion() + QStringLiteral(".%1").arg(kVersionCompilacion);
}

QString carpetaReportes() {
    return carpetaReportes(QCoreApplication::applicationDirPath());
}

QString carpetaReportes(const QString& carpetaPrograma) {
    const QString reportes = QStringLiteral("Reportes");
    const QDir programa(carpetaPrograma);
    // A "Reportes" folder beside the program wins over the installed data folder.
    if (programa.exists(reportes))
        return programa.filePath(reportes);
    // Relative to the program, so a package unpacked anywhere finds its own data.
    const QDir instalados(programa.filePath(QStringLiteral(ETIQUETADO_DATOS_RELATIVOS)));
    if (instalados.exists(reportes))
        return QDir::cleanPath(instalados.filePath(reportes));
    // Neither exists, so the path beside the program is returned even though it is missing.
    return programa.filePath(reportes);
}

namespace {

// Permission bits and ACLs do not tell it on every system (a Windows folder under Program Files
// reads as writable and its writes go elsewhere): only creating a file does.
bool sePuedeEscribir(const QString& carpeta) {
    if (carpeta.isEmpty() || !QDir(carpeta).exists())
        return false;
    // QTemporaryFile fills in the XXXXXX with a unique suffix and removes the probe file when it
    // goes out of scope, so the test leaves nothing behind.
    QTemporaryFile prueba(QDir(carpeta).filePath(QStringLiteral("escritura-XXXXXX")));
    return prueba.open();
}

}  // namespace

QString carpetaDocumentos() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString carpetaBitacoras() {
    return carpetaBitacoras(QCoreApplication::applicationDirPath());
}

QString carpetaBitacoras(const QString& carpetaPrograma) {
    // The program folder is tried first; the user's data folder only when that fails.
    if (sePuedeEscribir(carpetaPrograma))
        return carpetaPrograma;
    const QString propia =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
            .filePath(QStringLiteral("Etiquetado"));
    QDir().mkpath(propia);
    // mkpath's own result is not relied on: the probe decides, and an empty string means no
    // writable place.
    return sePuedeEscribir(propia) ? propia : QString();
}

bool tuberiasConNombre() {
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

void usarConsolaDelPadre() {
#ifdef Q_OS_WIN
    // AttachConsole fails when the parent has no console, such as a start from the desktop, and
    // then output stays unattached.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        FILE* f = nullptr;
        freopen_s(&f, "CONOUT$", "w", stdout);
        freopen_s(&f, "CONOUT$", "w", stderr);
    }
#endif
}

QString nombreEquipo() {
    return QSysInfo::machineHostName();
}

}  // namespace plataforma
