/*
 * Parses, prints, rescales and compares fixed-point numbers held as an integer count of 10^-escala
 * units, and registers their QVariant conversions.
 */
#include "Decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace fb {

namespace {
qint64 potencia10(int n) {
    qint64 r = 1;
    while (n-- > 0) r *= 10;
    return r;
}
}  // namespace

Decimal Decimal::desdeTexto(const QString& texto, bool* ok) {
    const QString t = texto.trimmed();
    Decimal d;
    bool valido = !t.isEmpty();
    bool negativo = false;
    bool punto = false;
    bool digitos = false;
    for (qsizetype i = 0; valido && i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (i == 0 && (c == '-' || c == '+')) {
            negativo = c == '-';
        } else if (c == '.' && !punto) {
            punto = true;
        } else if (c.isDigit() && d.escala < 18) {
            // Checked before the step: the overflow itself would already be undefined.
            if (d.valor > (std::numeric_limits<qint64>::max() - c.digitValue()) / 10) {
                valido = false;
                break;
            }
            // Digits before the point only grow valor; each digit after it also raises escala. So
            // "-12.50" gives valor 1250 and escala 2, then -1250. A nineteenth digit after the
            // point falls to the invalid branch.
            d.valor = d.valor * 10 + c.digitValue();
            if (punto)
                ++d.escala;
            digitos = true;
        } else {
            valido = false;
        }
    }
    // A sign or a point with no digit is not a number.
    valido = valido && digitos;
    if (ok)
        *ok = valido;
    if (!valido)
        return {};
    if (negativo)
        d.valor = -d.valor;
    return d;
}

QString Decimal::toString() const {
    const quint64 absoluto = valor < 0 ? 0 - static_cast<quint64>(valor) : valor;
    QString digitos = QString::number(absoluto);
    if (escala > 0) {
        // Pads so one digit stands before the point: valor 5 at escala 3 gives "5", then "0005",
        // then "0.005".
        if (digitos.size() <= escala)
            digitos.prepend(QString(escala - digitos.size() + 1, '0'));
        digitos.insert(digitos.size() - escala, '.');
    }
    return valor < 0 ? "-" + digitos : digitos;
}

double Decimal::toDouble() const {
    return static_cast<double>(valor) / potencia10(escala);
}

Decimal Decimal::conEscala(int nueva) const {
    if (nueva >= escala)
        return {valor * potencia10(nueva - escala), nueva};
    const qint64 divisor = potencia10(escala - nueva);
    qint64 q = valor / divisor;
    const qint64 resto = valor % divisor;
    // Example: 1250 at escala 3 to escala 1 divides by 100, giving q 12 and rest 50; since 100 >=
    // 100 it rounds to 13. -1250 gives -13 likewise.
    if (std::llabs(resto) * 2 >= divisor)
        q += valor < 0 ? -1 : 1;
    return {q, nueva};
}

bool operator==(const Decimal& a, const Decimal& b) {
    // Compares at the finer scale, so 1.5 (15, 1) equals 1.50 (150, 2).
    const int e = std::max(a.escala, b.escala);
    return a.conEscala(e).valor == b.conEscala(e).valor;
}

void registrarDecimal() {
    // The static runs the registration once, however often this is called.
    static const bool hecho = [] {
        QMetaType::registerConverter<Decimal, double>(&Decimal::toDouble);
        QMetaType::registerConverter<Decimal, QString>(&Decimal::toString);
        return true;
    }();
    (void)hecho;
}

}  // namespace fb
