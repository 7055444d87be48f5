/*
 * Decides whether an exception from a command is a lost server connection and, if it is, asks the
 * user whether to reconnect. A yes runs the data module's reconnection and then rereads the
 * working list. Any other exception is returned to the caller unhandled.
 */
#include "ReconexionServidor.h"

#include "fb/ErrorBD.h"
#include "labels/ListaEtiquetas.h"
#include "platform/Ui.h"
#include "session/DM.h"
#include "session/MensajeError.h"
#include "session/Textos.h"

using plataforma::Boton;

ReconexionServidor::ReconexionServidor(sesion::TDM& dm, etiquetas::ListaEtiquetas& lista)
    : dm_(dm), lista_(lista) {}

bool ReconexionServidor::atender(const std::exception& e, QWidget* padre) {
    // Only a database error that reports conexionPerdida() is handled here; any other exception,
    // including a database error on a live link, yields false.
    const auto* bd = dynamic_cast<const fb::ErrorBD*>(&e);
    if (!bd || !bd->conexionPerdida())
        return false;
    const Boton respuesta = dm_.ui().mensaje(
        plataforma::Icono::Advertencia, sesion::kTituloPrograma,
        QStringLiteral("Se perdió la conexión con el servidor; la última operación no se "
                       "realizó.\n\n¿Desea volver a conectarse con el mismo perfil y usuario?"),
        Boton::Si | Boton::No, padre);
    // No, or closing the box, still counts as handled: true is returned and the caller shows
    // nothing more.
    if (respuesta != Boton::Si)
        return true;
    try {
        dm_.Reconectar();
        lista_.ActualizarListado();
    } catch (const fb::ErrorBD& otra) {
        sesion::mostrarError(
            dm_.ui(),
            fb::ErrorBD(QStringLiteral("No se pudo volver a conectar con el servidor; intente de "
                                       "nuevo con la siguiente operación.\n\n%1")
                            .arg(otra.mensaje())),
            padre);
    }
    // True even when reconnecting failed, since that failure was already shown above.
    return true;
}
