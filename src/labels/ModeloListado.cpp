/*
 * Presents the rows of an fb::ConjuntoFilas as the label grid's columns, in the order of
 * kDefiniciones, by mapping each grid row through orden_ to a row of that set instead of holding
 * its own data. The owner brackets every re-read with empezarLectura and terminarLectura, which
 * find the columns again and reapply the chosen sort. Edits to the editable columns are normalised
 * and written straight into the row set. Sorting reorders only orden_ and moves the grid's
 * persistent indices along with their rows.
 */
#include "ModeloListado.h"

#include <QCollator>
#include <QDate>
#include <algorithm>
#include <limits>
#include <numeric>

#include "fb/ConjuntoFilas.h"

namespace etiquetas {

namespace {

// Indexed by the column constants (ClaveTexto, NumEtiquta, Tipo, Caducidad and the rest), so the
// entries must stay in that order. Each entry holds the field, the default title, a number not
// read in this file, whether the column is editable, and the longest text an edit keeps.
const std::array<ModeloListado::Definicion, ModeloListado::kColumnas> kDefiniciones{{
    {QStringLiteral("CLAVE_TEXTO"), QStringLiteral("Clave"), 15, false, 20},
    {QStringLiteral("CLAVE_BARRAS"), QStringLiteral("Cod. Barras"), 18, false, 20},
    {QStringLiteral("NOMBRE_ARTICULO"), QStringLiteral("Artículo"), 40, false, 200},
    {QStringLiteral("UNIDAD_VENTA"), QStringLiteral("Unidad Venta"), 15, false, 20},
    {QStringLiteral("NUM_ETIQUTA"), QStringLiteral("Número\nEtiquetas"), 10, true, 0},
    {QStringLiteral("NOTA_MANUAL"), QStringLiteral("Observación"), 30, true, 200},
    {QStringLiteral("TIPO"), QStringLiteral("Tipo"), 1, true, 1},
    {QStringLiteral("SERIE_LOTE"), QStringLiteral("Serie/Lote"), 5, true, 20},
    {QStringLiteral("CADUCIDAD"), QStringLiteral("Caducidad"), 5, true, 0},
}};

bool esTexto(int columna) {
    return columna != ModeloListado::NumEtiquta && columna != ModeloListado::Caducidad;
}

// TIPO is CHAR(1) and comes back padded; a blank and an empty or null text all mean "none",
// so none of them should count as a change or print differently.
QString texto(const QVariant& v, int columna) {
    QString s = v.toString();
    if (columna == ModeloListado::Tipo)
        s = s.trimmed();
    return s;
}

}  // namespace

const ModeloListado::Definicion& ModeloListado::definicion(int columna) {
    return kDefiniciones[columna];
}

ModeloListado::ModeloListado(fb::ConjuntoFilas& filas, QObject* padre)
    : QAbstractTableModel(padre), filas_(filas) {
    // A column still at -1, before the first read or when missing from the result, shows and
    // accepts nothing.
    indices_.fill(-1);
}

void ModeloListado::empezarLectura() {
    beginResetModel();
}

void ModeloListado::terminarLectura() {
    // The positions are looked up again on every read because the query selects every column.
    // orden_ restarts in read order and the current sort is applied again, so a refresh keeps the
    // user's sort.
    for (int c = 0; c < kColumnas; ++c) indices_[c] = filas_.indiceColumna(kDefiniciones[c].campo);
    orden_.resize(filas_.filas());
    std::iota(orden_.begin(), orden_.end(), 0);
    ordenar();
    endResetModel();
}

int ModeloListado::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(orden_.size());
}

int ModeloListado::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : kColumnas;
}

