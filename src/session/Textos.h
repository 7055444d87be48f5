#pragma once

#include <QString>

namespace sesion {

// Captions of the program's message boxes and the texts several commands share, kept in one
// place so they cannot drift apart. They are shown exactly as they stand.
inline const QString kTituloPrograma = QStringLiteral("Zelvan Etiquetado");
inline const QString kTituloCorto = QStringLiteral("Zelvan");

inline const QString kSeleccioneFormato = QStringLiteral("Seleccione un formato");
inline const QString kSeleccioneFormatoPunto = QStringLiteral("Seleccione un formato.");
inline const QString kSeleccioneImpresora = QStringLiteral("Seleccione una impresora.");

// The end of the long loops that read a workbook.
inline const QString kCanceladoPorUsuario = QStringLiteral("CANCELADO POR EL USUARIO");
inline const QString kProcesoTerminado = QStringLiteral("Proceso terminado");

}  // namespace sesion
