#pragma once

#include <QString>

namespace plataforma {

// Where the imports save their log files: the program's own folder, where users have always
// found them, when the program may write there; otherwise (a program installed under a
// read-only prefix, Program Files without rights) the user's own data folder for the program,
// created when missing. Throws ErrorTexto when neither can be written.
QString carpetaLogImportaciones();
QString carpetaLogImportaciones(const QString& carpetaPrograma);

}  // namespace plataforma
