#pragma once

// Lets GoogleTest print Qt texts readably in failure messages.

#include <QString>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& texto, std::ostream* os) {
    *os << '"' << texto.toStdString() << '"';
}

inline void PrintTo(const QVariant& valor, std::ostream* os) {
    *os << valor.typeName() << '(' << valor.toString().toStdString() << ')';
}
