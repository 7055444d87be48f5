#pragma once

#include <QString>
#include <QTranslator>
#include <memory>

namespace plataforma {

// Qt's own Spanish texts (the buttons and titles of file dialogs, the print dialog, the
// context menus of edits), whatever the workstation's language: the rest of the program
// speaks Spanish. Looked for where Qt keeps its translations (on Debian the package
// qt6-translations-l10n; on Windows the "translations" folder that windeployqt writes beside
// the program); null when none is found, and Qt's English stays.
std::unique_ptr<QTranslator> traduccionesQt();
std::unique_ptr<QTranslator> traduccionesQt(const QString& carpeta);

}  // namespace plataforma
