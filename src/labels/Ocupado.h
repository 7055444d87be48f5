#pragma once

#include <QString>

namespace sesion {
class BarraEstado;
}

namespace etiquetas {

// The three busy flags the main window's commands share. Long loops let window messages run
// between rows, so a click can arrive while one is under way; the flags turn such clicks into
// no-ops, and "Cancelar" reaches a running loop through the cancel flag.
class Ocupado {
public:
    bool cargando = false;     // a catalogue, stock, document or route load; the preview pane
    bool imprimiendo = false;  // the print loop, a PDF, the collector poll's printing
    bool importando = false;   // the custom-label import reading its workbook
    bool cancelar = false;     // set by "Cancelar"; the loop that sees it clears it

    bool Idle() const { return !cargando && !imprimiendo && !importando && !cancelar; }
    void limpiar() { cargando = imprimiendo = importando = cancelar = false; }
    // Whether a loop that honours "Cancelar" is running.
    bool enCurso() const { return cargando || imprimiendo || importando; }

    // For loops that honour "Cancelar", after each row: true when it was pressed, and the
    // request is then used up.
    bool atenderCancelacion() {
        const bool pedida = cancelar;
        cancelar = false;
        return pedida;
    }

    // Where a refused command tells the user why nothing happened. Without one (the tests of
    // the lower layers) a refusal stays silent.
    void setBarraEstado(sesion::BarraEstado* barra) { barra_ = barra; }
    // The gate of every command the user starts: true when the window is idle. Otherwise the
    // status bar says what holds the window, and the command must do nothing at all: a click
    // that seemed to do nothing would be clicked again, or taken for done.
    bool libre();
    // The status bar's text while `libre()` refuses; empty when idle.
    QString motivo() const;

    // The status-bar panel that tells of refused commands.
    static constexpr int kPanelAviso = 3;

private:
    sesion::BarraEstado* barra_ = nullptr;
    bool avisado_ = false;
};

// Holds one flag set for a scope; it is cleared however the scope ends, so an error in the
// middle of a loop cannot leave every command refused.
class MarcaOcupado {
public:
    explicit MarcaOcupado(bool& bandera) : bandera_(bandera) { bandera_ = true; }
    ~MarcaOcupado() { bandera_ = false; }
    MarcaOcupado(const MarcaOcupado&) = delete;
    MarcaOcupado& operator=(const MarcaOcupado&) = delete;

private:
    bool& bandera_;
};

}  // namespace etiquetas
