#pragma once

#include <QString>

namespace plataforma {

// What the print system says of a job Qt hands it. Qt submits the job inside QPainter::end()
// and drops the print system's answer, so a queue that refuses jobs would look like a job
// printed. Around each job: `antesDeEnviar` before the painter begins, `despuesDeEnviar` once
// it has ended. Each returns the print system's reason in the user's words, empty when all is
// well (and always empty on Windows, where the program goes by what Qt reports of the
// spooler).
QString antesDeEnviar(const QString& impresora);
QString despuesDeEnviar(const QString& impresora);

}  // namespace plataforma
