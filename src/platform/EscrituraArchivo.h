#pragma once

#include <QByteArray>
#include <QString>

namespace plataforma {

// Replaces the file at `ruta` with `datos` as a whole or not at all: the content goes to a
// temporary file beside it, every byte written and flushed is checked, and only then is it
// renamed over the old file. On failure the old file stays as it was, the temporary file is
// removed, and the reason is returned in the user's words; an empty text means success.
// (QSaveFile alone renames a short or unflushed file over the old one on a full disk.)
QString reemplazarArchivo(const QString& ruta, const QByteArray& datos);

}  // namespace plataforma
