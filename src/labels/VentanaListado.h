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

    // Whether the "Listado de Código" source tab is the one showing, and putting its fields
    // back for the next key: key and article empty, "1" labels, the focus on the key.
    virtual bool listadoCodigoVisible() const = 0;
    virtual void prepararListadoCodigo() = 0;

    // The texts of edNumEtiqueta and edObservacion, as typed.
    virtual QString textoNumEtiqueta() const = 0;
    virtual QString textoObservacion() const = 0;

    // The collector poll counts its ticks from the last clear of the list.
    virtual void reiniciarTicsColector() = 0;

    // Whether a template is selected in the template list, and showing one row's label in the
    // preview pane with it and the chosen printer.
    virtual bool hayFormatoSeleccionado() const = 0;
    virtual void previsualizar(int zelvanEtiqDetId, const QString& notaManual) = 0;
};

}  // namespace etiquetas
