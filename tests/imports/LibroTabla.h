#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

namespace prueba {

// Writes an .xlsx at `ruta` whose active sheet holds `filas` from A1 on, through the
// escribir_libros helper (libxlsxwriter in a process of its own). A field that reads as a
// number in C notation is a number cell, one starting with ' the text after it, an empty one
// no cell. Fails the calling test when the helper fails.
void escribirTabla(const QString& ruta, const QList<QStringList>& filas);

}  // namespace prueba
