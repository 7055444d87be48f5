#pragma once

#include <QByteArray>
#include <QString>

namespace fb {

// Character sets this layer speaks on the wire. The program always uses ISO8859_1 (the
// ERP's); UTF8 and NONE are understood so a connection list naming them still works.
enum class JuegoCaracteres { Iso8859_1, Utf8, Ninguno };

JuegoCaracteres juegoPorNombre(const QString& nombre);  // throws ErrorBD for unknown names
unsigned idJuego(JuegoCaracteres juego);                // Firebird's RDB$CHARACTER_SET_ID
const char* nombreJuego(JuegoCaracteres juego);

// Encodes program text for the wire. A character the set cannot hold is an error naming
// it: storing a silent "?" would corrupt the catalogue.
// `uso` words the error for what the text was for: a value to store, or one to search with.
enum class UsoTexto { Guardar, Buscar };
QByteArray codificar(const QString& texto, JuegoCaracteres juego, UsoTexto uso = UsoTexto::Guardar);
QString decodificar(const char* datos, qsizetype largo, JuegoCaracteres juego);

}  // namespace fb