QVariant ModeloListado::data(const QModelIndex& indice, int rol) const {
    if (!indice.isValid() || indice.row() >= orden_.size())
        return {};
    const int c = indice.column();
    if (indices_[c] < 0)
        return {};
    // filaDatos turns the grid row into the row of the set that it currently shows.
    const QVariant v = filas_.valor(filaDatos(indice.row()), indices_[c]);
    switch (rol) {
        case Qt::DisplayRole:
            if (v.isNull() || !v.isValid())
                return {};
            if (c == Caducidad)
                return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
            if (c == NumEtiquta)
                return v.toInt();
            return texto(v, c);
        case Qt::EditRole:
            if (c == Caducidad)
                return v.toDate();
            if (c == NumEtiquta)
                return v.isValid() ? QVariant(v.toInt()) : QVariant();
            return texto(v, c);
        case Qt::ToolTipRole:  // the whole text of a cell too narrow for it
            if (esTexto(c) && !texto(v, c).isEmpty())
                return texto(v, c);
            return {};
        case Qt::TextAlignmentRole:
            if (c == NumEtiquta)
                return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
            return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
        default:
            return {};
    }
}

bool ModeloListado::setData(const QModelIndex& indice, const QVariant& valor, int rol) {
    // Only EditRole writes. An out-of-range row or a read-only or missing column is refused.
    if (rol != Qt::EditRole || !indice.isValid() || indice.row() >= orden_.size())
        return false;
    const int c = indice.column();
    if (!kDefiniciones[c].editable || indices_[c] < 0)
        return false;
    const int fila = filaDatos(indice.row());
    const QVariant actual = filas_.valor(fila, indices_[c]);

    QVariant nuevo;
    if (c == NumEtiquta) {
        bool ok = false;
        // The count arrives as text and is trimmed first, so " 12 " gives 12. Text that is not a
        // number returns false, and the cell keeps its old value.
        const int n = valor.toString().trimmed().toInt(&ok);
        if (!ok)
            return false;
        // An unchanged value answers true without writing to the set or emitting dataChanged.
        if (actual.isValid() && !actual.isNull() && actual.toInt() == n)
            return true;
        nuevo = n;
    } else if (c == Caducidad) {
        const QDate d = valor.toDate();
        // An invalid date leaves nuevo null, which clears the date. Clearing a date that was
        // already empty counts as unchanged.
        if (d == actual.toDate())
            return true;
        if (d.isValid())
            nuevo = d;
    } else {
        // One line, no longer than the column: a longer text would fail when saved and take
        // the other rows' edits down with it.
        QString s = valor.toString();
        // "\r\n" is replaced before the single characters, so "a\r\nb" becomes "a b" rather than
        // "a  b".
        s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        s.replace('\n', ' ').replace('\r', ' ');
        // Cuts the text to the column's length: 200 characters for NOTA_MANUAL, 1 for TIPO.
        s.truncate(kDefiniciones[c].largo);
        // Compared through texto, so a stored "A " in TIPO and a typed "A" count as the same
        // value.
        if (s == texto(actual, c))
            return true;
        nuevo = s;
    }
    filas_.setValor(fila, indices_[c], nuevo);
    emit dataChanged(indice, indice);
    return true;
}

