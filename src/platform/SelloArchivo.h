#pragma once

#include <QString>
#include <QtGlobal>

namespace plataforma {

// What tells one version of a file from another without reading it: which file it is on the
// disk, its size and its modification and change times. A file saved whole (written beside and
// renamed over) is another file, so its stamp differs even within the clock's resolution.
struct SelloArchivo {
    quint64 dispositivo = 0;
    quint64 nodo = 0;
    qint64 tamano = -1;  // -1: the file is missing
    qint64 modificadoNs = 0;
    qint64 cambiadoNs = 0;

    bool existe() const { return tamano >= 0; }
    bool operator==(const SelloArchivo&) const = default;
};

SelloArchivo selloArchivo(const QString& ruta);

}  // namespace plataforma
