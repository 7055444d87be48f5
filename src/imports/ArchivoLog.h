#pragma once

#include <QString>
#include <QStringList>

namespace importaciones {

// Saves an import's log as `archivo` in `carpeta`: one line per log line with CR LF ends, in
// the workstation's own text encoding (what Notepad opens), replacing an earlier file whole.
// Returns the file's path as the user writes it. No folder (none is writable) is refused rather
// than writing into whatever the working folder is; a file that cannot be written whole is left
// as it was. The errors (plataforma::ErrorTexto) name the file and what to do.
QString guardarLog(const QString& carpeta, const QString& archivo, const QStringList& lineas);

// Refuses, as guardarLog does, when there is no folder for the log: a run can then refuse
// before it changes anything.
void exigirCarpetaLog(const QString& carpeta, const QString& archivo);

// The line an import's tab shows after the log is saved.
inline QString lineaLogGuardado(const QString& ruta) {
    return QStringLiteral("LOG GUARDADO EN: ") + ruta;
}

}  // namespace importaciones
