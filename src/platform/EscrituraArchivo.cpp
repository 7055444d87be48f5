#include "EscrituraArchivo.h"

#include <QSaveFile>

namespace plataforma {

QString reemplazarArchivo(const QString& ruta, const QByteArray& datos) {
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return f.errorString();
    if (f.write(datos) != datos.size() || !f.flush()) {
        const QString motivo = f.errorString();
        f.cancelWriting();  // the destructor removes the temporary file
        return motivo;
    }
    if (!f.commit())
        return f.errorString();
    return {};
}

}  // namespace plataforma
