#pragma once

#include <QAbstractTableModel>
#include <QVector>
#include <functional>

#include "ConsultaHistorial.h"

namespace historial {

// The runs found, newest first, as the dialog's upper grid shows them. It holds the pages read
// so far and asks for the next one when the grid scrolls to the end (fetchMore).
class ModeloCorridas : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Columna {
        Fecha,
        Usuario,
        Equipo,
        Origen,
        Formato,
        Impresora,
        Etiquetas,
        Paginas,
        Resultado,
        kColumnas
    };
    using Lector = std::function<QVector<Corrida>(const std::optional<Corrida>& ultima)>;

    explicit ModeloCorridas(QObject* padre = nullptr) : QAbstractTableModel(padre) {}

    // Starts over with the first page `lector` gives.
    void buscar(Lector lector);
    const Corrida& corrida(int fila) const { return corridas_[fila]; }

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion,
                        int rol = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& padre) const override;
    void fetchMore(const QModelIndex& padre) override;

    // How a run ended, in words.
    static QString resultado(const Corrida& c);

private:
    Lector lector_;
    QVector<Corrida> corridas_;
    bool hayMas_ = false;
};

// A run's rows as they printed, in the dialog's lower grid.
class ModeloFilasImpresas : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Columna {
        Clave,
        ClaveBarras,
        Articulo,
        Unidad,
        Etiquetas,
        Nota,
        Tipo,
        SerieLote,
        Caducidad,
        kColumnas
    };

    explicit ModeloFilasImpresas(QObject* padre = nullptr) : QAbstractTableModel(padre) {}

    void mostrar(QVector<etiquetas::FilaImpresa> filas);
    const QVector<etiquetas::FilaImpresa>& filas() const { return filas_; }

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion,
                        int rol = Qt::DisplayRole) const override;

private:
    QVector<etiquetas::FilaImpresa> filas_;
};

}  // namespace historial
