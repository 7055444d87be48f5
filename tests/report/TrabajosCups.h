#pragma once

// What a CUPS server recorded about the jobs sent to it: the tests check copies and job names
// there, since the cups-pdf queue writes one copy whatever was asked.

#include <QString>
#include <QVector>

namespace prueba {

struct Trabajo {
    int id = 0;
    bool terminado = false;
};

// The copies a job asked for; a job without the attribute is one copy, as IPP defines it.
int copiasDe(int id);
// The name a job was given, asked of the job itself.
QString nombreDe(int id);
// The jobs of the queue after job `desde` (every job by default), oldest first.
QVector<Trabajo> trabajos(const QString& cola, int desde = 0);
// The newest job's id; 0 for a queue without jobs.
int ultimoTrabajo(const QString& cola);
// The jobs after `desde`, once `esperados` of them are done (or 2 min have passed: the test
// programs share one queue, whose filters turn every job into a PDF one after another).
QVector<Trabajo> trabajosNuevos(const QString& cola, int desde, int esperados);
// The document the server received for a job (it keeps job files), copied as `pdf`; false
// when the server named by ETIQUETADO_CUPS_SPOOL does not hold it.
bool documentoDe(int id, const QString& pdf);

}  // namespace prueba
