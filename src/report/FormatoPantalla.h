#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

namespace reporte {

// Display formats of the form "$#,0.00;-$#,0.00":
//   up to three sections separated by ';' — positive, negative, zero. A negative value shown
//   through the positive section (no negative section, or an empty one) gets a leading '-';
//   the zero section (when present and not empty) is used for values that round to zero.
//   '0' a digit always shown, '#' a digit shown only when significant, '.' the decimal point
//   (the locale's), ',' anywhere before the point turns on grouping (the locale's separator),
//   'text' or "text" literal text, any other character literal.
// Rounding is half away from zero on the exact decimal digits, so prices held as exact
// decimals are never rounded through binary floating point.
QString formatearNumero(const QString& formato, qint64 valor, int escala,
                        const QLocale& locale = QLocale());
QString formatearNumero(const QString& formato, double valor, const QLocale& locale = QLocale());

// Date and time formats in the same family: d dd ddd dddd ddddd (short date) dddddd (long
// date), m mm mmm mmmm (minutes right after an hour), yy yyyy, h hh, n nn, s ss, z zzz,
// t (short time) tt (long time), c (short date and, when not midnight, long time), am/pm,
// a/p, '/' and ':' as the locale's separators, quoted literals.
QString formatearFechaHora(const QString& formato, const QDateTime& valor,
                           const QLocale& locale = QLocale());

// The workstation's short date.
QString fechaCorta(const QDate& fecha, const QLocale& locale = QLocale());

// How a field's value reads on a label: numbers (fb::Decimal exactly) and dates through
// `formato` when there is one; otherwise numbers in general form and dates as the short date
// (date and time: the long time added when not midnight). NULL reads as empty text.
QString textoDeValor(const QVariant& valor, const QString& formato = {},
                     const QLocale& locale = QLocale());

}  // namespace reporte
