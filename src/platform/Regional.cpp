/*
 * Picks and installs the program's locale: a recognised setting first, then the system's, with
 * Spanish (Mexico) in place of C.
 */
#include "Regional.h"

namespace plataforma {

QLocale localePrograma(const QLocale& sistema, const QString& ajuste) {
    if (!ajuste.trimmed().isEmpty()) {
        const QLocale elegido(ajuste.trimmed());
        // QLocale falls back to C for a name it does not know, which is how an unknown setting is
        // told apart.
        if (elegido.language() != QLocale::C)
            return elegido;
    }
    if (sistema.language() == QLocale::C)
        return QLocale(QLocale::Spanish, QLocale::Mexico);
    return sistema;
}

void fijarLocalePrograma(const QString& ajuste) {
    QLocale::setDefault(localePrograma(QLocale::system(), ajuste));
}

}  // namespace plataforma
