#include "ListaEtiquetas.h"

#include "GridEtiquetas.h"
#include "Ocupado.h"
#include "SentenciasAgregar.h"
#include "SentenciasLista.h"
#include "VentanaListado.h"
#include "fb/ActualizadorCache.h"
#include "platform/ErrorTexto.h"
#include "platform/Ui.h"
#include "session/Textos.h"

namespace etiquetas {

using plataforma::Boton;
using plataforma::Icono;

namespace {

void agregarLineas(fb::Consulta& q, const QStringList& lineas) {
    for (const QString& l : lineas) q.add(l);
}

// The add's steps in one execution on the server: the article, its two keys and the insert, as
// the bulk loads run them, so an add by key costs one round trip for its data. A name, unit or key
// the database lacks is stored as empty text. The new row's identifier comes back as the block's
// one row (none when the article does not exist): a row fetched is read in the execution's round
// trip, where an executed statement's count of changed rows would cost another.
QString textoAgregar() {
    const auto unidas = [](const QStringList& l) { return l.join('\n'); };
    QString t = QStringLiteral(R"(EXECUTE BLOCK (ID_TRANSACCION INTEGER = :ID_TRANSACCION,
  N_ARTICULO_ID INTEGER = :N_ARTICULO_ID,
  NUM_ETIQUTA INTEGER = :NUM_ETIQUTA,
  NOTA_MANUAL TYPE OF COLUMN ZELVAN_ETIQUETADO_DET.NOTA_MANUAL = :NOTA_MANUAL,
  SERIE_LOTE TYPE OF COLUMN ZELVAN_ETIQUETADO_DET.SERIE_LOTE = :SERIE_LOTE,
  CADUCIDAD DATE = :CADUCIDAD,
  TIPO TYPE OF COLUMN ZELVAN_ETIQUETADO_DET.TIPO = :TIPO)
RETURNS (ZELVAN_ETIQ_DET_ID INTEGER)
AS
DECLARE ARTICULO_ID INTEGER;
DECLARE V_ARTICULO_ID INTEGER;
DECLARE CLAVE_TEXTO TYPE OF COLUMN ZELVAN_ETIQUETADO_DET.CLAVE_TEXTO = '';
DECLARE CLAVE_BARRAS TYPE OF COLUMN ZELVAN_ETIQUETADO_DET.CLAVE_BARRAS = '';
DECLARE NOMBRE_ARTICULO TYPE OF COLUMN ZELVAN_ETIQUETADO_DET.NOMBRE_ARTICULO;
DECLARE UNIDAD_VENTA TYPE OF COLUMN ZELVAN_ETIQUETADO_DET.UNIDAD_VENTA;
BEGIN
)");
    t += unidas(lineasArticulo()) + "\nINTO :NOMBRE_ARTICULO, :UNIDAD_VENTA;\n";
    t += QStringLiteral(R"(IF (ROW_COUNT = 0) THEN EXIT;
NOMBRE_ARTICULO = COALESCE(NOMBRE_ARTICULO, '');
UNIDAD_VENTA = COALESCE(UNIDAD_VENTA, '');
ARTICULO_ID = N_ARTICULO_ID;
V_ARTICULO_ID = N_ARTICULO_ID;
)");
    t += unidas(lineasClave("CLAVE_TEXTO")) + "\nINTO :CLAVE_TEXTO;\n";
    t += unidas(lineasClave("CLAVE_BARRAS")) + "\nINTO :CLAVE_BARRAS;\n";
    t += unidas(lineasInsertar()) +
         "\nRETURNING ZELVAN_ETIQ_DET_ID INTO :ZELVAN_ETIQ_DET_ID;\nSUSPEND;\nEND";
    return t;
}

// Empty arguments are stored as empty text, not NULL: templates print the columns as they are.
QVariant textoNoNulo(const QString& s) {
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

}  // namespace

ListaEtiquetas::ListaEtiquetas(fb::Conexion& conexion, VentanaListado& ventana, plataforma::Ui& ui,
                               Ocupado& ocupado, int idEquipo)
    : ventana_(ventana),
      ui_(ui),
      ocupado_(ocupado),
      idEquipo_(idEquipo),
      fdTrans(conexion),
      fdTransCat(conexion),
      fdVarios(conexion, fdTrans),
      fdListado(conexion, fdTrans),
      fdAgregar_(conexion, fdTrans),
      fdBorrarFilas_(conexion, fdTrans),
      modelo_(fdListado.filas()) {
    fdListado.add("select * from ZELVAN_ETIQUETADO_DET d");
    fdListado.add("where d.ID_TRANSACCION = :n_ID_TRANSACCION");

    // The identifier the insert trigger gave the row comes back in the same round trip; the
    // quick-code print needs it to print that row alone.
    fdAgregar_.setSql(textoAgregar());
    agregarLineas(fdBorrarFilas_, lineasBorrarFilas());
}

ListaEtiquetas::~ListaEtiquetas() {
    setGrid(nullptr);
}

QString ListaEtiquetas::noEsEntero(const QString& texto) {
    return QStringLiteral("'%1' no es un valor entero válido.").arg(texto);
}

int ListaEtiquetas::entero(const QString& texto) {
    bool ok = false;
    const int numero = texto.trimmed().toInt(&ok);
    if (!ok)
        throw plataforma::ErrorTexto(noEsEntero(texto));
    return numero;
}

// Each unit of list work begins by committing whatever the list transaction still holds.
void ListaEtiquetas::reiniciarTransaccion() {
    if (fdTrans.active())
        fdTrans.commit();
    fdTrans.start();
}

int ListaEtiquetas::AgregarArticulo(int ArticuloId, int NumEtiq, const QString& Nota,
                                    const QString& SerieLote, const QString& Tipo,
                                    const QDate& Caducidad) {
    const int id = agregar(ArticuloId, NumEtiq, Nota, SerieLote, Tipo, Caducidad);
    if (id != 0)
        fdTrans.commit();
    return id;
}

int ListaEtiquetas::AgregarArtuculoSinCommit(int ArticuloID, int NumEtiq, const QString& Nota,
                                             const QString& SerieLote, const QString& Tipo,
                                             const QDate& Caducidad) {
    return agregar(ArticuloID, NumEtiq, Nota, SerieLote, Tipo, Caducidad);
}

int ListaEtiquetas::agregar(int articuloId, int numEtiq, const QString& nota,
                            const QString& serieLote, const QString& tipo, const QDate& caducidad) {
    reiniciarTransaccion();

    fdAgregar_.close();
    fdAgregar_.setParam("ID_TRANSACCION", idEquipo_);
    fdAgregar_.setParam("N_ARTICULO_ID", articuloId);
    fdAgregar_.setParam("NUM_ETIQUTA", numEtiq);
    fdAgregar_.setParam("NOTA_MANUAL", textoNoNulo(nota));
    fdAgregar_.setParam("SERIE_LOTE", textoNoNulo(serieLote));
    fdAgregar_.setParam("CADUCIDAD", caducidad.isValid() ? QVariant(caducidad) : QVariant());
    fdAgregar_.setParam("TIPO", textoNoNulo(tipo));
    fdAgregar_.execSql();
    const int id = fdAgregar_.fieldByName("ZELVAN_ETIQ_DET_ID").toInt();
    if (id == 0)
        ui_.mensaje(Icono::Advertencia, sesion::kTituloPrograma, kArticuloNoEncontrado);
    return id;
}

// Closes fdListado and, with `abrir`, reads the list again; the model is told around it so the
// grid never sees half a row set.
void ListaEtiquetas::leerListado(bool abrir) {
    modelo_.empezarLectura();
    try {
        abierto_ = false;
        fdListado.close();
        if (abrir) {
            fdListado.setParam("N_ID_TRANSACCION", idEquipo_);
            fdListado.open();
            abierto_ = true;
        }
    } catch (...) {
        fdListado.close();
        modelo_.terminarLectura();
        throw;
    }
    modelo_.terminarLectura();
}

void ListaEtiquetas::guardarEdiciones() {
    if (grid_)
        grid_->confirmarEdicion();
    if (!abierto_)
        return;
    const QVector<fb::ActualizadorCache::FilaNoAplicada> noAplicadas =
        fb::ActualizadorCache::aplicar(fdListado.filas(), fdTrans);
    if (noAplicadas.isEmpty())
        return;
    QStringList lineas{kCambiosNoGuardados};
    const int clave = fdListado.filas().indiceColumna(QStringLiteral("CLAVE_TEXTO"));
    const int nombre = fdListado.filas().indiceColumna(QStringLiteral("NOMBRE_ARTICULO"));
    for (const auto& f : noAplicadas)
        lineas << QStringLiteral("%1 %2: %3")
                      .arg(fdListado.filas().valor(f.fila, clave).toString(),
                           fdListado.filas().valor(f.fila, nombre).toString(), f.motivo);
    ui_.mensaje(Icono::Advertencia, sesion::kTituloPrograma, lineas.join('\n'));
}

void ListaEtiquetas::ActualizarListado() {
    // What was typed in the grid is written first: a refresh never drops it.
    guardarEdiciones();
    reiniciarTransaccion();
    leerListado(true);
    // The footer follows the row count; a count of zero leaves the output buttons as they were.
    if (modelo_.rowCount() > 0)
        ventana_.habilitarSalida(true);
    emit listadoActualizado();
}

void ListaEtiquetas::LimpiarLista() {
    if (!ocupado_.libre())
        return;
    reiniciarTransaccion();
    fdVarios.close();
    fdVarios.clear();
    fdVarios.add("DELETE FROM ZELVAN_ETIQUETADO_DET ");
    fdVarios.add("where ID_TRANSACCION = :ID_TRANSACCION");
    fdVarios.setParam("ID_TRANSACCION", idEquipo_);
    fdVarios.execSql();
    fdTrans.commit();
    fdTrans.start();

    ventana_.habilitarSalida(false);
    leerListado(false);
    MostrarColumnasLotes(false);
    emit listadoLimpiado();
}

void ListaEtiquetas::BorrarFilas(const QVector<int>& ids) {
    if (ids.isEmpty())
        return;
    if (!fdTrans.active())
        fdTrans.start();
    fdBorrarFilas_.setParam("N_ID_TRANSACCION", idEquipo_);
    LotesId::ejecutar(fdBorrarFilas_, QStringLiteral("N_ZELVAN_ETIQ_DET_ID"), ids);
}

void ListaEtiquetas::btnEtiquetaTodosClick() {
    if (!ocupado_.libre() || !abierto_)
        return;
    // Checked before asking: a question whose Yes can only end in an error helps nobody.
    int numero = 0;
    try {
        numero = entero(ventana_.textoNumEtiqueta());
    } catch (const plataforma::ErrorTexto& e) {
        ui_.mensaje(Icono::Error, sesion::kTituloPrograma, e.texto());
        return;
    }
    aplicarATodas(kConfirmaNumEtiquetas, QStringLiteral("NUM_ETIQUTA"), numero);
}

void ListaEtiquetas::btnObservacionTodosClick() {
    if (!ocupado_.libre() || !abierto_)
        return;
    aplicarATodas(kConfirmaObservacion, QStringLiteral("NOTA_MANUAL"),
                  textoNoNulo(ventana_.textoObservacion()));
}

void ListaEtiquetas::aplicarATodas(const QString& pregunta, const QString& campo,
                                   const QVariant& valor) {
    if (ui_.mensaje(Icono::Informacion, sesion::kTituloPrograma, pregunta, Boton::Si | Boton::No) !=
        Boton::Si)
        return;
    // Before the change for all: an edit written after it would no longer find its row.
    guardarEdiciones();
    // `campo` is one of the two column names above, never text from the user.
    fdVarios.close();
    fdVarios.clear();
    fdVarios.add("UPDATE ZELVAN_ETIQUETADO_DET SET ");
    fdVarios.add(campo + " = :" + campo);
    fdVarios.add("WHERE ID_TRANSACCION = :ID_TRANSACCION;");
    fdVarios.setParam(campo, valor);
    fdVarios.setParam("ID_TRANSACCION", idEquipo_);
    fdVarios.execSql();
    fdTrans.commit();
    ActualizarListado();
}

void ListaEtiquetas::GuardarCambios() {
    ActualizarListado();
}

void ListaEtiquetas::wdgDatosEnter() {
    if (!ocupado_.Idle() || !abierto_ || modelo_.rowCount() == 0)
        return;
    int fila = grid_ ? grid_->filaActual() : -1;
    if (fila < 0)
        fila = 0;
    if (modelo_.articuloId(fila) <= 0)
        return;
    if (!ventana_.hayFormatoSeleccionado()) {
        ui_.mensaje(Icono::Advertencia, sesion::kTituloCorto, sesion::kSeleccioneFormato);
        return;
    }
    ventana_.previsualizar(modelo_.idFila(fila), modelo_.notaManual(fila));
}

void ListaEtiquetas::MostrarColumnasLotes(bool mostrar) {
    columnasLotes_ = mostrar;
    if (grid_)
        grid_->mostrarColumnasLotes(mostrar);
}

void ListaEtiquetas::setGrid(GridEtiquetas* grid) {
    if (grid_)
        QObject::disconnect(grid_, &GridEtiquetas::entrando, nullptr, nullptr);
    grid_ = grid;
    if (!grid_)
        return;
    grid_->setModel(&modelo_);
    grid_->mostrarColumnasLotes(columnasLotes_);
    QObject::connect(grid_, &GridEtiquetas::entrando, grid_, [this] { wdgDatosEnter(); });
}

}  // namespace etiquetas
