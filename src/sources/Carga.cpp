/*
 * Loads articles into the working label list from a query described by a SentenciaCarga. cargar
 * empties the list, marks the work busy, asks the callback for the statement and runs it one of
 * two ways. One way is a single EXECUTE BLOCK wrapped around the query, which inserts every row on
 * the server. The other is a client loop that reads the query and adds each article through the
 * list without committing. Both return the count of source rows and the positions of articles not
 * found. The list transaction is committed only when rows were read.
 */
#include "Carga.h"

#include <cmath>

#include "fb/Decimal.h"
#include "fb/DeshacerAlSalir.h"
#include "fb/Transaccion.h"
#include "labels/ListaEtiquetas.h"
#include "labels/Ocupado.h"
#include "labels/SentenciasAgregar.h"
#include "platform/Ui.h"
#include "session/Textos.h"

namespace fuentes {

using etiquetas::ListaEtiquetas;

namespace {

QString unidas(const QStringList& lineas) {
    return lineas.join('\n');
}

// How each kind of result row reaches the block's variables.
QString destinoFila(const SentenciaCarga& s) {
    // The INTO order must follow the query's select list: the article id, then the count when
    // counted, then key, type and date for lots.
    QString into = QStringLiteral("INTO :R_ARTICULO_ID");
    if (s.cuenta == SentenciaCarga::Cuenta::Num)
        into += QStringLiteral(", :R_NUM");
    if (s.lotes)
        into += QStringLiteral(", :R_CLAVE, :R_TIPO, :R_FECHA");
    return into;
}

// The row rule of the lots-and-serials loads: a lot keeps its expiry date, a serial number the
// day of loading; anything else is an ordinary row.
const char* const kReglaLotes = R"(
    IF (R_TIPO = 'L') THEN BEGIN
      SERIE_LOTE = R_CLAVE; TIPO = 'L'; CADUCIDAD = R_FECHA;
    END ELSE IF (R_TIPO = 'S') THEN BEGIN
      SERIE_LOTE = R_CLAVE; TIPO = 'S';
    END)";

}  // namespace

Carga::Carga(ListaEtiquetas& lista, plataforma::Ui& ui, etiquetas::Ocupado& ocupado)
    : fdArticulos(lista.fdTrans.conexion(), lista.fdTransCat),
      lista_(lista),
      ui_(ui),
      ocupado_(ocupado),
      fdBloque_(lista.fdTrans.conexion(), lista.fdTrans) {}

void Carga::cargar(const std::function<std::optional<SentenciaCarga>()>& preparar) {
    // The list is emptied before the busy mark, so the old rows are gone even when preparing
    // yields nothing.
    lista_.LimpiarLista();
    {
        // The mark lives only in this block, so it is released before the list is refreshed.
        etiquetas::MarcaOcupado cargando(ocupado_.cargando);
        const std::optional<SentenciaCarga> sentencia = preparar();
        // With no statement the callback has declined; the list stays empty and no message is
        // shown.
        if (!sentencia)
            return;
        // With zero source rows nothing is committed, and an information message replaces the
        // refresh.
        if (ejecutar(*sentencia, QDate::currentDate()).filas == 0) {
            ui_.mensaje(plataforma::Icono::Informacion, QString(), kNoHayInformacion);
            return;
        }
    }
    lista_.ActualizarListado();
}

int Carga::etiquetas(const QVariant& num) {
    // A missing or null count gives 0 labels.
    if (!num.isValid() || num.isNull())
        return 0;
    if (num.canConvert<fb::Decimal>() && num.userType() == qMetaTypeId<fb::Decimal>())
        return static_cast<int>(num.value<fb::Decimal>().conEscala(0).valor);
    if (num.userType() == QMetaType::Double || num.userType() == QMetaType::Float)
        return static_cast<int>(std::llround(num.toDouble()));
    return num.toInt();
}

