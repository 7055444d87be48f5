#include "ArchivoLog.h"

#include <QDir>
#include <QSaveFile>
#include <QStringEncoder>

#include "platform/ErrorTexto.h"

namespace importaciones {

void exigirCarpetaLog(const QString& carpeta, const QString& archivo) {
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
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(datos) != datos.size() || !f.commit())
        throw plataforma::ErrorTexto(
            QStringLiteral("No se puede guardar el log %1: %2. Revise el espacio libre y los "
                           "permisos de la carpeta.")
                .arg(QDir::toNativeSeparators(ruta), f.errorString()));
    return QDir::toNativeSeparators(ruta);
}

}  // namespace importaciones
