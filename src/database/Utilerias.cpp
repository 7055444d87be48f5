#include "Utilerias.h"

namespace bd {

namespace {

bool esDigito(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Only plain decimal digits count as a number: no blanks, signs or other notations.
int numero(const QString& texto, bool& ok) {
    ok = !texto.isEmpty();
    for (QChar c : texto) ok = ok && esDigito(c);
    return ok ? texto.toInt(&ok, 10) : 0;
}

}  // namespace

QDate FechaString(const QString& Valor) {
    bool okDia = false, okMes = false, okAnio = false;
    const int dia = numero(Valor.mid(0, 2), okDia);
    const int mes = numero(Valor.mid(3, 2), okMes);
    const int anio = numero(Valor.mid(6, 4), okAnio);
    if (okDia && okMes && okAnio) {
        const QDate fecha(anio, mes, dia);
        if (fecha.isValid())
            return fecha;
    }
    return QDate::currentDate();
}

QString JustificarFolio(const QString& FOLIO) {
    constexpr int kLargo = 9;
    if (FOLIO.size() >= kLargo)
        return FOLIO.toUpper();
    // Up to three leading characters that are not digits form the prefix; a position past the
    // end counts as one, so a short or empty folio still takes a full prefix.
    int prefijo = 0;
    while (prefijo < 3 && (prefijo >= FOLIO.size() || !esDigito(FOLIO.at(prefijo)))) ++prefijo;
    const QString ceros(kLargo - FOLIO.size(), u'0');
    if (prefijo == 0)
        return (ceros + FOLIO).toUpper();
    return (FOLIO.left(prefijo) + ceros + FOLIO.mid(prefijo)).toUpper();
}

}  // namespace bd
