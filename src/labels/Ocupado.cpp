/*
 * Builds the status-bar text that explains why a command was refused, and the gate that shows that
 * text or clears it.
 */
#include "Ocupado.h"

#include "session/BarraEstado.h"

namespace etiquetas {

QString Ocupado::motivo() const {
    // The flags are tested in a fixed order, so with printing and loading both set the text names
    // printing; only printing and importing mention "Cancelar".
    const QString espere = QStringLiteral("Comando no ejecutado: %1; espere a que termine%2.");
    const QString oCancelar = QStringLiteral(" o pulse \"Cancelar\"");
    if (imprimiendo)
        return espere.arg(QStringLiteral("se están imprimiendo etiquetas"), oCancelar);
    if (importando)
        return espere.arg(QStringLiteral("se está importando un libro"), oCancelar);
    if (cargando)
        return espere.arg(QStringLiteral("se está cargando el listado"), QString());
    if (cancelar)
        return espere.arg(QStringLiteral("se está cancelando"), QString());
    return {};
}

bool Ocupado::libre() {
    const QString texto = motivo();
    // The refusal stays in view until a command runs, so a slow reader still sees why.
    if (barra_ && (avisado_ || !texto.isEmpty()))
        barra_->textoPanel(kPanelAviso, texto);
    // Records that a refusal is on screen, so the next allowed command blanks the panel once and
    // later idle calls leave the panel alone.
    avisado_ = !texto.isEmpty();
    return texto.isEmpty();
}

}  // namespace etiquetas
