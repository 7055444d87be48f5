#include "TextoCelda.h"

#include <QDate>
#include <QTime>
#include <charconv>
#include <cmath>
#include <string>

namespace libro {

namespace {

// Days from the automation epoch (30 December 1899) to the 1904 system's day 0.
constexpr double kDesfase1904 = 1462;
// 31 December 9999, the last date a spreadsheet shows.
constexpr double kUltimoDia = 2958465;

// The short date with its year written in full: the locales' short formats keep two digits
// ("d/M/yy") where the workstation shows four.
QString formatoFechaCorta(const QLocale& l) {
    QString f = l.dateFormat(QLocale::ShortFormat);
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f;
}

}  // namespace

TextoCelda::TextoCelda(const QLocale& configuracionRegional)
    : configuracionRegional_(configuracionRegional),
      separadorDecimal_(configuracionRegional.decimalPoint()),
      signoMenos_(configuracionRegional.negativeSign()),
      formatoFecha_(formatoFechaCorta(configuracionRegional)) {}

QString TextoCelda::texto(const Hoja& hoja, const Celda& celda) const {
    switch (celda.tipo) {
        case TipoCelda::Numero:
            return numero(celda.numero);
        case TipoCelda::Fecha:
            return fecha(celda.numero, hoja.fecha1904);
        case TipoCelda::Texto:
        case TipoCelda::Error:
            return hoja.textoDe(celda);
        case TipoCelda::Booleano:
            return celda.numero != 0 ? QStringLiteral("VERDADERO") : QStringLiteral("FALSO");
        case TipoCelda::Formula:
            break;
    }
    return {};
}

QString TextoCelda::numero(double valor) const {
    if (valor == 0)
        return QStringLiteral("0");
    if (!std::isfinite(valor))
        return QStringLiteral("#NUM!");
    // d.dddddddddddddde±x: the 15 significant digits, then placed by hand.
    char buf[40];
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(valor), std::chars_format::scientific, 14);
    const std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
    const size_t posE = s.find('e');
    std::string digitos;
    digitos += s[0];
    digitos.append(s.substr(2, posE - 2));
    while (digitos.size() > 1 && digitos.back() == '0') digitos.pop_back();
    int exponente = 0;
    std::from_chars(s.data() + posE + (s[posE + 1] == '+' ? 2 : 1), s.data() + s.size(), exponente);

    QString t;
    if (valor < 0)
        t += signoMenos_;
    if (exponente >= 15 || exponente < -5) {
        t += QLatin1Char(digitos[0]);
        if (digitos.size() > 1) {
            t += separadorDecimal_;
            t += QLatin1String(digitos.data() + 1, static_cast<qsizetype>(digitos.size() - 1));
        }
        t += exponente < 0 ? QLatin1String("E-") : QLatin1String("E+");
        const int a = std::abs(exponente);
        if (a < 10)
            t += QLatin1Char('0');
        t += QString::number(a);
    } else if (exponente < 0) {
        t += QLatin1Char('0');
        t += separadorDecimal_;
        t += QString(-exponente - 1, QLatin1Char('0'));
        t += QLatin1String(digitos.data(), static_cast<qsizetype>(digitos.size()));
    } else {
        const auto enteros = static_cast<size_t>(exponente) + 1;
        if (digitos.size() <= enteros) {
            t += QLatin1String(digitos.data(), static_cast<qsizetype>(digitos.size()));
            t += QString(static_cast<qsizetype>(enteros - digitos.size()), QLatin1Char('0'));
        } else {
            t += QLatin1String(digitos.data(), static_cast<qsizetype>(enteros));
            t += separadorDecimal_;
            t += QLatin1String(digitos.data() + enteros,
                               static_cast<qsizetype>(digitos.size() - enteros));
        }
    }
    return t;
}

QString TextoCelda::fecha(double serie, bool sistema1904) const {
    if (!(serie >= 0))
        return numero(serie);
    double automatizacion = serie;
    if (sistema1904)
        automatizacion += kDesfase1904;
    else if (serie < 60)
        // The 1900 system counts a 29 February 1900 that never was: days before it are one
        // off from the automation epoch. Day 60 itself shows as the 28th.
        automatizacion += 1;
    if (automatizacion >= kUltimoDia + 1)
        return numero(serie);
    auto dias = static_cast<qint64>(std::floor(automatizacion));
    auto segundos = std::llround((automatizacion - static_cast<double>(dias)) * 86400);
    if (segundos >= 86400) {
        ++dias;
        segundos -= 86400;
    }
    const QString hora =
        QTime(0, 0).addSecs(static_cast<int>(segundos)).toString(QStringLiteral("HH:mm:ss"));
    // Below 1 the 1900 system holds a time of day alone; the 1904 system's day 0 is a date.
    if (serie < 1 && !sistema1904)
        return hora;
    const QString dia =
        configuracionRegional_.toString(QDate(1899, 12, 30).addDays(dias), formatoFecha_);
    return segundos == 0 ? dia : dia + QLatin1Char(' ') + hora;
}

}  // namespace libro
