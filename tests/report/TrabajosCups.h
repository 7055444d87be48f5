#pragma once

// What a CUPS server recorded about the jobs sent to it: the tests check copies and job names
// there, since the cups-pdf queue writes one copy whatever was asked.

#include <QString>
#include <QVector>

namespace prueba {

struct Trabajo {
    int id = 0;
    QString nombre;
    bool terminado = false;
};

// The copies a job asked for; a job without the attribute is one copy, as IPP defines it.
int copiasDe(int id);
// Every job of the queue, oldest first.
QVector<Trabajo> trabajos(const QString& cola);

}  // namespace prueba
