#pragma once

#include <QString>

namespace plataforma {

// The folder for data shared by every user of the workstation (C:\ProgramData on Windows),
// created when missing. Elsewhere it is the user's generic data folder, which tests move with
// XDG_DATA_HOME.
QString carpetaDatosComunes();

// Major, minor and release of the program's version joined by "." (3.6.1 for 3.6.1.6).
QString textoVersion();

}  // namespace plataforma