QString Carga::textoBloque(const SentenciaCarga& s) {
    // Every load gets the workstation id and the date. Each statement parameter becomes a block
    // input of its own SQL type; for example, name X with type INTEGER gives "X INTEGER = :X".
    QStringList entradas = {QStringLiteral("ID_TRANSACCION INTEGER = :ID_TRANSACCION"),
                            QStringLiteral("HOY DATE = :HOY")};
    for (const SentenciaCarga::Parametro& p : s.parametros)
        entradas.append(QStringLiteral("%1 %2 = :%1").arg(p.nombre, p.tipoSql));

    QString t;
    t += "EXECUTE BLOCK (" + entradas.join(QStringLiteral(", ")) + ")\n";
    // A row with POSICION set names a source row whose article was not found. The last row has
    // POSICION null and carries the total in FILAS.
    t += "RETURNS (POSICION INTEGER, FILAS INTEGER)\nAS\n";
    t += R"(DECLARE R_ARTICULO_ID BIGINT;
DECLARE R_NUM NUMERIC(18,6);
DECLARE R_CLAVE TYPE OF COLUMN ARTICULOS_DISCRETOS.CLAVE;
DECLARE R_TIPO TYPE OF COLUMN ARTICULOS_DISCRETOS.TIPO;
DECLARE R_FECHA DATE;
DECLARE N_ARTICULO_ID INTEGER;
DECLARE V_ARTICULO_ID INTEGER;
DECLARE ARTICULO_ID INTEGER;
DECLARE NUM_ETIQUTA INTEGER;
DECLARE CLAVE_TEXTO TYPE OF COLUMN ZELVAN_ETIQUETADO_DET.CLAVE_TEXTO;
DECLARE CLAVE_BARRAS TYPE OF COLUMN ZELVAN_ETIQUETADO_DET.CLAVE_BARRAS;
DECLARE NOMBRE_ARTICULO TYPE OF COLUMN ZELVAN_ETIQUETADO_DET.NOMBRE_ARTICULO;
DECLARE UNIDAD_VENTA TYPE OF COLUMN ZELVAN_ETIQUETADO_DET.UNIDAD_VENTA;
DECLARE NOTA_MANUAL TYPE OF COLUMN ZELVAN_ETIQUETADO_DET.NOTA_MANUAL = '';
DECLARE SERIE_LOTE TYPE OF COLUMN ZELVAN_ETIQUETADO_DET.SERIE_LOTE;
DECLARE CADUCIDAD DATE;
DECLARE TIPO TYPE OF COLUMN ZELVAN_ETIQUETADO_DET.TIPO;
DECLARE ROL_CLAVE_TEXTO INTEGER;
DECLARE ROL_CLAVE_BARRAS INTEGER;
BEGIN
  FILAS = 0;
)";
    // The role lookups run once, before the loop, and their results are reused for every row.
    t += unidas(etiquetas::lineasRol("CLAVE_TEXTO")) + "\nINTO :ROL_CLAVE_TEXTO;\n";
    t += unidas(etiquetas::lineasRol("CLAVE_BARRAS")) + "\nINTO :ROL_CLAVE_BARRAS;\n";
    t += "FOR\n";
    // The source query becomes the FOR SELECT, and destinoFila binds its columns.
    t += unidas(s.lineas) + "\n" + destinoFila(s) + "\n";
    t += R"(  DO BEGIN
    FILAS = FILAS + 1;
    ARTICULO_ID = COALESCE(R_ARTICULO_ID, 0);
    N_ARTICULO_ID = ARTICULO_ID;
    V_ARTICULO_ID = ARTICULO_ID;
)";
    t += unidas(etiquetas::lineasArticulo()) + "\nINTO :NOMBRE_ARTICULO, :UNIDAD_VENTA;\n";
    // ROW_COUNT 0 means the article id matched nothing, so the row's position is returned instead
    // of inserting.
    t += R"(    IF (ROW_COUNT = 0) THEN BEGIN
      POSICION = FILAS;
      SUSPEND;
    END ELSE BEGIN
      CLAVE_TEXTO = '';
)";
    t += unidas(etiquetas::lineasClaveDeRol("ROL_CLAVE_TEXTO")) + "\nINTO :CLAVE_TEXTO;\n";
    t += "CLAVE_BARRAS = '';\n";
    t += unidas(etiquetas::lineasClaveDeRol("ROL_CLAVE_BARRAS")) + "\nINTO :CLAVE_BARRAS;\n";
    // The count is rounded to whole labels, with null counting as 0; other loads give one label
    // per row.
    t += s.cuenta == SentenciaCarga::Cuenta::Num ? "NUM_ETIQUTA = COALESCE(ROUND(R_NUM, 0), 0);\n"
                                                 : "NUM_ETIQUTA = 1;\n";
    // These are reset on every row, so a lot's key, type and date do not carry over to the next
    // ordinary row.
    t += "SERIE_LOTE = ''; TIPO = ''; CADUCIDAD = HOY;";
    if (s.lotes)
        t += kReglaLotes;
    t += "\n" + unidas(etiquetas::lineasInsertar()) + ";\n";
    t += R"(    END
  END
  POSICION = NULL;
  SUSPEND;
