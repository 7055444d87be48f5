#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace fb {
class Conexion;
class Transaccion;
class Consulta;
class ConjuntoFilas;
}  // namespace fb

namespace reporte {

// The data of many runs of one template's query read ahead, many runs per statement: through
// a server each run of the query alone is a round trip, and a list prints thousands of labels.
//
// The runs' parameter values are given in the order they will be asked for. Asked for one
// set, it hands back that run's rows when the set is among those still to come (skipping the
// ones passed over), reading the next runs' rows in one statement of copies of the query
// joined by UNION ALL, each copy with its own parameters and tagged with its position. A query
// that cannot be read that way (not a plain SELECT, columns a derived table refuses, a text
// too long) or a statement that fails leaves the run to read its own rows, so its error comes
// at its own turn as before.
class LecturaLote {
public:
    using Filas = QVector<QVector<QVariant>>;
    // The statements of copies of one query on one transaction, by number of copies, prepared
    // once: they outlive a run, since preparing a statement of many copies costs the server more
    // than running it. Whoever keeps them drops them when the query or the transaction changes.
    using Consultas = std::map<int, std::unique_ptr<fb::Consulta>>;

    // `nombres`: the query's parameters, upper-case, in the order of each set's values.
    LecturaLote(fb::Conexion& conexion, fb::Transaccion& transaccion, const QString& sql,
                const QStringList& nombres, std::function<bool(const QString&)> leerBlob,
                QVector<QVector<QVariant>> juegos, Consultas& consultas);
    ~LecturaLote();
    LecturaLote(const LecturaLote&) = delete;
    LecturaLote& operator=(const LecturaLote&) = delete;

    // The rows of the run with these values, and the query's column names; nothing when the
    // run must read its own.
    std::optional<Filas> tomar(const QVector<QVariant>& valores, QStringList* columnas);

    // How many runs one statement reads at most.
    static constexpr int kMaximo = 64;

private:
    bool leer(int desde);
    fb::Consulta& consulta(int copias);

    fb::Conexion& conexion_;
    fb::Transaccion& transaccion_;
    QString sql_;
    QStringList nombres_;
    std::function<bool(const QString&)> leerBlob_;
    QVector<QVector<QVariant>> juegos_;
    bool posible_;
    int siguiente_ = 0;  // the first set not yet handed back
    // The rows read last, in their statement, and which of them are each run's: the runs
    // desde_, desde_ + 1, ...
    const fb::ConjuntoFilas* leidas_ = nullptr;
    std::vector<std::vector<int>> indices_;
    int desde_ = 0;
    QStringList columnas_;
    Consultas& consultas_;
};

}  // namespace reporte
