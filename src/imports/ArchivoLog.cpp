#include "ArchivoLog.h"

#include <QStringEncoder>

#include "platform/ErrorTexto.h"
#include "platform/EscrituraArchivo.h"

namespace importaciones {

void guardarLog(const QString& ruta, const QStringList& lineas) {
    QStringEncoder codificar(QStringConverter::System);
    QByteArray datos;
    for (const QString& linea : lineas) {
        datos += codificar.encode(linea);
        datos += "\r\n";
    }
    const QString falla = plataforma::reemplazarArchivo(ruta, datos);
    if (!falla.isEmpty())
        throw plataforma::ErrorTexto(falla);
}

}  // namespace importaciones
