#pragma once

#include "Hoja.h"

#include <QLocale>
#include <QString>

namespace libro {

// Turns a cell's value into the text callers read, in the workstation's conventions:
//  - numbers in general form, up to 15 significant digits, the locale's decimal separator and
//    no grouping; scientific ("1E+20", "1,5E-07") from 10^15 up and below 0.00001; -0 is "0";
//  - dates as the locale's short date with a four-digit year, plus " HH:mm:ss" when the value
//    has a time of day; a time alone (below 1 in the 1900 system) as "HH:mm:ss"; a date beyond the
//    year 9999 or before the epoch as its number;
//  - booleans as "VERDADERO" and "FALSO", as a Spanish spreadsheet shows them;
//  - errors as their own text ("#N/A", "#DIV/0!");
//  - a formula saved without its result as empty text.
class TextoCelda {
public:
    explicit TextoCelda(const QLocale& configuracionRegional);

    QString texto(const Hoja& hoja, const Celda& celda) const;
    QString numero(double valor) const;
    QString fecha(double serie, bool sistema1904) const;

private:
    QLocale configuracionRegional_;
    QString separadorDecimal_;
    QString signoMenos_;
    QString formatoFecha_;
};

}  // namespace libro
