#pragma once

#include <QLocale>
#include <QString>
#include <optional>

#include "platform/ErrorTexto.h"

namespace importaciones {

// The number format both imports read with: the program's locale, without thousands
// separators, so "1,250" is no number where the comma groups digits (and 1.25 where it is the
// decimal separator) in the article import and in the price change alike.
inline QLocale lecturaNumeros(QLocale local) {
    local.setNumberOptions(local.numberOptions() | QLocale::RejectGroupSeparator);
    return local;
}

// The text tests the imports share. Numbers follow the format above; a blank text is no
// number.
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
