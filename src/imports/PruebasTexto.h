#pragma once

#include <QLocale>
#include <QString>
#include <optional>

#include "platform/ErrorTexto.h"

namespace importaciones {

// The text tests the imports share. Numbers follow the workstation's number format; a blank
// text is no number.
inline std::optional<double> comoNumero(const QLocale& local, const QString& texto) {
    bool ok = false;
    const double v = local.toDouble(texto, &ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

inline std::optional<int> comoEntero(const QLocale& local, const QString& texto) {
    bool ok = false;
    const int v = local.toInt(texto, &ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// A conversion that has no test before it: a text that is no number ends the run.
inline double numeroObligado(const QLocale& local, const QString& texto) {
    if (texto.isEmpty())
        return 0;
    if (const auto v = comoNumero(local, texto))
        return *v;
    throw plataforma::ErrorTexto(
        QStringLiteral("'%1' no es un valor numérico válido. Corrija la celda en el libro y "
                       "vuelva a cargarlo.")
            .arg(texto));
}

inline QString recortar(const QString& texto, qsizetype n) {
    return texto.left(n);
}

}  // namespace importaciones
