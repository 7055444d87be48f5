#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QVector>
#include <array>

namespace fb {
class ConjuntoFilas;
}

namespace etiquetas {

// The working list as the grid shows it: nine columns over the rows the list query fetched.
// Cells are read from the fetched rows and edits are cached in them until the list saves
// them, so showing or scrolling never touches the database. Sorting reorders an index of the
// rows, not the rows; a re-read keeps the order the user chose.
class ModeloListado : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Columna {
        ClaveTexto,
        ClaveBarras,
        NombreArticulo,
        UnidadVenta,
        NumEtiquta,
        NotaManual,
        Tipo,
        SerieLote,
        Caducidad,
        kColumnas
    };

    struct Definicion {
        QString campo;   // column of ZELVAN_ETIQUETADO_DET
        QString titulo;  // a line break makes a two-line title
        int ancho;       // in characters
        bool editable;
        int largo;  // longest text the column holds; 0 for numbers and dates
    };
    static const Definicion& definicion(int columna);

    // The footer text of a column, asked through headerData.
    static constexpr int kRolPie = Qt::UserRole + 1;

    explicit ModeloListado(fb::ConjuntoFilas& filas, QObject* padre = nullptr);

    // The list re-reads or closes its query between these two calls.
    void empezarLectura();
    void terminarLectura();

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& indice, const QVariant& valor, int rol = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion,
                        int rol = Qt::DisplayRole) const override;
    // A title other than the column's own (the route tab calls its names "Clientes"); an empty
    // text puts the own title back.
    void setTitulo(int columna, const QString& titulo);

    // Column -1 puts back the order the rows were read in.
    void sort(int columna, Qt::SortOrder orden = Qt::AscendingOrder) override;

    // Values of a grid row (in the grid's current order) by column name, all twelve columns.
    QVariant valor(int fila, const QString& campo) const;
    int idFila(int fila) const;
    int articuloId(int fila) const;
    int numEtiquetas(int fila) const;
    QString notaManual(int fila) const;

private:
    int filaDatos(int fila) const { return orden_[fila]; }
    void ordenar();

    fb::ConjuntoFilas& filas_;
    QVector<int> orden_;  // grid row -> fetched row
    std::array<int, kColumnas> indices_{};
    std::array<QString, kColumnas> titulos_;  // empty: the definition's
    int columnaOrden_ = -1;
    Qt::SortOrder sentido_ = Qt::AscendingOrder;
};

}  // namespace etiquetas
