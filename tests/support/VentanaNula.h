/*
 * Implements both window interfaces with members that do nothing or report nothing chosen, so list
 * and output logic can run without any widgets.
 */
#pragma once

#include "labels/VentanaListado.h"
#include "labels/VentanaSalida.h"

namespace prueba {

// The list's window and the output footer of a window nobody looks at.
struct VentanaNula : etiquetas::VentanaListado, etiquetas::VentanaSalida {
    void habilitarSalida(bool) override {}
    // A count of one rather than empty text; the other queries answer empty, false or null.
    QString textoNumEtiqueta() const override { return "1"; }
    QString textoObservacion() const override { return {}; }
    bool hayFormatoSeleccionado() const override { return false; }
    void previsualizar(int, const QString&) override {}
    QString formatoSeleccionado() const override { return {}; }
    void listarFormatos(const QStringList&) override {}
    bool impresoraSeleccionada() const override { return false; }
    QString textoImpresora() const override { return {}; }
    // Null widget pointers: callers get no container or parent window from this object.
    QWidget* contenedorVistaPrevia() override { return nullptr; }
    void mostrarProgreso(bool) override {}
    void setMaximoProgreso(int) override {}
    void setPosicionProgreso(int) override {}
    QWidget* ventana() override { return nullptr; }
};

}  // namespace prueba
