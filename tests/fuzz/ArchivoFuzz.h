#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// The readers of the settings and profile files read from a path: each input is written to
// the same file of a folder of the run's own.
inline QString comoArchivo(const uint8_t* datos, size_t tamano, const char* nombre) {
    static QTemporaryDir dir;
    const QString ruta = dir.filePath(QString::fromLatin1(nombre));
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(datos), static_cast<qint64>(tamano));
    return ruta;
}

}  // namespace fuzz
