#pragma once

#include <QString>
#include <memory>

namespace plataforma {
class Ui;
}

namespace etiquetas {

class Ocupado;
class VentanaSalida;

// A command that keeps the window waiting (printing, a PDF, the preview window's run, sheets,
// the collector's cycle) runs inside one of these. While it lives, one busy flag is set, the
// progress footer counts the unit the user waits for (labels, sheets), window messages run
// after each unit so "Cancelar" can be pressed, and every other control of the program takes
// no input: a click meant for one would otherwise wait in the queue and land after the run on
// whatever is under the pointer by then. A dialog the run itself opens still takes input.
// However the run ends, the input queued meanwhile is dropped, the footer hidden and the flags
// cleared.
class CorridaLarga {
public:
    CorridaLarga(Ocupado& ocupado, bool& bandera, VentanaSalida& ventana, plataforma::Ui& ui);
    ~CorridaLarga();
    CorridaLarga(const CorridaLarga&) = delete;
    CorridaLarga& operator=(const CorridaLarga&) = delete;

    // Counts `total` units named `unidad` ("etiquetas", "hojas") from none; a total of 0 hides
    // the footer (while the run waits for a dialog).
    void contar(int total, const QString& unidad);
    // `n` more units are done: the footer shows it and window messages run. False once
    // "Cancelar" was pressed; the run stops before its next unit.
    bool avanzar(int n = 1);

    int hechas() const { return hechas_; }
    int total() const { return total_; }
    bool cancelada() const { return cancelada_; }

private:
    class BloqueoEntrada;

    Ocupado& ocupado_;
    bool& bandera_;
    VentanaSalida& ventana_;
    plataforma::Ui& ui_;
    std::unique_ptr<BloqueoEntrada> bloqueo_;
    int total_ = 0;
    int hechas_ = 0;
    bool cancelada_ = false;
};

}  // namespace etiquetas
