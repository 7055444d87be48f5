/*
 * Connects the two buttons of the price-change tab to a price load. The load is owned here as a
 * CargaPrecios built on the working list's transaction. Each run's log lines are shown in the tab
 * as they come.
 */
#include "PreciosComandos.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "CargaPrecios.h"
#include "TabCambioPrecios.h"
#include "labels/ContextoComandos.h"
#include "labels/ListaEtiquetas.h"
#include "labels/Ocupado.h"
#include "labels/VentanaSalida.h"
#include "libro/DialogoAbrir.h"
#include "platform/Ui.h"

namespace importaciones {

PreciosComandos::PreciosComandos(const etiquetas::ContextoComandos& contexto, TabCambioPrecios& tab,
                                 const QLocale& configuracionRegional,
                                 std::function<QString()> carpetaLog, QObject* padre)
    : QObject(padre),
      ventana_(contexto.ventana),
      ui_(contexto.ui),
      ocupado_(contexto.ocupado),
      sAbrir_(contexto.dialogo),
      tab_(tab),
      carpetaLog_(std::move(carpetaLog)),
      carga_(std::make_unique<CargaPrecios>(contexto.lista.fdTrans, contexto.ui, contexto.ocupado,
                                            contexto.ventana, configuracionRegional)) {
    connect(tab_.btnExaminaPrecios(), &QPushButton::clicked, this,
            &PreciosComandos::btnExaminaPreciosClick);
    connect(tab_.btnCambiarPrecio(), &QPushButton::clicked, this,
            &PreciosComandos::btnCambiarPrecioClick);
}

// Defined here, where CargaPrecios is a complete type, as the unique_ptr's deleter requires.
PreciosComandos::~PreciosComandos() = default;

// A cancelled dialog gives the file taken last in it, by any import.
void PreciosComandos::btnExaminaPreciosClick() {
    const QString archivo = sAbrir_.Execute();
    // An empty result leaves the path box as it was.
    if (!archivo.isEmpty())
        tab_.edRutaPrecios()->setText(QDir::toNativeSeparators(archivo));
}

void PreciosComandos::btnCambiarPrecioClick() {
    // While another loop holds the window busy, the click does nothing and shows no message.
    if (!ocupado_.Idle())
        return;
    QPlainTextEdit* log = tab_.mLogPrecios();
    log->clear();
    // The log folder is asked for per run, and each log line is appended to the cleared box as it
    // arrives.
    carga_->ejecutar(tab_.edRutaPrecios()->text(), carpetaLog_(),
                     [log](const QString& linea) { log->appendPlainText(linea); });
    // The end notice appears once ejecutar returns, whatever the log reported.
    ui_.mensaje(plataforma::Icono::Informacion, kTituloFin, CargaPrecios::kTerminado,
                plataforma::Boton::Ok, ventana_.ventana());
}

}  // namespace importaciones
