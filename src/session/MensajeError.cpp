#include "MensajeError.h"

#include "Textos.h"

#include "fb/ErrorBD.h"
#include "platform/ErrorTexto.h"
#include "platform/Ui.h"

namespace sesion {

QString textoError(const std::exception& e) {
    if (const auto* t = dynamic_cast<const plataforma::ErrorTexto*>(&e))
        return t->texto();
    if (const auto* b = dynamic_cast<const fb::ErrorBD*>(&e))
        return b->mensaje();
    return QString::fromUtf8(e.what());
}

void mostrarError(plataforma::Ui& ui, const std::exception& e, QWidget* padre) {
    ui.mensaje(plataforma::Icono::Error, kTituloPrograma, textoError(e), plataforma::Boton::Ok,
               padre);
}

}  // namespace sesion
