#pragma once

#include <QString>
#include <exception>

class QWidget;

namespace plataforma {
class Ui;
}

namespace sesion {

// The text a failure shows the user: the engine's own for database errors, the complete text of
// our own errors, what() for anything else.
QString textoError(const std::exception& e);

// Shows it as an error box captioned "Zelvan Etiquetado", as every command of the program does
// when it ends on an error.
void mostrarError(plataforma::Ui& ui, const std::exception& e, QWidget* padre = nullptr);

}  // namespace sesion
