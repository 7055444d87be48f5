#pragma once

#include "ErrorLibro.h"

#include <QLocale>
#include <QString>
#include <memory>

namespace libro {

class Hoja;
class TextoCelda;

// The spreadsheet application as the imports use it: start (construct), open a workbook, count
// the rows of the block around A1 of its active worksheet, read cells as text, quit (cerrar).
// Reads .xlsx and .xls, told apart by their first bytes; never writes the file. Every failure
// is an ErrorLibro whose text names the file and says what to do.
//
// The locale gives the decimal separator and the short date of the texts (see TextoCelda).
class LibroExcel {
public:
    explicit LibroExcel(const QLocale& configuracionRegional);
    ~LibroExcel();
    LibroExcel(LibroExcel&&) noexcept;
    LibroExcel& operator=(LibroExcel&&) noexcept;

    // The worksheet read is the one that was active when the workbook was saved.
    void abrir(const QString& ruta);
    // The same from the bytes of a workbook; nombre names it in errors.
    void abrirDatos(const QByteArray& datos, const QString& nombre);
    // Rows of the current region of A1: the block of adjacent non-empty cells around it.
    // A1 alone, even blank, is one row.
    int filas() const;
    // The value of a cell as text ("A1", "ah12": letters in any case); empty for a blank cell.
    QString texto(const QString& direccion) const;
    // Lets the workbook go; opening another one does it too.
    void cerrar();

private:
    const Hoja& hoja() const;

    std::unique_ptr<TextoCelda> texto_;
    std::unique_ptr<Hoja> hoja_;
};

}  // namespace libro
