#pragma once

#include <QString>

// The program's own look is a resource compiled into the main
// window's library; a static library's resources are registered only when asked, so everything
// that reads them asks through here first.
void registrarRecursos();

// The program's style sheet; empty if it is missing from the build.
QString hojaDeEstilo();
