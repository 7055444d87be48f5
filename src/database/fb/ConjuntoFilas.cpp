/*
 * Keeps the fetched rows as two parallel copies, the current values and the values as read, plus
 * one state per row. All three vectors grow and shrink together by row index; setValor, borrar and
 * agregarNueva record edits, and confirmar folds a row back once its write reached the database.
 */
#include "ConjuntoFilas.h"

#include "ErrorBD.h"

namespace fb {

void ConjuntoFilas::reiniciar(QVector<Columna> columnas) {
    columnas_ = std::move(columnas);
    actuales_.clear();
    originales_.clear();
    estados_.clear();
}

void ConjuntoFilas::agregarFila(QVector<QVariant> valores) {
    originales_.append(valores);
    actuales_.append(std::move(valores));
    estados_.append(Estado::SinCambios);
}

int ConjuntoFilas::agregarNueva(QVector<QVariant> valores) {
    // A new row has nothing read, so its original is a row of NULLs of the same width. setValor
    // never compares against it because the row stays Nueva.
    originales_.append(QVector<QVariant>(valores.size()));
    actuales_.append(std::move(valores));
    estados_.append(Estado::Nueva);
    return filas() - 1;
}

int ConjuntoFilas::indiceColumna(const QString& nombre) const {
    for (int i = 0; i < columnas_.size(); ++i)
        if (columnas_[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int ConjuntoFilas::indiceColumnaObligatorio(const QString& nombre) const {
    const int i = indiceColumna(nombre);
    if (i < 0)
        throw ErrorBD(QStringLiteral("Campo no encontrado: %1").arg(nombre));
    return i;
}

QVariant ConjuntoFilas::valor(int fila, const QString& nombre) const {
    return valor(fila, indiceColumnaObligatorio(nombre));
}

void ConjuntoFilas::setValor(int fila, int columna, const QVariant& v) {
    if (estados_[fila] == Estado::Borrada)
        return;
    actuales_[fila][columna] = v;
    // Compares the whole row with what was read, so setting a value back to its original returns
    // the row to SinCambios.
    if (estados_[fila] != Estado::Nueva)
        estados_[fila] =
            actuales_[fila] == originales_[fila] ? Estado::SinCambios : Estado::Modificada;
}

void ConjuntoFilas::borrar(int fila) {
    if (estados_[fila] == Estado::Nueva)
        quitar(fila);
    else
        estados_[fila] = Estado::Borrada;
}

void ConjuntoFilas::quitar(int fila) {
    actuales_.removeAt(fila);
    originales_.removeAt(fila);
    estados_.removeAt(fila);
}

bool ConjuntoFilas::hayCambios() const {
    for (Estado e : estados_)
        if (e != Estado::SinCambios)
            return true;
    return false;
}

void ConjuntoFilas::confirmar(int fila) {
    if (estados_[fila] == Estado::Borrada) {
        // A deleted row leaves the set entirely, and every row after it moves down one index.
        quitar(fila);
        return;
    }
    originales_[fila] = actuales_[fila];
    estados_[fila] = Estado::SinCambios;
}

}  // namespace fb