Qt::ItemFlags ModeloListado::flags(const QModelIndex& indice) const {
    if (!indice.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (kDefiniciones[indice.column()].editable)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant ModeloListado::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (orientacion != Qt::Horizontal || seccion < 0 || seccion >= kColumnas)
        return {};
    if (rol == Qt::DisplayRole)
        return titulos_[seccion].isEmpty() ? kDefiniciones[seccion].titulo : titulos_[seccion];
    if (rol == kRolPie)
        return seccion == ClaveTexto ? QVariant(QStringLiteral("Reg.%1").arg(rowCount()))
                                     : QVariant();
    return {};
}

void ModeloListado::setTitulo(int columna, const QString& titulo) {
    if (columna < 0 || columna >= kColumnas || titulos_[columna] == titulo)
        return;
    titulos_[columna] = titulo;
    emit headerDataChanged(Qt::Horizontal, columna, columna);
}

void ModeloListado::sort(int columna, Qt::SortOrder orden) {
    // -1 is accepted: it clears the sort, and ordenar then leaves the read order.
    if (columna < -1 || columna >= kColumnas)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList antes = persistentIndexList();
    QVector<int> datos;
    datos.reserve(antes.size());
    // Records which set row each persistent index shows before orden_ changes.
    for (const QModelIndex& i : antes) datos.append(filaDatos(i.row()));

    columnaOrden_ = columna;
    sentido_ = orden;
    // Every sort starts again from read order, so ties keep read order whatever the previous sort
    // was.
    std::iota(orden_.begin(), orden_.end(), 0);
    ordenar();

    QVector<int> posicion(orden_.size());
    // posicion is the inverse of orden_. If set row 5 moves to grid row 3, posicion[5] is 3, and
    // the grid's current cell and selection follow that row there.
    for (int i = 0; i < orden_.size(); ++i) posicion[orden_[i]] = i;
    QModelIndexList despues;
    despues.reserve(antes.size());
    for (int k = 0; k < antes.size(); ++k)
        despues.append(index(posicion[datos[k]], antes[k].column()));
    changePersistentIndexList(antes, despues);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Sorts orden_ (in read order on entry) by the chosen column; nulls first, and rows with equal
// values keep their read order in both directions.
void ModeloListado::ordenar() {
    const int c = columnaOrden_;
    if (c < 0 || indices_[c] < 0 || orden_.isEmpty())
        return;
    const int col = indices_[c];
    const int n = static_cast<int>(orden_.size());
    const bool descendente = sentido_ == Qt::DescendingOrder;
    // Descending order swaps the comparison's arguments instead of reversing the result, so
    // stable_sort still keeps equal keys in read order.
    auto ordenarPor = [&](auto&& menor) {
        std::stable_sort(orden_.begin(), orden_.end(),
                         [&](int a, int b) { return descendente ? menor(b, a) : menor(a, b); });
    };
    if (c == NumEtiquta || c == Caducidad) {
        QVector<qint64> claves(n);
        for (int i = 0; i < n; ++i) {
            // Keys are indexed by set row, the same values that orden_ holds. A null gets the
            // smallest key, so it comes first ascending and last descending. A date's key is its
            // Julian day.
            const QVariant v = filas_.valor(i, col);
            if (!v.isValid() || v.isNull())
                claves[i] = std::numeric_limits<qint64>::min();
            else
                claves[i] = c == NumEtiquta ? v.toLongLong() : v.toDate().toJulianDay();
        }
        ordenarPor([&](int a, int b) { return claves[a] < claves[b]; });
    } else {
        // Comparison is case-insensitive and numeric-aware, so "a9" sorts before "A10". Each row's
        // sort key is built once rather than being collated again in every comparison.
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        collator.setNumericMode(true);
        QVector<QCollatorSortKey> claves;
        claves.reserve(n);
        for (int i = 0; i < n; ++i) claves.append(collator.sortKey(texto(filas_.valor(i, col), c)));
        ordenarPor([&](int a, int b) { return claves[a].compare(claves[b]) < 0; });
    }
}

QVariant ModeloListado::valor(int fila, const QString& campo) const {
    // Looks up any field of the set, including ones the grid doesn't show, such as
    // ZELVAN_ETIQ_DET_ID or ARTICULO_ID. A missing field or a row outside the grid gives an
    // invalid value, which the accessors below turn into 0 or empty text.
    const int c = filas_.indiceColumna(campo);
    if (c < 0 || fila < 0 || fila >= orden_.size())
        return {};
    return filas_.valor(filaDatos(fila), c);
}

int ModeloListado::idFila(int fila) const {
    return valor(fila, QStringLiteral("ZELVAN_ETIQ_DET_ID")).toInt();
}

int ModeloListado::articuloId(int fila) const {
    return valor(fila, QStringLiteral("ARTICULO_ID")).toInt();
}

int ModeloListado::numEtiquetas(int fila) const {
    return valor(fila, QStringLiteral("NUM_ETIQUTA")).toInt();
}

QString ModeloListado::notaManual(int fila) const {
    return valor(fila, QStringLiteral("NOTA_MANUAL")).toString();
}

}  // namespace etiquetas
