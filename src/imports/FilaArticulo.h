#pragma once

#include <QString>
#include <QStringList>

namespace importaciones {

// The 34 columns, A to AH, of the article template's worksheet.
enum Columna {
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    AA,
    AB,
    AC,
    AD,
    AE,
    AF,
    AG,
    AH,
    kColumnas
};

// One worksheet row of the article template as text, as the run corrects it.
struct FilaArticulo {
    int linea = 0;  // the worksheet row number
    QStringList celdas = QStringList(QStringList::size_type(kColumnas));

    QString& operator[](Columna c) { return celdas[c]; }
    const QString& operator[](Columna c) const { return celdas[c]; }
};

}  // namespace importaciones
