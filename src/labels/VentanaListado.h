#pragma once

#include <QString>

namespace etiquetas {

// What the working list needs from the main window that shows it. The list keeps the rows and
// their statements; the window keeps the buttons, the source tabs and the output, and answers
// through this.
class VentanaListado {
public:
    virtual ~VentanaListado() = default;

    // "PDF", "Vista previa" and "Imprimir" (btnPDF, btnVistaPre, btnImprimirCod).
    virtual void habilitarSalida(bool habilitar) = 0;

    // The texts of edNumEtiqueta and edObservacion, as typed.
    virtual QString textoNumEtiqueta() const = 0;
    virtual QString textoObservacion() const = 0;

    // Whether a template is selected in the template list, and showing one row's label in the
    // preview pane with it and the chosen printer.
    virtual bool hayFormatoSeleccionado() const = 0;
    virtual void previsualizar(int zelvanEtiqDetId, const QString& notaManual) = 0;
};

}  // namespace etiquetas
