/*
 * Builds a SelloArchivo with stat on Unix or QFileInfo elsewhere. A missing path, or anything but
 * a regular file, returns the default stamp with tamano -1.
 */
#include "SelloArchivo.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace plataforma {

SelloArchivo selloArchivo(const QString& ruta) {
    SelloArchivo s;
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(ruta).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return s;
    s.dispositivo = quint64(st.st_dev);
    s.nodo = quint64(st.st_ino);
    s.tamano = qint64(st.st_size);
    // Seconds and nanoseconds join into one count, e.g. 2 s and 5 ns give 2000000005.
    s.modificadoNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.cambiadoNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
#else
    // No file identity here; a replaced file shows in its creation time instead.
    const QFileInfo info(ruta);
    if (!info.isFile())
        return s;
    s.tamano = info.size();
    // Qt gives milliseconds here, so changes within the same millisecond are not told apart.
    s.modificadoNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    s.cambiadoNs = info.birthTime().toMSecsSinceEpoch() * 1000000;
#endif
    return s;
}

}  // namespace plataforma
