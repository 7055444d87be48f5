#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace etiquetas {

// What the output commands need from the main window: the template list ("Formato"), the
// printer choice ("Impresora"), the preview pane's place and the progress footer.
class VentanaSalida {
public:
    virtual ~VentanaSalida() = default;

    // The selected entry of the template list; empty when none is selected.
    virtual QString formatoSeleccionado() const = 0;
    // Fills the template list with these names again; the chosen one stays chosen if listed.
    virtual void listarFormatos(const QStringList& nombres) = 0;

    // The printer drop-down: whether one of its entries is chosen, and its text.
    virtual bool impresoraSeleccionada() const = 0;
    virtual QString textoImpresora() const = 0;

    // Where the preview pane goes; the commands put their viewer in it. Null: no pane.
    virtual QWidget* contenedorVistaPrevia() = 0;

    // Where the printing options go (start position on a sheet, printer calibration); the
    // commands put their panel in it. Null: no such options on this window.
    virtual QWidget* contenedorOpcionesSalida() { return nullptr; }

    // The progress footer (pProgreso and "Cancelar"), hidden except while a loop runs.
    virtual void mostrarProgreso(bool visible) = 0;
    virtual void setMaximoProgreso(int maximo) = 0;
    virtual void setPosicionProgreso(int posicion) = 0;
    // What the footer counts ("etiquetas", "hojas"), shown beside the figures.
    virtual void setUnidadProgreso(const QString& unidad) { Q_UNUSED(unidad); }
    // The footer itself: while a long run holds the window, the only place that takes input.
    virtual QWidget* pieProgreso() { return nullptr; }

    // The window message boxes and dialogs belong to.
    virtual QWidget* ventana() = 0;
};

}  // namespace etiquetas
