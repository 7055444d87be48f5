#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

namespace fb {

struct Columna {
    QString nombre;    // the alias the statement gives it, as the engine reports it
    QString relacion;  // base table, empty for expressions
    QString campo;     // base column, empty for expressions
    bool esBlob = false;
};

// The rows a statement fetched, with edits cached on them until they are applied
// (see ActualizadorCache). NULL reads as an invalid QVariant.
class ConjuntoFilas {
public:
    enum class Estado { SinCambios, Modificada, Borrada, Nueva };

    void reiniciar(QVector<Columna> columnas);
    void agregarFila(QVector<QVariant> valores);
    // A row the user adds: it is written as an insert when the edits are applied. Returns its
    // index.
    int agregarNueva(QVector<QVariant> valores);

    const QVector<Columna>& columnas() const { return columnas_; }
    int indiceColumna(const QString& nombre) const;             // case-insensitive; -1 when absent
    int indiceColumnaObligatorio(const QString& nombre) const;  // throws ErrorBD when absent
    int filas() const { return static_cast<int>(actuales_.size()); }

    QVariant valor(int fila, int columna) const { return actuales_[fila][columna]; }
    QVariant valor(int fila, const QString& nombre) const;
    QVariant original(int fila, int columna) const { return originales_[fila][columna]; }
    Estado estado(int fila) const { return estados_[fila]; }

    void setValor(int fila, int columna, const QVariant& v);
    // A row never written is simply dropped; any other is deleted when the edits are applied.
    void borrar(int fila);
    bool hayCambios() const;
    // After a row's edit reached the database: what was written becomes what was read.
    void confirmar(int fila);

private:
    void quitar(int fila);

    QVector<Columna> columnas_;
    QVector<QVector<QVariant>> actuales_;
    QVector<QVector<QVariant>> originales_;
    QVector<Estado> estados_;
};

}  // namespace fb
