/*
 * Presents the non-deleted rows of a fetched row set as a one-column editable table of user names.
 * visibles_ maps each grid row to a row of the set. recargar rebuilds that map, and agregar,
 * borrar and sort keep it in step with the set, telling views through Qt's begin/end and layout
 * signals. Edits go straight into the set's cached values, upper-cased and refused when another
 * row has the name.
 */
#include "ModeloUsuarios.h"

#include <algorithm>

#include "fb/ConjuntoFilas.h"

namespace admin {

using fb::ConjuntoFilas;

ModeloUsuarios::ModeloUsuarios(ConjuntoFilas& filas, QObject* parent)
    : QAbstractTableModel(parent), filas_(filas) {}

int ModeloUsuarios::columna(const char* nombre) const {
    // Looked up by name on every call, so no column index is kept across reloads.
    return filas_.indiceColumnaObligatorio(QString::fromLatin1(nombre));
}

void ModeloUsuarios::recargar() {
    beginResetModel();
    visibles_.clear();
    // Rows marked Borrada are skipped, so a grid row need not match its set row. For example, set
    // rows 0, 1 (Borrada) and 2 give visibles_ = {0, 2}.
    for (int i = 0; i < filas_.filas(); ++i)
        if (filas_.estado(i) != ConjuntoFilas::Estado::Borrada)
            visibles_.append(i);
    endResetModel();
}

int ModeloUsuarios::agregar(int usuarioId) {
    // Every column starts as a null QVariant except USUARIO_ID. NOMBRE stays null until a name is
    // typed.
    QVector<QVariant> valores(filas_.columnas().size());
    valores[columna("USUARIO_ID")] = usuarioId;
    // The new row always goes at the grid's end, whatever the sort order, so its grid row is the
    // current count.
    const int fila = static_cast<int>(visibles_.size());
    beginInsertRows({}, fila, fila);
    visibles_.append(filas_.agregarNueva(std::move(valores)));
    endInsertRows();
    return fila;
}

void ModeloUsuarios::borrar(int fila) {
    if (fila < 0 || fila >= visibles_.size())
        return;
    beginRemoveRows({}, fila, fila);
    const int enConjunto = visibles_.takeAt(fila);
    // Read before borrar, because borrar takes a Nueva row out of the set, after which its state
    // can no longer be asked.
    const bool sale = filas_.estado(enConjunto) == ConjuntoFilas::Estado::Nueva;
    filas_.borrar(enConjunto);
    // For example, with visibles_ = {0, 2, 3} and grid row 1 (set row 2, Nueva): takeAt leaves {0,
    // 3}, then 3 drops to 2, giving {0, 2}.
    if (sale)  // a new row leaves the set: the rows after it move up
        for (int& v : visibles_)
            if (v > enConjunto)
                --v;
    endRemoveRows();
}

void ModeloUsuarios::quitarNuevasSinNombre() {
    // Walks from the last row down, so each borrar only shifts rows already checked. Existing rows
    // whose name was cleared are kept.
    for (int fila = static_cast<int>(visibles_.size()) - 1; fila >= 0; --fila)
        if (filas_.estado(visibles_[fila]) == ConjuntoFilas::Estado::Nueva &&
            nombre(fila).trimmed().isEmpty())
            borrar(fila);
}

int ModeloUsuarios::usuarioId(int fila) const {
    return filas_.valor(visibles_[fila], columna("USUARIO_ID")).toInt();
}

QString ModeloUsuarios::nombre(int fila) const {
    return filas_.valor(visibles_[fila], columna("NOMBRE")).toString();
}

bool ModeloUsuarios::nombreEnOtraFila(const QString& nombre, int fila) const {
    for (int otra = 0; otra < visibles_.size(); ++otra)
        if (otra != fila && this->nombre(otra).compare(nombre, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int ModeloUsuarios::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(visibles_.size());
}

int ModeloUsuarios::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : 1;
}

QVariant ModeloUsuarios::data(const QModelIndex& indice, int rol) const {
    if (!indice.isValid() || (rol != Qt::DisplayRole && rol != Qt::EditRole))
        return {};
    return nombre(indice.row());
}

bool ModeloUsuarios::setData(const QModelIndex& indice, const QVariant& valor, int rol) {
    if (!indice.isValid() || rol != Qt::EditRole)
        return false;
    // Sign-in keeps the user name in upper case; a name stored otherwise would never match.
    const QString nombre = valor.toString().trimmed().toUpper();
    // An unchanged value returns false and emits nothing, so committing an untouched editor leaves
    // the row as it was.
    if (nombre == this->nombre(indice.row()))
        return false;
    // An empty name skips the repeat check, so any number of rows may be left unnamed.
    if (!nombre.isEmpty() && nombreEnOtraFila(nombre, indice.row())) {
        emit nombreRepetido(nombre);
        return false;
    }
    filas_.setValor(visibles_[indice.row()], columna("NOMBRE"),
                    nombre.isEmpty() ? QVariant() : QVariant(nombre));
    emit dataChanged(indice, indice);
    return true;
}

QVariant ModeloUsuarios::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (orientacion == Qt::Horizontal && seccion == 0 && rol == Qt::DisplayRole)
        return QStringLiteral("Nombre");
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
}

Qt::ItemFlags ModeloUsuarios::flags(const QModelIndex& indice) const {
    // Every valid cell is editable, on top of the base flags.
    return QAbstractTableModel::flags(indice) | Qt::ItemIsEditable;
}

void ModeloUsuarios::sort(int columna, Qt::SortOrder orden) {
    if (columna != 0)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes, such as the current row and the selection, are recorded by set row
    // before sorting, so they can follow their rows to the new positions.
    const QModelIndexList antes = persistentIndexList();
    QVector<int> enConjunto;
    for (const QModelIndex& i : antes) enConjunto.append(visibles_[i.row()]);
    const int col = this->columna("NOMBRE");
    // stable_sort keeps rows with equal names in their previous order.
    std::stable_sort(visibles_.begin(), visibles_.end(), [&](int a, int b) {
        const int c = QString::localeAwareCompare(filas_.valor(a, col).toString(),
                                                  filas_.valor(b, col).toString());
        return orden == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    QModelIndexList despues;
    for (int i = 0; i < antes.size(); ++i)
        despues.append(
            index(static_cast<int>(visibles_.indexOf(enConjunto[i])), antes[i].column()));
    changePersistentIndexList(antes, despues);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

}  // namespace admin
