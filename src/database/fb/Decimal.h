#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

namespace fb {

// An exact fixed-point number as NUMERIC/DECIMAL columns hold it: `valor` * 10^-escala.
// Prices travel as this, never as double, until they are shown.
struct Decimal {
    qint64 valor = 0;
    int escala = 0;  // digits after the point, 0..18

    static Decimal desdeTexto(const QString& texto, bool* ok = nullptr);  // "-12.50"
    QString toString() const;  // all stored digits: 12.500000
    double toDouble() const;
    Decimal conEscala(int nueva) const;  // rescales, rounding half away from zero

    friend bool operator==(const Decimal& a, const Decimal& b);
};

// Lets QVariant convert a Decimal to double and QString (toDouble(), toString()).
void registrarDecimal();

}  // namespace fb

Q_DECLARE_METATYPE(fb::Decimal)
