#pragma once

#include <QString>
#include <exception>

class QWidget;

namespace plataforma {
class Ui;
}

namespace sesion {

// Shows it as an error box captioned "Zelvan Etiquetado", as every command of the program does
// when it ends on an error.
void mostrarError(plataforma::Ui& ui, const std::exception& e, QWidget* padre = nullptr);

}  // namespace sesion
