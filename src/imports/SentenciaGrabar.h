#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace importaciones {

// The statement that writes held articles with all of their rows: one EXECUTE BLOCK whose
// parameters are each article's values, named as the gateway holds them ("NOMBRE",
// "CLAVE2_ID", ...) with "_<i>" added for the i-th article of a group of more than one; the
// articles are written in their order.
//
// The engine undoes a statement that fails as a whole, so a refused row takes the other rows
// of its statement with it and nothing else. One article alone gets room for any text, so
// that a value too long for its column is refused in the database's own words; a group gets
// its columns' sizes, and a longer value fails the group, which is then written one by one.
QString sentenciaGrabar(int articulos);

// The first text among one article's values that its column cannot hold, named with the
// column, its size and the text's length; nothing when all fit.
std::optional<QString> textoExcedido(const QHash<QString, QVariant>& valores);

// The names of one article's parameters.
const QStringList& parametrosArticulo();

}  // namespace importaciones
