/*
 * Registers the compiled-in style resource at most once and reads the style sheet from it as
 * UTF-8.
 */
#include "Recursos.h"

#include <QFile>

void registrarRecursos() {
    // The initializer of a function-local static runs only on the first call.
    static const bool registrados = [] {
        Q_INIT_RESOURCE(estilo);
        return true;
    }();
    Q_UNUSED(registrados);
}

QString hojaDeEstilo() {
    registrarRecursos();
    QFile estilo(QStringLiteral(":/estilo/Zelvan2025.qss"));
    return estilo.open(QIODevice::ReadOnly) ? QString::fromUtf8(estilo.readAll()) : QString();
}
