/*
 * Turns field values into the text a label shows: numbers through ';'-sectioned display formats,
 * dates and times through letter-code formats, and anything else as plain text. A number is first
 * turned into exact decimal digits in a Numero, either from a scaled integer or from the shortest
 * digits of a double, so rounding and padding work on characters rather than on binary floating
 * point. A number format is split into sections, and each section is parsed into tokens and
 * placeholder counts. One section is picked by the value's sign, the digits are rounded to it, and
 * they are then poured into its tokens. Date formats are read left to right, with each run of a
 * letter code replaced by the matching part of the value in the given locale.
 */
#include "FormatoPantalla.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "fb/Decimal.h"

namespace reporte {

namespace {

// A number as exact decimal digits: integer digits without leading zeros ("" for zero) and
// fraction digits.
struct Numero {
    bool negativo = false;
    std::string entero;
    std::string fraccion;

    // Empty digit strings count as zero, so a Numero built from 0 (entero "" and no fraction) and
    // one holding 0.000 both qualify.
    bool esCero() const {
        for (char c : entero)
            if (c != '0')
                return false;
        for (char c : fraccion)
            if (c != '0')
                return false;
        return true;
    }

    // Leaves an empty string when every digit is zero, which is the form esCero and general()
    // expect for a zero integer part.
    void quitarCerosIzquierda() {
        const auto p = entero.find_first_not_of('0');
        entero = p == std::string::npos ? std::string() : entero.substr(p);
    }

