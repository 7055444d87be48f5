#pragma once

#include <QAbstractTableModel>
#include <QVector>

namespace fb {
class ConjuntoFilas;
}

namespace admin {

// The program's users as the grid shows them: one column "Nombre" over the rows the user
// list fetched, with the grid's additions, edits and deletions cached on those rows until
// they are applied. Names are kept in upper case, as sign-in compares them, and a name
// another row already has is refused.
class ModeloUsuarios : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ModeloUsuarios(fb::ConjuntoFilas& filas, QObject* parent = nullptr);

    // The rows were fetched again or their edits applied.
    void recargar();
    // A new row with this USUARIO_ID and no name yet; returns its row in the grid.
    int agregar(int usuarioId);
    void borrar(int fila);

    int usuarioId(int fila) const;
    QString nombre(int fila) const;
    // New rows nobody named go away, as a grid drops an appended row left untouched.
    void quitarNuevasSinNombre();

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int rol) override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    // By name, as the grid's title button asks; the rows keep their edits.
    void sort(int columna, Qt::SortOrder orden) override;

signals:
    // An edit was refused because another row already has the name.
    void nombreRepetido(const QString& nombre);

private:
    int columna(const char* nombre) const;
    bool nombreEnOtraFila(const QString& nombre, int fila) const;

    fb::ConjuntoFilas& filas_;
    QVector<int> visibles_;  // grid row -> row of the set; deleted rows are not shown
};

}  // namespace admin
