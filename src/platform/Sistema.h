#pragma once

#include <QString>

namespace plataforma {

// The folder for data shared by every user of the workstation (C:\ProgramData on Windows),
// created when missing. Elsewhere it is the user's generic data folder, which tests move with
// XDG_DATA_HOME.
QString carpetaDatosComunes();

// Major, minor and release of the program's version joined by "." (3.6.1 for 3.6.1.6).
QString textoVersion();
// All four numbers, the build included (3.6.1.6): what installers and packages compare.
QString textoVersionCompleta();

// The label templates' folder: "Reportes" beside the program when it is there (the program's
// own layout, and a workstation's edited copies); otherwise the reference templates an
// installed program finds in its data folder, `<prefix>/share/etiquetado/Reportes` for
// `<prefix>/bin/etiquetado`. When neither exists, the one beside the program, so that messages
// name the folder the user is expected to fill.
QString carpetaReportes();
QString carpetaReportes(const QString& carpetaPrograma);

// Where the imports write their logs (LOG_ARTICULOS.TXT, LOG_precio.TXT): the program's own
// folder when it can be written, as the users expect to find them there; an installed program
// usually cannot write beside itself, and then they go to the user's data folder for the program
// ("Etiquetado" under %LOCALAPPDATA% on Windows, under $XDG_DATA_HOME elsewhere), created when
// missing. Empty when neither can be written.
QString carpetaBitacoras();
QString carpetaBitacoras(const QString& carpetaPrograma);

// The workstation's name on the network, as the print history shows who printed where.
QString nombreEquipo();

// The user's documents folder, where files the user saves are first offered.
QString carpetaDocumentos();

// Whether a profile's NetBEUI protocol can reach its server through named pipes; only
// Windows has them, elsewhere the same server is reached over TCP.
bool tuberiasConNombre();

// Sends standard output and error to the console the program was started from. A Windows
// program built for the desktop has none of its own, so "--version" would print nowhere;
// elsewhere they are already there.
void usarConsolaDelPadre();

}  // namespace plataforma