    // Half away from zero, on the digits themselves.
    void redondear(int decimales) {
        // A fraction no longer than asked is left as it is; shorter fractions are padded later by
        // aplicar, not here.
        if (static_cast<int>(fraccion.size()) <= decimales)
            return;
        // Only the first dropped digit decides: 2.675 to 2 places looks at '5' and rises to 2.68.
        // The sign plays no part, so rounding is symmetric about zero.
        const bool sube = fraccion[static_cast<size_t>(decimales)] >= '5';
        fraccion.resize(static_cast<size_t>(decimales));
        if (!sube)
            return;
        // The carry runs through the kept fraction digits, then the integer ones. For 9.96 to 1
        // place, the fraction '9' becomes '0', the integer '9' becomes '0' and a '1' is prefixed,
        // giving 10.0.
        for (int i = decimales - 1; i >= 0; --i) {
            char& c = fraccion[static_cast<size_t>(i)];
            if (c != '9') {
                ++c;
                return;
            }
            c = '0';
        }
        for (int i = static_cast<int>(entero.size()) - 1; i >= 0; --i) {
            char& c = entero[static_cast<size_t>(i)];
            if (c != '9') {
                ++c;
                return;
            }
            c = '0';
        }
        // Also reached when entero is empty, so 0.5 rounded to 0 places becomes 1.
        entero.insert(entero.begin(), '1');
    }
};

// valor holds the digits with escala of them after the point. 12345 with escala 2 is 123.45; 5
// with escala 3 is 0.005, padded to 0005 so the integer part keeps a digit; 12 with escala -2 is
// 1200.
Numero desdeDecimal(qint64 valor, int escala) {
    Numero n;
    n.negativo = valor < 0;
    // Negating in unsigned arithmetic keeps the most negative qint64 from overflowing.
    const quint64 magnitud =
        valor < 0 ? 0 - static_cast<quint64>(valor) : static_cast<quint64>(valor);
    std::string s = std::to_string(magnitud);
    if (escala > 0) {
        const auto e = static_cast<size_t>(escala);
        if (s.size() <= e)
            s.insert(0, e + 1 - s.size(), '0');
        n.entero = s.substr(0, s.size() - e);
        n.fraccion = s.substr(s.size() - e);
    } else {
        n.entero = s + std::string(static_cast<size_t>(-escala), '0');
    }
    n.quitarCerosIzquierda();
    return n;
}

// The shortest decimal digits that read back as the same double: 2.675 is "2.675", as the
// user typed it, not 2.67499999... — so it rounds the way the user expects.
Numero desdeDouble(double v) {
    Numero n;
    // Minus zero counts as positive, so it never shows a sign.
    n.negativo = std::signbit(v) && v != 0;
    char buf[64];
    // Without a precision, to_chars writes the shortest scientific form, such as 1.23e-03, so one
    // digit always precedes the point and the exponent says where the point really goes.
    const auto r =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    const std::string texto(buf, r.ptr);
    const auto e = texto.find('e');
    std::string digitos;
    for (size_t i = 0; i < e; ++i)
        if (texto[i] != '.')
            digitos += texto[i];
    const int exponente = std::stoi(texto.substr(e + 1));
    const int punto = 1 + exponente;  // digits before the decimal point
    // For 0.00123 the exponent is -3 and punto is -2, so two zeros go before the digits 123 in the
    // fraction. For 1200 (1.2e+03) punto is 4, more than the two digits, so zeros fill out the
    // integer.
    if (punto <= 0) {
        n.fraccion = std::string(static_cast<size_t>(-punto), '0') + digitos;
    } else if (punto >= static_cast<int>(digitos.size())) {
        n.entero = digitos + std::string(static_cast<size_t>(punto) - digitos.size(), '0');
    } else {
        n.entero = digitos.substr(0, static_cast<size_t>(punto));
        n.fraccion = digitos.substr(static_cast<size_t>(punto));
    }
    n.quitarCerosIzquierda();
    return n;
}

// --- Number formats ------------------------------------------------------------------------

struct Token {
    // enFraccion records whether the token came after the decimal point; aplicar reads it only for
    // placeholders.
    enum Tipo { Cero, Almohadilla, Punto, Literal } tipo;
    QString texto;  // literals
    bool enFraccion = false;
};

struct Seccion {
    std::vector<Token> tokens;
    bool agrupar = false;
    int enteros = 0;        // digit placeholders before the point
    int enterosMinimo = 0;  // from the first '0' before the point
    int decimales = 0;
    int decimalesMinimo = 0;  // up to the last '0' after the point
    bool vacia = true;
};

// Splits on ';' outside quotes. The quote marks stay in the section text so analizar still sees
// the literals. At least one section, possibly empty, is always returned.
QStringList dividirSecciones(const QString& formato) {
    QStringList secciones;
    QString actual;
    QChar comilla;
    for (QChar c : formato) {
        if (!comilla.isNull()) {
            if (c == comilla)
                comilla = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            comilla = c;
        } else if (c == QLatin1Char(';')) {
            secciones.append(actual);
            actual.clear();
            continue;
        }
        actual += c;
    }
    secciones.append(actual);
    return secciones;
}

// enterosMinimo counts every placeholder from the first '0' on, so "#,##0" gives four integer
// placeholders of which one is always shown. decimalesMinimo stops at the last '0', so ".0#0#"
// always shows at least three of its four fraction digits.
Seccion analizar(const QString& texto) {
    Seccion s;
    s.vacia = texto.isEmpty();
    bool enFraccion = false;
    bool vioCero = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype fin = texto.indexOf(c, i + 1);
            // An unterminated quote takes the rest of the section as literal text.
            const qsizetype hasta = fin < 0 ? texto.size() : fin;
            s.tokens.push_back({Token::Literal, texto.mid(i + 1, hasta - i - 1), enFraccion});
            i = hasta;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            const bool cero = c == QLatin1Char('0');
            s.tokens.push_back({cero ? Token::Cero : Token::Almohadilla, {}, enFraccion});
            if (enFraccion) {
                ++s.decimales;
                if (cero)
                    s.decimalesMinimo = s.decimales;
            } else {
                ++s.enteros;
                vioCero = vioCero || cero;
                if (vioCero)
                    ++s.enterosMinimo;
            }
        } else if (c == QLatin1Char('.') && !enFraccion) {
            // Only the first '.' is the decimal point; a later one falls through to the literal
            // branch.
            s.tokens.push_back({Token::Punto, {}, false});
            enFraccion = true;
        } else if (c == QLatin1Char(',')) {
            // A comma emits no token: before the point it turns on grouping for the whole integer
            // part wherever it stands, and after the point it is dropped.
            if (!enFraccion)
                s.agrupar = true;
        } else {
            s.tokens.push_back({Token::Literal, QString(c), enFraccion});
        }
    }
    return s;
}

