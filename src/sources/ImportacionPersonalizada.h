#pragma once

#include <QLocale>
#include <QString>

#include "AltaPersonalizada.h"

namespace etiquetas {
class ListaEtiquetas;
class Ocupado;
class VentanaSalida;
}  // namespace etiquetas

namespace plataforma {
class Ui;
}

namespace fuentes {

// Replaces the working list by the custom labels of a workbook: column A the text key, B the
// bar code, C the description, from row 1 (there is no header row) down to the first row
// without description. The row number is the row's ARTICULO_ID.
//
// While it runs it holds the import's busy flag, so the other list commands are refused; it
// lets the window repaint after each row and stops at "Cancelar", keeping the rows so far.
class ImportacionPersonalizada {
public:
    ImportacionPersonalizada(etiquetas::ListaEtiquetas& lista, etiquetas::VentanaSalida& ventana,
                             plataforma::Ui& ui, etiquetas::Ocupado& ocupado,
                             const QLocale& configuracionRegional = QLocale());

    // An unreadable workbook throws before the list is touched.
    void importar(const QString& ruta);

private:
    void vaciarLista();

    etiquetas::ListaEtiquetas& lista_;
    etiquetas::VentanaSalida& ventana_;
    plataforma::Ui& ui_;
    etiquetas::Ocupado& ocupado_;
    QLocale configuracionRegional_;
};

}  // namespace fuentes
