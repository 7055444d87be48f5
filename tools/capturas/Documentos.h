#pragma once

#include <QString>

// The pictures of docs/ (not of the guide): the designer on the reference label
// (disenador.png), its page setup with a sheet of labels (hoja-pagina.png) and the preview
// window after "Verificar códigos" on a label with one bar code squeezed too narrow
// (verificacion.png), written into `salida` from the templates of `reportes`. Needs no running
// event loop: it lets window messages run itself. False when a picture could not be made.
bool capturarDocumentos(const QString& reportes, const QString& salida);
