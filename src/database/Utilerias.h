#pragma once

#include <QDate>
#include <QString>

namespace bd {

// Reads a day-month-year text by position: characters 1-2 the day, 4-5 the month, 7-10 the
// year; whatever stands at 3 and 6 is not looked at, so "25/12/2024", "25-12-2024" and
// "25.12.2024" read alike. An empty text, a part that is not a number or a date that does
// not exist gives today.
QDate FechaString(const QString& Valor);

// Brings a folio as typed to the ERP's stored nine-character form: a letter prefix of up to
// three characters, then the number padded with zeros ("A123" -> "A00000123"), upper case.
// A folio of nine or more characters only goes to upper case.
QString JustificarFolio(const QString& FOLIO);

}  // namespace bd
