#include "ArchivoLog.h"

#include <QDir>
#include <QSaveFile>
#include <QStringEncoder>

#include "platform/ErrorTexto.h"

namespace importaciones {

void guardarLog(const QString& ruta, const QStringList& lineas) {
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
}

}  // namespace importaciones