END)";
    return t;
}

Carga::Resultado Carga::ejecutar(const SentenciaCarga& sentencia, const QDate& hoy) {
    // via_ chooses between the server-side block and the client loop.
    Resultado r = via_ == Via::UnViaje ? enUnViaje(sentencia, hoy) : filaPorFila(sentencia, hoy);
    if (r.filas > 0)
        lista_.fdTrans.commit();
    return r;
}

Carga::Resultado Carga::enUnViaje(const SentenciaCarga& s, const QDate& hoy) {
    // As the add does: whatever the list transaction holds is committed first.
    fb::Transaccion& trans = lista_.fdTrans;
    if (trans.active())
        trans.commit();
    // The load starts on a fresh transaction, so its inserts are committed or undone as one unit.
    trans.start();
    fdBloque_.close();
    fdBloque_.setSql(textoBloque(s));
    fdBloque_.setParam("ID_TRANSACCION", lista_.idEquipo());
    fdBloque_.setParam("HOY", hoy);
    // The parameters are bound by name, under the same names as the block inputs.
    for (const SentenciaCarga::Parametro& p : s.parametros) fdBloque_.setParam(p.nombre, p.valor);
    {
        // The block is one statement: on a failure the engine has undone its inserts already;
        // ending the transaction keeps a half-known state out of the next command.
        fb::DeshacerAlSalir deshacer(trans);
        fdBloque_.execSql();
        deshacer.soltar();  // the rows are committed with the load's end
    }
    Resultado r;
    // Each suspended row is read: position rows collect missing articles, and the null-position
    // row gives the total.
    for (fdBloque_.first(); !fdBloque_.eof(); fdBloque_.next()) {
        const QVariant posicion = fdBloque_.fieldByName("POSICION");
        if (posicion.isValid() && !posicion.isNull())
            r.faltantes.append(posicion.toInt());
        else
            r.filas = fdBloque_.fieldByName("FILAS").toInt();
    }
    fdBloque_.close();
    // One warning is shown for each missing article, all with the same text.
    for (qsizetype i = 0; i < r.faltantes.size(); ++i)
        ui_.mensaje(plataforma::Icono::Advertencia, sesion::kTituloPrograma,
                    ListaEtiquetas::kArticuloNoEncontrado);
    return r;
}

Carga::Resultado Carga::filaPorFila(const SentenciaCarga& s, const QDate& hoy) {
    // The source is read on the list's catalogue transaction, separate from the one the inserts
    // use.
    fdArticulos.close();
    fdArticulos.clear();
    for (const QString& l : s.lineas) fdArticulos.add(l);
    for (const SentenciaCarga::Parametro& p : s.parametros) fdArticulos.setParam(p.nombre, p.valor);
    fdArticulos.open();
    Resultado r;
    // The row count is taken once, before the loop.
    r.filas = fdArticulos.recordCount();
    for (fdArticulos.first(); !fdArticulos.eof(); fdArticulos.next()) {
        const int num =
            s.cuenta == SentenciaCarga::Cuenta::Num ? etiquetas(fdArticulos.fieldByName("NUM")) : 1;
        QString serieLote;
        QString tipo;
        QDate caducidad = hoy;
        if (s.lotes) {
            const QString t = fdArticulos.fieldByName("TIPO").toString().trimmed();
            // The type is compared after trimming. Only L and S carry a key; anything else is
            // added as an ordinary row.
            if (t == "L" || t == "S") {
                serieLote = fdArticulos.fieldByName("CLAVE").toString();
                tipo = t;
            }
            // Only a lot takes its date; a serial keeps the load's date.
            if (t == "L")
                caducidad = fdArticulos.fieldByName("FECHA").toDate();
        }
        const int id =
            lista_.AgregarArtuculoSinCommit(fdArticulos.fieldByName("ARTICULO_ID").toInt(), num,
                                            QString(), serieLote, tipo, caducidad);
        // A zero id means the article was not added. Its position is fila() plus one, matching the
        // block's 1-based POSICION.
        if (id == 0)
            r.faltantes.append(fdArticulos.fila() + 1);
    }
    fdArticulos.close();
    return r;
}

}  // namespace fuentes
