#pragma once

#include <QString>
#include <QStringList>

namespace importaciones {

// Saves an import's log: one line per log line with CR LF ends, in the workstation's own text
// encoding (what Notepad opens), replacing an earlier file whole. A file that cannot be written
// whole is left as it was and the error (plataforma::ErrorTexto) names it.
void guardarLog(const QString& ruta, const QStringList& lineas);

}  // namespace importaciones
