/*
 * Tests how report values become display text: formatearNumero with format strings of up to three
 * ';' sections (positive, negative, zero), quoted literals and digit placeholders; its exact
 * overload that takes an integer mantissa and a scale; textoDeValor for QVariants with or without
 * a format; and formatearFechaHora with date and time tokens. Table-driven tests stream the
 * failing format and value into each message.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include "fb/Decimal.h"
#include "report/FormatoPantalla.h"
#include "support/ImpresionQt.h"

using namespace reporte;

namespace {

// The two locales swap the separators: Mexico groups with ',' and uses '.' for decimals, Spain the
// reverse, as SeparadoresDelLocale checks.
const QLocale kMexico(QLocale::Spanish, QLocale::Mexico);
const QLocale kEspana(QLocale::Spanish, QLocale::Spain);
// Price format: the positive section, then a negative section that writes its own minus sign.
const QString kPrecio = QStringLiteral("$#,0.00;-$#,0.00");

}  // namespace

TEST(FormatoPantalla, Numeros) {
    struct Caso {
        const char* formato;
        double valor;
        const char* esperado;
    };
    // Rounding happens before a section is chosen: 0.001 rounds to zero and takes the zero
    // section, 999.995 carries into a new thousands group, and for "00-00" with 123456 the extra
    // integer digits go to the leftmost placeholder group, giving 1234-56.
    const Caso casos[] = {
        {"$#,0.00;-$#,0.00", 1234.5, "$1,234.50"},
        {"$#,0.00;-$#,0.00", -3, "-$3.00"},
        {"$#,0.00;-$#,0.00", 0, "$0.00"},
        {"$#,0.00;-$#,0.00", 1234567.891, "$1,234,567.89"},
        {"$#,0.00;-$#,0.00", 0.5, "$0.50"},
        {"$#,0.00;-$#,0.00", -0.004, "$0.00"},  // rounds to zero: no sign
        {"$#,0.00;-$#,0.00", 999.995, "$1,000.00"},
        {"$#,0.00;($#,0.00);'Sin precio'", 0, "Sin precio"},
        {"$#,0.00;($#,0.00);'Sin precio'", -12.5, "($12.50)"},
        {"$#,0.00;($#,0.00);'Sin precio'", 0.001, "Sin precio"},
        {"0.00;-0.00;", 0, "0.00"},        // an empty zero section falls back to the first
        {"#,0.00", -1234.5, "-1,234.50"},  // no negative section: a sign in front
        {"0.00;;", -2, "-2.00"},           // an empty negative section too
        {"0.00", 2.675, "2.68"},           // the digits typed, not the binary neighbour
        {"0000", 12, "0012"},
        {"#,0000", 12, "0,012"},
        {"#.##", 0.5, ".5"},
        {"0.##", 5, "5"},
        {"0.0#", 5.1, "5.1"},
        {"#,##0", 1234567, "1,234,567"},
        {"#", 0, ""},
        {"0 'pzas'", 3, "3 pzas"},
        {"\"Total: \"#,0.00\" MXN\"", 1500, "Total: 1,500.00 MXN"},
        {"'a;b' 0", 7, "a;b 7"},
        {"$ 0.00 c/u", 1.5, "$ 1.50 c/u"},
        {"0%", 15, "15%"},
        {"00-00", 1234, "12-34"},
        {"00-00", 123456, "1234-56"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(formatearNumero(QString::fromUtf8(c.formato), c.valor, kMexico),
                  QString::fromUtf8(c.esperado))
            << c.formato << " " << c.valor;
}

// The overload that takes (mantissa, scale) reads 123456789012345675 at scale 6 as
// 123456789012.345675 and formats those exact digits.
TEST(FormatoPantalla, DecimalesExactosSinPasarPorDouble) {
    // 123456789012.345675 has more digits than a double holds.
    EXPECT_EQ(formatearNumero(QStringLiteral("#,0.000000"), 123456789012345675LL, 6, kMexico),
              QStringLiteral("123,456,789,012.345675"));
    // The same number as a double keeps only the leading digits, so the last decimal places come
    // out as 70.
    EXPECT_EQ(formatearNumero(QStringLiteral("#,0.000000"), 123456789012.345675, kMexico),
              QStringLiteral("123,456,789,012.345670"));
    // Half away from zero on the exact digits: 1.005 is 1.01, -1.005 is -1.01.
    EXPECT_EQ(formatearNumero(kPrecio, 1005, 3, kMexico), QStringLiteral("$1.01"));
    EXPECT_EQ(formatearNumero(kPrecio, -1005, 3, kMexico), QStringLiteral("-$1.01"));
    // 1234500000 at scale 6 is 1234.5.
    EXPECT_EQ(formatearNumero(kPrecio, 1234500000, 6, kMexico), QStringLiteral("$1,234.50"));
    EXPECT_EQ(formatearNumero(kPrecio, -3000000, 6, kMexico), QStringLiteral("-$3.00"));
    // The most negative qint64 at scale 6 is -9223372036854.775808, which rounds half away from
    // zero to .78.
    EXPECT_EQ(formatearNumero(kPrecio, std::numeric_limits<qint64>::min(), 6, kMexico),
              QStringLiteral("-$9,223,372,036,854.78"));
    // Through a QVariant, as a NUMERIC(18,6) column arrives.
    fb::registrarDecimal();
    const QVariant precio = QVariant::fromValue(fb::Decimal{1234500000, 6});
    EXPECT_EQ(textoDeValor(precio, kPrecio, kMexico), QStringLiteral("$1,234.50"));
    // With no format, the Decimal is shown ungrouped and without trailing zeros.
    EXPECT_EQ(textoDeValor(precio, {}, kMexico), QStringLiteral("1234.5"));
}

TEST(FormatoPantalla, SeparadoresDelLocale) {
    EXPECT_EQ(formatearNumero(kPrecio, 1234.5, kEspana), QStringLiteral("$1.234,50"));
    // Unformatted text still takes the locale's decimal comma.
    EXPECT_EQ(textoDeValor(QVariant(1234.5), {}, kEspana), QStringLiteral("1234,5"));
}

TEST(FormatoPantalla, ValoresSinFormato) {
    EXPECT_EQ(textoDeValor(QVariant(), {}, kMexico), QString());
    EXPECT_EQ(textoDeValor(QVariant(42), {}, kMexico), QStringLiteral("42"));
    // The double sum is 0.30000000000000004, yet the expected text is 0.3, so unformatted text
    // does not print every significant digit.
    EXPECT_EQ(textoDeValor(QVariant(0.1 + 0.2), {}, kMexico), QStringLiteral("0.3"));
    // A string ignores a number format and passes through unchanged.
    EXPECT_EQ(textoDeValor(QVariant(QStringLiteral("Tornillo")), kPrecio, kMexico),
              QStringLiteral("Tornillo"));
    EXPECT_EQ(textoDeValor(QVariant(QDate(2024, 3, 5)), {}, kMexico),
              kMexico.toString(QDate(2024, 3, 5), QLocale::ShortFormat));
    // A QDateTime at midnight shows only the short date, like a plain QDate.
    EXPECT_EQ(textoDeValor(QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), {}, kMexico),
              kMexico.toString(QDate(2024, 3, 5), QLocale::ShortFormat));
}

TEST(FormatoPantalla, FechasYHoras) {
    // The milliseconds are 45, which "zzz" pads to 045.
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 7, 9, 45));
    struct Caso {
        const char* formato;
        const char* esperado;
    };
    // "nn" is minutes, and "mm" is a month unless it follows an hour token.
    const Caso casos[] = {
        {"dd/mm/yyyy", "05/03/2024"},
        {"d/m/yy", "5/3/24"},
        {"yyyy-mm-dd hh:nn:ss", "2024-03-05 14:07:09"},
        {"hh:mm", "14:07"},  // minutes right after an hour
        {"h:mm am/pm", "2:07 pm"},
        {"dddd d 'de' mmmm", "martes 5 de marzo"},
        {"\"Caduca:\" dd-mmm", "Caduca: 05-mar"},
        {"zzz", "045"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(formatearFechaHora(QString::fromUtf8(c.formato), t, kMexico),
                  QString::fromUtf8(c.esperado))
            << c.formato;
    // "ddddd" is the locale's short date.
    EXPECT_EQ(formatearFechaHora(QStringLiteral("ddddd"), t, kMexico),
              fechaCorta(t.date(), kMexico));
}
