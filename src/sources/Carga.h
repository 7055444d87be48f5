#pragma once

#include <QDate>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

#include "SentenciaCarga.h"
#include "fb/Consulta.h"

namespace etiquetas {
class ListaEtiquetas;
class Ocupado;
}  // namespace etiquetas
namespace plataforma {
class Ui;
}

namespace fuentes {

// Runs a bulk load's statement and turns its result rows into list rows, one list row per
// result row in result order, each as the list's add would write it.
//
// The server of a shop sits across a network, where the add's four statements per row would
// cost thousands of round trips on a large line or receipt. So the load runs by default as one
// server-side block that reads the result and inserts the rows in the same execution, and only
// hands back where articles were missing; the list's own add stays as the reference the block
// must equal (FilaPorFila), used by the equivalence tests and the benchmark.
class Carga {
public:
    enum class Via { UnViaje, FilaPorFila };

    struct Resultado {
        int filas = 0;           // result rows of the statement
        QVector<int> faltantes;  // 1-based positions of rows whose article does not exist
    };

    Carga(etiquetas::ListaEtiquetas& lista, plataforma::Ui& ui, etiquetas::Ocupado& ocupado);

    // A load once its choices are checked: clears the list, sets the loading flag, asks
    // `preparar` for the statement (nothing: the load was refused, and has said why), runs it,
    // and then says "No hay información que mostrar." or refreshes the list. The loading flag
    // is cleared however it ends.
    void cargar(const std::function<std::optional<SentenciaCarga>()>& preparar);

    // Runs the statement and adds its rows without refreshing the grid: when it found rows,
    // says "El artículo no se encuentro." once for each missing article, in order, and commits
    // the list. A database error leaves nothing of this load in the list and reaches the caller.
    Resultado ejecutar(const SentenciaCarga& sentencia, const QDate& hoy);

    void setVia(Via via) { via_ = via; }
    Via via() const { return via_; }

    static inline const QString kNoHayInformacion =
        QStringLiteral("No hay información que mostrar.");

    // The loads' statement object, on the catalogue transaction (the row-by-row way reads
    // through it).
    fb::Consulta fdArticulos;

    // The block text for a statement; its parameters are the statement's plus ID_TRANSACCION
    // and HOY.
    static QString textoBloque(const SentenciaCarga& sentencia);
    // The label count a NUM value gives: fractions round half away from zero, as the
    // database's ROUND does in the document statements; NULL gives 0.
    static int etiquetas(const QVariant& num);

private:
    Resultado enUnViaje(const SentenciaCarga& s, const QDate& hoy);
    Resultado filaPorFila(const SentenciaCarga& s, const QDate& hoy);

    etiquetas::ListaEtiquetas& lista_;
    plataforma::Ui& ui_;
    etiquetas::Ocupado& ocupado_;
    fb::Consulta fdBloque_;  // on the list transaction
    Via via_ = Via::UnViaje;
};

}  // namespace fuentes
