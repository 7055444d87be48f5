#pragma once

#include <QByteArray>
#include <QString>

namespace plataforma {

// No settings, profile or template file nests anywhere near this deep. A deeper one is broken
// or hostile, and reading it whole costs the DOM parser its stack and a tree reader minutes
// and gigabytes, so it is refused before any tree is built.
inline constexpr int kProfundidadMaximaXml = 64;

// "el documento anida más de 64 niveles de elementos", to follow the file's name.
QString textoDemasiadoProfundo();

// Whether the document nests elements deeper than the limit; stops reading as soon as it does,
// and says nothing of a document that is malformed (its parser will).
bool xmlDemasiadoProfundo(const QByteArray& datos);

}  // namespace plataforma
