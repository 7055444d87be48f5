/*
 * Loads Qt's Spanish catalogue "qt_es" into a QTranslator returned to the caller, without
 * installing it. The plain form tries Qt's translations path, then the "translations" folder
 * beside the program, and returns the first that loads.
 */
#include "Traducciones.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace plataforma {

namespace {
const QString kArchivo = QStringLiteral("qt_es");
}  // namespace

std::unique_ptr<QTranslator> traduccionesQt() {
    for (const QString& carpeta :
         {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
          QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))})
        if (auto t = traduccionesQt(carpeta))
            return t;
    return nullptr;
}

std::unique_ptr<QTranslator> traduccionesQt(const QString& carpeta) {
    auto t = std::make_unique<QTranslator>();
    if (!t->load(kArchivo, carpeta))
        return nullptr;
    return t;
}

}  // namespace plataforma
