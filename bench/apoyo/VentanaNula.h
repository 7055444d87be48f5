#pragma once

#include "labels/VentanaListado.h"

namespace banco {

// The list's window when nothing is shown: one label per row, no note, no template.
struct VentanaNula : etiquetas::VentanaListado {
    void habilitarSalida(bool) override {}
    QString textoNumEtiqueta() const override { return "1"; }
    QString textoObservacion() const override { return {}; }
    bool hayFormatoSeleccionado() const override { return false; }
    void previsualizar(int, const QString&) override {}
};

}  // namespace banco
