/*
 * Shows any exception's text, as the platform formats it, in an error box with an OK button over
 * padre.
 */
#include "MensajeError.h"

#include "Textos.h"

#include "fb/ErrorBD.h"
#include "platform/ErrorTexto.h"
#include "platform/Ui.h"

namespace sesion {

void mostrarError(plataforma::Ui& ui, const std::exception& e, QWidget* padre) {
    ui.mensaje(plataforma::Icono::Error, kTituloPrograma, plataforma::textoError(e),
               plataforma::Boton::Ok, padre);
}

}  // namespace sesion
