/*
 * Table-driven checks of two text helpers. FechaString reads day, month and year from the start of
 * a text and falls back to today's date when the text is not valid. JustificarFolio upper-cases a
 * folio and pads it with zeros to nine characters.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "database/Utilerias.h"

TEST(Utilerias, FechaString) {
    struct Caso {
        const char* texto;
        QDate fecha;  // invalid: today
    };
    for (const Caso& c : {
             Caso{"25/12/2024", QDate(2024, 12, 25)},
             Caso{"25-12-2024", QDate(2024, 12, 25)},
             Caso{"25.12.2024", QDate(2024, 12, 25)},
             Caso{"01/02/2024", QDate(2024, 2, 1)},
             Caso{"29/02/2024", QDate(2024, 2, 29)},
             Caso{"01/02/2024 10:30", QDate(2024, 2, 1)},  // past the year is not looked at
             Caso{"25/12/24", QDate(24, 12, 25)},          // the year is what stands there
             Caso{"31/02/2024", {}},
             Caso{"29/02/2023", {}},
             Caso{"", {}},
             Caso{"1/2/2024", {}},  // "1/" is not a number
             Caso{" 1/02/2024", {}},
             Caso{"aa/bb/cccc", {}},
             Caso{"00/01/2024", {}},
             Caso{"01/13/2024", {}},
             Caso{"01/01/0000", {}},
         }) {
        // Today's date is read both before and after the call, so a midnight rollover during the
        // call cannot fail a fallback case.
        const QDate antes = QDate::currentDate();
        const QDate leida = bd::FechaString(c.texto);
        if (c.fecha.isValid())
            EXPECT_EQ(leida, c.fecha) << c.texto;
        else
            EXPECT_TRUE(leida == antes || leida == QDate::currentDate()) << c.texto;
    }
}

TEST(Utilerias, JustificarFolio) {
    struct Caso {
        const char* folio;
        const char* justificado;
    };
    for (const Caso& c : {
             // Worked example: "A123" keeps "A" as its prefix and pads the digits, giving
             // "A00000123", nine characters. "ABCD12" gives "ABC000D12", with the "D" on the
             // padded side.
             Caso{"A123", "A00000123"},
             Caso{"1234", "000001234"},
             Caso{"ab12", "AB0000012"},
             Caso{"ABCD12", "ABC000D12"},  // only three characters make the prefix
             Caso{"", "000000000"},
             Caso{"A00000123", "A00000123"},
             Caso{"a00000123x", "A00000123X"},  // nine or more: only upper case
             Caso{"A", "A00000000"},
             Caso{"12a", "00000012A"},
             Caso{"a1b", "A0000001B"},
         })
        EXPECT_EQ(bd::JustificarFolio(c.folio).toStdString(), c.justificado) << c.folio;
}
