#pragma once

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>

#include "GridEtiquetas.h"
#include "ModeloListado.h"
#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/Transaccion.h"

namespace plataforma {
class Ui;
}

namespace etiquetas {

class Ocupado;
class VentanaListado;

// The working label list: the rows of ZELVAN_ETIQUETADO_DET that carry this workstation's
// number. It lives in the company database, not in memory, so it survives a restart and the
// collector app can fill it from outside. The main window owns one and delegates its list
// commands to it; the source tabs add rows through it.
//
// Database errors are not caught here: they reach the caller's error display, and the list
// transaction stays as the failing statement left it.
//
// The source tabs follow the list through its signals; the list knows none of them.
class ListaEtiquetas : public QObject {
    Q_OBJECT
public:
    ListaEtiquetas(fb::Conexion& conexion, VentanaListado& ventana, plataforma::Ui& ui,
                   Ocupado& ocupado, int idEquipo = 0);
    ~ListaEtiquetas() override;
    ListaEtiquetas(const ListaEtiquetas&) = delete;
    ListaEtiquetas& operator=(const ListaEtiquetas&) = delete;

    // The workstation number is drawn after the list transactions exist.
    void setIdEquipo(int idEquipo) { idEquipo_ = idEquipo; }
    int idEquipo() const { return idEquipo_; }

    // Adds one row for the article and commits it; returns the new row's ZELVAN_ETIQ_DET_ID,
    // or 0 when the article does not exist (after saying so). An empty text is stored as
    // empty text; an invalid date as NULL. The grid is not refreshed.
    int AgregarArticulo(int ArticuloId, int NumEtiq, const QString& Nota, const QString& SerieLote,
                        const QString& Tipo, const QDate& Caducidad);
    // The same without the final commit, for loops: each call commits the row of the call
    // before it, and the caller commits fdTrans after the last one.
    int AgregarArtuculoSinCommit(int ArticuloID, int NumEtiq, const QString& Nota,
                                 const QString& SerieLote, const QString& Tipo,
                                 const QDate& Caducidad);

    // Writes the grid's pending edits, commits and re-reads the list into the grid.
    void ActualizarListado();
    // Deletes the whole list. Only when idle.
    void LimpiarLista();
    // Deletes these rows of the list, a hundred per statement, in the list transaction (started
    // when it is not); the caller commits. Rows of other workstations are never touched.
    void BorrarFilas(const QVector<int>& ids);
    // "Cambiar" beside "Num. Etiqueta" and beside "Observación". Only when idle and while the
    // list is open.
    void btnEtiquetaTodosClick();
    void btnObservacionTodosClick();
    // Writes the grid edits (each matched by every value its row had when read; a row changed
    // meanwhile by someone else keeps their change; every edit is attempted, and the ones that
    // could not be written are named in one warning), commits and refreshes. The first step of
    // every output command; those check the busy flags themselves. Every refresh does the same.
    void GuardarCambios();
    // The grid received the focus: preview its current row. Only when idle.
    void wdgDatosEnter();

    // TIPO, SERIE_LOTE and CADUCIDAD: every clear hides them, the lots-and-serials loads show
    // them again.
    void MostrarColumnasLotes(bool mostrar);
    bool columnasLotesVisibles() const { return columnasLotes_; }

    // Whether fdListado holds the list (after a refresh; a clear closes it).
    bool listadoAbierto() const { return abierto_; }
    ModeloListado& modelo() { return modelo_; }
    // Shows the list in `grid` (nullptr detaches it).
    void setGrid(GridEtiquetas* grid);
    GridEtiquetas* grid() const { return grid_.data(); }

    static inline const QString kArticuloNoEncontrado =
        QStringLiteral("El artículo no se encuentro.");
    static inline const QString kConfirmaNumEtiquetas =
        QStringLiteral("¿Confirma aplicar el numero de etiquetas a todo el listado?");
    static inline const QString kCambiosNoGuardados =
        QStringLiteral("No se pudieron guardar estos cambios del listado:");
    static inline const QString kConfirmaObservacion =
        QStringLiteral("¿Confirma aplicar Observación a todo el listado?");
    // What a number field that holds no whole number says.
    static QString noEsEntero(const QString& texto);
    // The whole number a count field holds; anything else throws plataforma::ErrorTexto with
    // the text above.
    static int entero(const QString& texto);

signals:
    // The list was read again into the grid (after an add, a set-for-all, a save).
    void listadoActualizado();
    // The whole list was deleted.
    void listadoLimpiado();

private:
    VentanaListado& ventana_;
    plataforma::Ui& ui_;
    Ocupado& ocupado_;
    int idEquipo_;

public:
    // The list transaction (the list's own statements and the grid query) and the catalogue
    // transaction (article lookups of the source tabs).
    fb::Transaccion fdTrans;
    fb::Transaccion fdTransCat;
    fb::Consulta fdVarios;   // one-off list statements
    fb::Consulta fdListado;  // the grid query

private:
    int agregar(int articuloId, int numEtiq, const QString& nota, const QString& serieLote,
                const QString& tipo, const QDate& caducidad);
    void reiniciarTransaccion();
    void guardarEdiciones();
    void leerListado(bool abrir);
    void aplicarATodas(const QString& pregunta, const QString& campo, const QVariant& valor);

    // The add, prepared on its first run and re-executed for every row.
    fb::Consulta fdAgregar_;
    fb::Consulta fdBorrarFilas_;

    ModeloListado modelo_;
    QPointer<GridEtiquetas> grid_;
    bool abierto_ = false;
    bool columnasLotes_ = true;
};

}  // namespace etiquetas
