/*
 * Maps the character-set names a connection may give to the three sets this layer handles, and
 * gives each set's engine id and canonical name. It also converts between program strings and wire
 * bytes. UTF8 goes through Qt's UTF-8 conversion. Every other set, NONE included, is written as
 * one byte per UTF-16 unit, and any unit above 0xFF is refused with an error that quotes the
 * character and the text.
 */
#include "Texto.h"

#include "ErrorBD.h"

namespace fb {

JuegoCaracteres juegoPorNombre(const QString& nombre) {
    // Matching ignores surrounding spaces and case, so " latin1 " gives ISO8859_1; an empty name
    // counts as NONE.
    const QString n = nombre.trimmed().toUpper();
    if (n == "ISO8859_1" || n == "LATIN1")
        return JuegoCaracteres::Iso8859_1;
    if (n == "UTF8" || n == "UTF-8")
        return JuegoCaracteres::Utf8;
    if (n.isEmpty() || n == "NONE")
        return JuegoCaracteres::Ninguno;
    throw ErrorBD(QStringLiteral("Juego de caracteres no soportado: %1").arg(nombre));
}

unsigned idJuego(JuegoCaracteres juego) {
    switch (juego) {
        case JuegoCaracteres::Iso8859_1:
            return 21;
        case JuegoCaracteres::Utf8:
            return 4;
        case JuegoCaracteres::Ninguno:
            return 0;
    }
    // Reached only for a value outside the three enumerators.
    return 0;
}

const char* nombreJuego(JuegoCaracteres juego) {
    switch (juego) {
        case JuegoCaracteres::Iso8859_1:
            return "ISO8859_1";
        case JuegoCaracteres::Utf8:
            return "UTF8";
        case JuegoCaracteres::Ninguno:
            return "NONE";
    }
    return "NONE";
}

QByteArray codificar(const QString& texto, JuegoCaracteres juego, UsoTexto uso) {
    if (juego == JuegoCaracteres::Utf8)
        return texto.toUtf8();
    QByteArray salida;
    // Writes one byte per UTF-16 unit in place. A unit above 0xFF throws before the array is
    // returned, so a partly written result never leaves the function.
    salida.resize(texto.size());
    char* p = salida.data();
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto.at(i).unicode();
        if (c > 0xFF) {
            // A surrogate pair is shown as the whole character, so the message gives its full code
            // point, such as U+1F600, rather than half of it. A lone surrogate is shown by itself.
            const QString caracter = texto.at(i).isHighSurrogate() && i + 1 < texto.size()
                                         ? texto.mid(i, 2)
                                         : QString(texto.at(i));
            throw ErrorBD(QStringLiteral("El carácter \"%1\" (U+%2) no se puede %3 en la base "
                                         "de datos (%4). Quítelo del texto: \"%5\"")
                              .arg(caracter)
                              .arg(caracter.toUcs4().value(0), 4, 16, QChar('0'))
                              .arg(uso == UsoTexto::Buscar ? QStringLiteral("buscar")
                                                           : QStringLiteral("guardar"),
                                   QString::fromLatin1(nombreJuego(juego)), texto));
        }
        // Units up to 0xFF are the Latin-1 code points, so the cast keeps them byte for byte.
        p[i] = static_cast<char>(c);
    }
    return salida;
}

QString decodificar(const char* datos, qsizetype largo, JuegoCaracteres juego) {
    if (juego == JuegoCaracteres::Utf8)
        return QString::fromUtf8(datos, largo);
    // Every set but UTF8 is read as Latin-1, mirroring codificar.
    return QString::fromLatin1(datos, largo);
}

}  // namespace fb
