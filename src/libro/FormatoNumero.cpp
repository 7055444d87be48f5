#include "FormatoNumero.h"

namespace libro {

bool esFormatoFecha(int id) {
    // 14-22 dates and times, 27-36 and 50-58 the East Asian dates, 45-47 minutes and seconds.
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

bool esFormatoFecha(int id, QStringView codigo) {
    if (codigo.isEmpty())
        return esFormatoFecha(id);
    // A date or time letter counts only outside quoted literals, [colour] and [$-locale]
    // brackets, and the escapes \x (literal), _x (width of x) and *x (fill with x).
    bool enComillas = false;
    bool enCorchetes = false;
    for (qsizetype i = 0; i < codigo.size(); ++i) {
        const char16_t c = codigo[i].unicode();
        if (enComillas) {
            enComillas = c != u'"';
            continue;
        }
        if (enCorchetes) {
            enCorchetes = c != u']';
            continue;
        }
        switch (c) {
            case u'"':
                enComillas = true;
                break;
            case u'[':
                enCorchetes = true;
                break;
            case u'\\':
            case u'_':
            case u'*':
                ++i;
                break;
            case u'd':
            case u'D':
            case u'm':
            case u'M':
            case u'y':
            case u'Y':
            case u'h':
            case u'H':
            case u's':
            case u'S':
                return true;
            default:
                break;
        }
    }
    return false;
}

}  // namespace libro