QString aplicar(const Seccion& s, const Numero& n, bool conSigno, const QLocale& locale) {
    // formatear rounds n to s.decimales first, so the resize only pads with zeros. Trailing zeros
    // are then trimmed back to decimalesMinimo: 2.5 through "0.0#" pads to "50" and trims to "5",
    // reading 2.5.
    std::string fraccion = n.fraccion;
    fraccion.resize(static_cast<size_t>(s.decimales), '0');
    while (static_cast<int>(fraccion.size()) > s.decimalesMinimo && fraccion.back() == '0')
        fraccion.pop_back();
    std::string digitos = n.entero;
    // Zero has no integer digits, so "#.##" shows 0.5 as ".5" while "0.##" pads it to "0.5".
    if (static_cast<int>(digitos.size()) < s.enterosMinimo)
        digitos.insert(0, static_cast<size_t>(s.enterosMinimo) - digitos.size(), '0');

    const int largo = static_cast<int>(digitos.size());
    const QString grupo = locale.groupSeparator();
    QString salida;
    // The sign comes before any literal, so -5 through "$#,0.00" reads "-$5.00".
    if (conSigno)
        salida += locale.negativeSign();
    auto digito = [&](int i) {
        // A separator goes before each digit that has a multiple of three digits after it: for
        // 1234567 it goes before the 2 and the 5, giving 1,234,567.
        if (s.agrupar && i > 0 && (largo - i) % 3 == 0)
            salida += grupo;
        salida += QLatin1Char(digitos[static_cast<size_t>(i)]);
    };
    auto todoElEntero = [&] {
        for (int i = 0; i < largo; ++i) digito(i);
    };

    int k = 0;  // integer placeholder
    int j = 0;  // fraction placeholder
    // With no integer placeholders, as in ".00", the whole integer part is written where the point
    // stands.
    bool enteroEscrito = s.enteros > 0;
    for (const Token& t : s.tokens) {
        switch (t.tipo) {
            case Token::Literal:
                salida += t.texto;
                break;
            case Token::Punto:
                if (!enteroEscrito) {
                    todoElEntero();
                    enteroEscrito = true;
                }
                // With no fraction digits left there is no point either: 5 through "#.##" reads
                // "5".
                if (!fraccion.empty())
                    salida += locale.decimalPoint();
                break;
            case Token::Cero:
            case Token::Almohadilla:
                if (t.enFraccion) {
                    if (j < static_cast<int>(fraccion.size()))
                        salida += QLatin1Char(fraccion[static_cast<size_t>(j)]);
                    ++j;
                } else {
                    // Digits beyond the placeholders all go where the first one stands.
                    if (k == 0) {
                        // Take "#,##0" and 1234567. The first placeholder writes digits 0 to 3
                        // (1,234) and each other placeholder writes one digit. With 5, the first
                        // three write nothing because their i is negative, and the last writes 5.
                        for (int i = 0; i <= largo - s.enteros; ++i) digito(i);
                    } else {
                        const int i = largo - s.enteros + k;
                        if (i >= 0)
                            digito(i);
                    }
                    ++k;
                }
                break;
        }
    }
    return salida;
}

QString formatear(const QString& formato, Numero n, const QLocale& locale) {
    const QStringList textos = dividirSecciones(formato);
    std::vector<Seccion> secciones;
    // Sections beyond the third are ignored. Section 0 always exists, so it is the fallback for
    // every choice below.
    for (qsizetype i = 0; i < textos.size() && i < 3; ++i) secciones.push_back(analizar(textos[i]));
    auto usable = [&](size_t i) { return i < secciones.size() && !secciones[i].vacia; };

    size_t indice = 0;
    bool signo = false;
    if (n.esCero()) {
        indice = usable(2) ? 2 : 0;
    } else if (n.negativo) {
        indice = usable(1) ? 1 : 0;
        // A negative value in its own section gets no automatic sign: "0.00;(0.00)" shows -3 as
        // "(3.00)".
        signo = indice == 0;
    }
    // Rounding uses the chosen section's decimals, so the zero test after it sees the value as it
    // will be shown. -0.004 through "0.00" becomes zero and reads "0.00", not "-0.00".
    n.redondear(secciones[indice].decimales);
    if (n.esCero() && indice != 2) {
        // What rounds to zero reads as zero, without a sign.
        signo = false;
        indice = usable(2) ? 2 : 0;
    }
    return aplicar(secciones[indice], n, signo, locale);
}

// General form: every significant digit, no grouping.
QString general(Numero n, const QLocale& locale) {
    while (!n.fraccion.empty() && n.fraccion.back() == '0') n.fraccion.pop_back();
    QString s;
    // A zero, with entero and the trimmed fraction both empty, reads "0" without a sign even when
    // negativo is set.
    if (n.negativo && !n.esCero())
        s += locale.negativeSign();
    s += n.entero.empty() ? QStringLiteral("0") : QString::fromStdString(n.entero);
    if (!n.fraccion.empty())
        s += locale.decimalPoint() + QString::fromStdString(n.fraccion);
    return s;
}

// --- Dates ---------------------------------------------------------------------------------

QString separadorFecha(const QLocale& locale) {
    // The first non-letter of the short date format is taken as the separator: "dd/MM/yyyy" gives
    // "/" and "d.M.yy" gives "."; the fallback is "/" when the format has none.
    for (QChar c : locale.dateFormat(QLocale::ShortFormat))
        if (!c.isLetter())
            return QString(c);
    return QStringLiteral("/");
}

