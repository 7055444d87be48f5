#pragma once

#include <QLocale>
#include <QString>
#include <QVector>

#include "AltaPersonalizada.h"

namespace etiquetas {
class CorridaLarga;
class ListaEtiquetas;
class Ocupado;
class VentanaSalida;
}  // namespace etiquetas

namespace plataforma {
class Ui;
}
namespace libro {
class LibroExcel;
}

namespace fuentes {

// Replaces the working list by the custom labels of a workbook: column A the text key, B the
// bar code, C the description, from row 1 (there is no header row) down to the first row
// without description. The row number is the row's ARTICULO_ID.
//
// While it runs it holds the import's busy flag, so the other list commands are refused; it
// lets the window repaint after each row and stops at "Cancelar", keeping the rows so far.
// Otherwise it is all or nothing: a cell the list cannot hold is refused before anything is
// deleted, and any later error puts the list back as it was.
class ImportacionPersonalizada {
public:
    ImportacionPersonalizada(etiquetas::ListaEtiquetas& lista, etiquetas::VentanaSalida& ventana,
                             plataforma::Ui& ui, etiquetas::Ocupado& ocupado,
                             const QLocale& configuracionRegional = QLocale());

    // An unreadable workbook, or a cell too long or with a character the database cannot
    // hold, throws before the list is touched.
    void importar(const QString& ruta);

private:
    // One worksheet row, its keys completed from each other.
    struct FilaLibro {
        int fila;
        QString claveTexto;
        QString claveBarras;
        QString descripcion;
    };
    static QVector<FilaLibro> leer(const libro::LibroExcel& libro, int filas);
    static void validar(const FilaLibro& f);
    void vaciarLista();
    void reemplazarLista(const QVector<FilaLibro>& leidas, etiquetas::CorridaLarga& corrida);

    etiquetas::ListaEtiquetas& lista_;
    etiquetas::VentanaSalida& ventana_;
    plataforma::Ui& ui_;
    etiquetas::Ocupado& ocupado_;
    QLocale configuracionRegional_;
};

}  // namespace fuentes
