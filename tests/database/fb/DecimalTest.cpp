/*
 * Checks that fb::Decimal parses decimal text into a value and a scale, prints it back as written,
 * rejects malformed or out-of-range text, rounds away from zero on a .5 when the scale shrinks,
 * compares equal across scales, and converts through QVariant.
 */
#include <gtest/gtest.h>

#include "support/ImpresionQt.h"

#include <QVariant>

#include "fb/Decimal.h"

using fb::Decimal;

TEST(Decimal, TextoYConversiones) {
    // Called before any Decimal is built, ahead of the QVariant checks at the end, which turn a
    // Decimal into text and a double.
    fb::registrarDecimal();
    struct Caso {
        const char* entrada;
        const char* salida;
        int escala;
    };
    // The scale is the number of digits after the point as written, so "-0.000001" keeps 6. The
    // largest signed 64-bit value, 9223372036854775807, still parses with scale 0.
    for (const Caso& c : {Caso{"12.5", "12.5", 1}, Caso{"-0.000001", "-0.000001", 6},
                          Caso{"123456789012.123456", "123456789012.123456", 6}, Caso{"7", "7", 0},
                          Caso{"9223372036854775807", "9223372036854775807", 0}}) {
        bool ok = false;
        const Decimal d = Decimal::desdeTexto(c.entrada, &ok);
        EXPECT_TRUE(ok) << c.entrada;
        EXPECT_EQ(d.toString(), c.salida);
        EXPECT_EQ(d.escala, c.escala);
    }
    // One past that maximum and a 20-digit number both fail, as do empty text, a lone sign,
    // letters and two points.
    for (const char* malo :
         {"", "1.2.3", "abc", "-", "99999999999999999999", "9223372036854775808"}) {
        bool ok = true;
        Decimal::desdeTexto(malo, &ok);
        EXPECT_FALSE(ok) << malo;
    }
    // Dropping to two digits moves the .5 away from zero for both signs: 2.345 gives 2.35 and
    // -2.345 gives -2.35.
    EXPECT_EQ(Decimal::desdeTexto("2.345").conEscala(2).toString(), "2.35");
    EXPECT_EQ(Decimal::desdeTexto("-2.345").conEscala(2).toString(), "-2.35");
    // Equality ignores the scale, so 1.50 (scale 2) equals 1.5 (scale 1).
    EXPECT_EQ(Decimal::desdeTexto("1.50"), Decimal::desdeTexto("1.5"));

    const QVariant v = QVariant::fromValue(Decimal::desdeTexto("1234.500000"));
    // The text keeps all six digits of the scale, trailing zeros included.
    EXPECT_EQ(v.toString(), "1234.500000");
    EXPECT_DOUBLE_EQ(v.toDouble(), 1234.5);
}
