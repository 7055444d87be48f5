#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

namespace reporte {

// A row the designer's preview can show: what the user picks it by, and the report parameter
// values that select it (by parameter name; a parameter it leaves out keeps its sample value or
// its default).
struct FilaMuestra {
    QString texto;
    QHash<QString, QVariant> parametros;
};

// Where the preview's rows come from, handed to the designer by whoever opens it. They are read
// again at each preview, so rows added meanwhile show up. Without `leer` the preview takes only
// the values typed for the parameters.
struct FuenteFilas {
    QString rotulo;    // what the choice is called
    QString sinFilas;  // what the preview says when there are no rows
    std::function<QVector<FilaMuestra>()> leer;
};

}  // namespace reporte
