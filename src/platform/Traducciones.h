#pragma once

#include <QString>
#include <QTranslator>
#include <memory>

namespace plataforma {

// Qt's own Spanish texts (the buttons and titles of file dialogs, the print dialog, the
// context menus of edits), whatever the workstation's language: the rest of the program
// speaks Spanish. The catalogue "qt_es" is the one both layouts have: on Debian (package
// qt6-translations-l10n) it names qtbase_es and the other modules' files, and windeployqt
// writes it merged into the "translations" folder beside the program on Windows. Looked for
// where Qt keeps its translations, then in that folder; null when none is found, and Qt's
// English stays.
std::unique_ptr<QTranslator> traduccionesQt();
std::unique_ptr<QTranslator> traduccionesQt(const QString& carpeta);

}  // namespace plataforma
