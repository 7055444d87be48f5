#pragma once

#include <QLocale>
#include <QString>

namespace plataforma {

// The one locale of the program: dates on labels, in the list and in workbooks, and numbers
// typed or read. A setting names it when given (an ICU/POSIX name such as "es_MX"; a name Qt
// does not know is ignored); otherwise it is the workstation's, whose short date the staff are
// used to, except where the workstation has none (the C or POSIX locale of a bare machine),
// where the program speaks Spanish (Mexico) rather than C's English month names.
QLocale localePrograma(const QLocale& sistema, const QString& ajuste);

// Makes that locale the default every later QLocale() and widget uses.
void fijarLocalePrograma(const QString& ajuste);

}  // namespace plataforma
