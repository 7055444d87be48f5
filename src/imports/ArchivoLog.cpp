/*
 * Saves an import log. The folder is checked first, each line is encoded in the system's encoding
 * and ended with CR LF, and the file is replaced through reemplazarArchivo, whose failure text is
 * raised as an ErrorTexto.
 */
#include "ArchivoLog.h"

#include <QDir>
#include <QStringEncoder>

#include "platform/ErrorTexto.h"
#include "platform/EscrituraArchivo.h"

namespace importaciones {

void exigirCarpetaLog(const QString& carpeta, const QString& archivo) {
    // An empty folder stands for "none writable" and is refused before anything is touched.
    if (carpeta.isEmpty())
        throw plataforma::ErrorTexto("No hay una carpeta donde se pueda escribir " + archivo +
                                     ": dé permiso de escritura a la carpeta del programa.");
}

QString guardarLog(const QString& carpeta, const QString& archivo, const QStringList& lineas) {
    exigirCarpetaLog(carpeta, archivo);
    const QString ruta = QDir(carpeta).filePath(archivo);
    QStringEncoder codificar(QStringConverter::System);
    QByteArray datos;
    for (const QString& linea : lineas) {
        datos += codificar.encode(linea);
        datos += "\r\n";
    }
    // An empty text means the file was written.
    const QString falla = plataforma::reemplazarArchivo(ruta, datos);
    if (!falla.isEmpty())
        throw plataforma::ErrorTexto(falla);
    return QDir::toNativeSeparators(ruta);
}

}  // namespace importaciones
