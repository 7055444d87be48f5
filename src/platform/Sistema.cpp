#include "Sistema.h"

#include <QDir>
#include <QStandardPaths>

#include "VersionPrograma.h"

#ifdef Q_OS_WIN
#include <shlobj.h>
#include <windows.h>
#endif

namespace plataforma {

QString carpetaDatosComunes() {
#ifdef Q_OS_WIN
    wchar_t ruta[MAX_PATH] = {};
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

}  // namespace plataforma
