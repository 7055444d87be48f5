#pragma once

#include <QString>

namespace etiquetas {

// The program's own functions for template scripts, under the category "Zelvan":
// ApplicationFilename() gives the running program's full path, JustificaFolio(folio) a folio
// in the ERP's stored form. Registered once at start, before any template is loaded.
void registrarFuncionesZelvan();
void quitarFuncionesZelvan();

inline const QString kCategoriaZelvan = QStringLiteral("Zelvan");

}  // namespace etiquetas