QString horaLarga(const QTime& t, const QLocale& locale) {
    // The locale's long time without the time zone the platform appends.
    QString f = locale.timeFormat(QLocale::LongFormat);
    // The parenthesised form is removed first so no empty "()" stays behind.
    f.remove(QStringLiteral(" (t)"));
    f.remove(QStringLiteral(" t"));
    f.remove(QLatin1Char('t'));
    return locale.toString(t, f.trimmed());
}

// Length of the run of the character at i, ignoring case: in "dddd" at 0 it is 4. The caller
// always advances by it, so a run is read as one code.
int repeticiones(const QString& f, qsizetype i) {
    const QChar c = f[i].toLower();
    int n = 0;
    while (i + n < f.size() && f[i + n].toLower() == c) ++n;
    return n;
}

bool empiezaCon(const QString& f, qsizetype i, const char* que) {
    return f.mid(i, qsizetype(qstrlen(que))).compare(QLatin1String(que), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString formatearNumero(const QString& formato, qint64 valor, int escala, const QLocale& locale) {
    // An empty format gives the general form: every significant digit of the exact decimal,
    // without grouping.
    if (formato.isEmpty())
        return general(desdeDecimal(valor, escala), locale);
    return formatear(formato, desdeDecimal(valor, escala), locale);
}

QString formatearNumero(const QString& formato, double valor, const QLocale& locale) {
    if (!std::isfinite(valor))
        return std::isnan(valor) ? QStringLiteral("NAN")
                                 : (valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF"));
    if (formato.isEmpty()) {
        // Fifteen significant digits, as a double honestly carries.
        const QString g = QString::number(valor, 'g', 15);
        // The 'g' format switches to exponent form for very large or very small magnitudes, such
        // as 1e-05; that text is returned as written, with only the point localised.
        if (g.contains(QLatin1Char('e')))
            return QString(g).replace(QLatin1Char('.'), locale.decimalPoint());
        bool ok = false;
        // Reading the 15-digit text back and taking its shortest digits drops binary noise, so 0.1
        // + 0.2 reads 0.3 here.
        const double redondeado = g.toDouble(&ok);
        return general(desdeDouble(ok ? redondeado : valor), locale);
    }
    // Formatted doubles skip the 15-digit step and round the shortest exact digits of the value
    // itself.
    return formatear(formato, desdeDouble(valor), locale);
}

QString fechaCorta(const QDate& fecha, const QLocale& locale) {
    return fecha.isValid() ? locale.toString(fecha, QLocale::ShortFormat) : QString();
}

QString formatearFechaHora(const QString& f, const QDateTime& valor, const QLocale& locale) {
    if (!valor.isValid())
        return {};
    const QDate d = valor.date();
    const QTime t = valor.time();
    // The twelve-hour clock applies to every hour code once any am/pm marker appears anywhere in
    // the format, whether before or after the hour.
    const bool doceHoras = f.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                           f.contains(QLatin1String("a/p"), Qt::CaseInsensitive) ||
                           f.contains(QLatin1String("ampm"), Qt::CaseInsensitive);
    auto dos = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    QString s;
    bool trasHora = false;  // an 'm' right after an hour means minutes
    for (qsizetype i = 0; i < f.size();) {
        const QChar c = f[i];
        const QChar l = c.toLower();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype fin = f.indexOf(c, i + 1);
            const qsizetype hasta = fin < 0 ? f.size() : fin;
            s += f.mid(i + 1, hasta - i - 1);
            // An unterminated quote copies the rest of the format and ends the loop.
            i = hasta + 1;
            continue;
        }
        // am/pm is tested before a/p and ampm. The first two give fixed lowercase letters; ampm
        // gives the locale's own texts.
        if (empiezaCon(f, i, "am/pm")) {
            s += t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        if (empiezaCon(f, i, "a/p")) {
            s += t.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
            i += 3;
            continue;
        }
        if (empiezaCon(f, i, "ampm")) {
            s += t.hour() < 12 ? locale.amText() : locale.pmText();
            i += 4;
            continue;
        }
        const int n = repeticiones(f, i);
        if (l == QLatin1Char('d')) {
            switch (n) {
                case 1:
                    s += QString::number(d.day());
                    break;
                case 2:
                    s += dos(d.day());
                    break;
                case 3:
                    s += locale.dayName(d.dayOfWeek(), QLocale::ShortFormat);
                    break;
                case 4:
                    s += locale.dayName(d.dayOfWeek(), QLocale::LongFormat);
                    break;
                case 5:
                    s += fechaCorta(d, locale);
                    break;
                default:
                    s += locale.toString(d, QLocale::LongFormat);
                    break;
            }
            trasHora = false;
        } else if (l == QLatin1Char('m')) {
            // trasHora is cleared only by date and time codes, so a separator or literal in
            // between keeps it: "h:mm" shows minutes, while "dd/mm" shows the month. A run of
            // three or more m is always a month name.
            if (trasHora && n <= 2) {
                s += n == 1 ? QString::number(t.minute()) : dos(t.minute());
            } else {
                switch (n) {
                    case 1:
                        s += QString::number(d.month());
                        break;
                    case 2:
                        s += dos(d.month());
                        break;
                    case 3:
                        s += locale.monthName(d.month(), QLocale::ShortFormat);
                        break;
                    default:
                        s += locale.monthName(d.month(), QLocale::LongFormat);
                        break;
                }
            }
            trasHora = false;
        } else if (l == QLatin1Char('y')) {
            // One or two y give the year modulo 100, zero-padded; three or more give the full
            // year.
            s += n <= 2 ? dos(d.year() % 100) : QString::number(d.year());
            trasHora = false;
        } else if (l == QLatin1Char('h')) {
            int h = t.hour();
            if (doceHoras) {
                // Hour 13 reads 1, and hour 0 reads 12.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            s += n == 1 ? QString::number(h) : dos(h);
            trasHora = true;
        } else if (l == QLatin1Char('n')) {
            s += n == 1 ? QString::number(t.minute()) : dos(t.minute());
            trasHora = false;
        } else if (l == QLatin1Char('s')) {
            s += n == 1 ? QString::number(t.second()) : dos(t.second());
            trasHora = false;
        } else if (l == QLatin1Char('z')) {
            // Milliseconds are padded to three digits only for a run of three or more z.
            s += n >= 3 ? QStringLiteral("%1").arg(t.msec(), 3, 10, QLatin1Char('0'))
                        : QString::number(t.msec());
        } else if (l == QLatin1Char('t')) {
            s += n == 1 ? locale.toString(t, QLocale::ShortFormat) : horaLarga(t, locale);
        } else if (l == QLatin1Char('c')) {
            s += fechaCorta(d, locale);
            // At midnight the time is left out, so a value holding only a date reads as the short
            // date alone.
            if (t != QTime(0, 0))
                s += QLatin1Char(' ') + horaLarga(t, locale);
        } else if (c == QLatin1Char('/')) {
            s += separadorFecha(locale);
        } else if (c == QLatin1Char(':')) {
            s += QLatin1Char(':');
        } else {
            // Any other run, letters included, is copied as that many copies of its first
            // character.
            s += QString(n, c);
        }
        i += n;
    }
    return s;
}

QString textoDeValor(const QVariant& valor, const QString& formato, const QLocale& locale) {
    if (!valor.isValid() || valor.isNull())
        return {};
    const int tipo = valor.typeId();
    // fb::Decimal is tested before the switch because its type id is a registered custom one, not
    // one of the QMetaType constants. Its valor and escala go straight to the exact path.
    if (tipo == qMetaTypeId<fb::Decimal>()) {
        const fb::Decimal d = valor.value<fb::Decimal>();
        return formatearNumero(formato, d.valor, d.escala, locale);
    }
    switch (tipo) {
        case QMetaType::Double:
        case QMetaType::Float:
            return formatearNumero(formato, valor.toDouble(), locale);
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Long:
            // Signed integers stay exact, as decimals with scale 0.
            return formatearNumero(formato, valor.toLongLong(), 0, locale);
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
        case QMetaType::ULong:
            // Unsigned values go through the double path.
            return formatearNumero(formato, static_cast<double>(valor.toULongLong()), locale);
        case QMetaType::QDate:
            if (formato.isEmpty())
                return fechaCorta(valor.toDate(), locale);
            // A date with a format is taken at midnight, so any time codes in the format read
            // zero.
            return formatearFechaHora(formato, QDateTime(valor.toDate(), QTime(0, 0)), locale);
        case QMetaType::QDateTime:
            return formatearFechaHora(formato.isEmpty() ? QStringLiteral("c") : formato,
                                      valor.toDateTime(), locale);
        case QMetaType::QTime:
            // A time is joined to a fixed date, so any date codes in its format read that date.
            // Without a format it reads as the long time.
            return formatearFechaHora(formato.isEmpty() ? QStringLiteral("tt") : formato,
                                      QDateTime(QDate(1899, 12, 30), valor.toTime()), locale);
        case QMetaType::QByteArray:
            // Bytes are read as UTF-8.
            return QString::fromUtf8(valor.toByteArray());
        default:
            return valor.toString();
    }
}

}  // namespace reporte
