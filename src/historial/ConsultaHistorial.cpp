/*
 * Reads print runs and their rows for the history dialog through two queries that share one
 * transaction, and purges old runs in a separate transaction. A first page commits and restarts
 * the shared transaction, while later pages and row reads reuse it. Pages are keyed on position:
 * the date and id of the previous page's last run become the upper bound of the next page, so no
 * offset is scanned.
 */
#include "ConsultaHistorial.h"

#include "database/EsquemaPropio.h"

namespace historial {

using etiquetas::CorridaImpresa;

namespace {

// The first page starts at the end of the range; the next ones after the last run shown, which
// is why the run number breaks ties between runs of the same instant.
const QString kCorridas = QStringLiteral(
    "select first %1 ID_CORRIDA, FECHA, EQUIPO, NOMBRE_EQUIPO, USUARIO, ORIGEN, FORMATO, "
    "IMPRESORA, ETIQUETAS, TOTAL_ETIQUETAS, PAGINAS, ESTADO, MOTIVO "
    "from ZELVAN_ETIQUETADO_HIST "
    "where FECHA >= :T_DESDE and FECHA <= :T_ANTES "
    "and (FECHA < :T_ANTES or ID_CORRIDA < :N_ANTES) "
    "and coalesce(USUARIO, '') containing :C_USUARIO "
    "and (coalesce(NOMBRE_EQUIPO, '') || ' ' || coalesce(EQUIPO, '')) containing :C_EQUIPO "
    "and coalesce(FORMATO, '') containing :C_FORMATO "
    "order by FECHA desc, ID_CORRIDA desc");

// Rows come back in POSICION order, which the writer numbers from 1 in print order.
const QString kFilas = QStringLiteral(
    "select ARTICULO_ID, CLAVE_TEXTO, CLAVE_BARRAS, NOMBRE_ARTICULO, UNIDAD_VENTA, NUM_ETIQUTA, "
    "NOTA_MANUAL, SERIE_LOTE, TIPO, CADUCIDAD from ZELVAN_ETIQUETADO_HIST_DET "
    "where ID_CORRIDA = :N_ID_CORRIDA order by POSICION");

// Returns the first character of a text column, or a null QChar for empty or NULL. The null QChar
// gives code 0 in the Origen and Fin casts below.
QChar letra(const QVariant& v) {
    const QString t = v.toString();
    return t.isEmpty() ? QChar() : t[0];
}

}  // namespace

ConsultaHistorial::ConsultaHistorial(fb::Conexion& conexion)
    : trans_(conexion), corridas_(conexion, trans_), filas_(conexion, trans_) {
    // The page size is formatted into the statement text once, as the FIRST count.
    corridas_.setSql(kCorridas.arg(kPorPagina));
    filas_.setSql(kFilas);
}

void ConsultaHistorial::renovar() {
    // Each search sees the runs written since the last one, by any workstation.
    if (trans_.active())
        trans_.commit();
    trans_.start();
}

bool ConsultaHistorial::disponible() {
    renovar();
    // Checked in a freshly restarted transaction, so a table created since the last search is
    // seen.
    return bd::existeTabla(trans_, QStringLiteral("ZELVAN_ETIQUETADO_HIST"));
}

QVector<Corrida> ConsultaHistorial::pagina(const Filtro& filtro,
                                           const std::optional<Corrida>& ultima) {
    // Only a first page renews the transaction; continuations reuse it.
    if (!ultima)
        renovar();
    corridas_.close();
    corridas_.setParam(QStringLiteral("T_DESDE"), filtro.desde.startOfDay());
    // On the first page the bound is midnight after hasta, and N_ANTES 0 leaves out runs at
    // exactly that instant unless their id is negative, so the whole of hasta is included. On
    // later pages a run at the last run's instant passes only with a lower id. For example, after
    // run 500 at 10:00, run 499 at 10:00 is read but run 500 is not read again.
    corridas_.setParam(QStringLiteral("T_ANTES"),
                       ultima ? ultima->fecha : filtro.hasta.addDays(1).startOfDay());
    corridas_.setParam(QStringLiteral("N_ANTES"), ultima ? ultima->id : 0);
    // An empty text matches every run because CONTAINING an empty string is true. coalesce makes
    // NULL columns compare as empty.
    corridas_.setParam(QStringLiteral("C_USUARIO"), filtro.usuario.trimmed());
    corridas_.setParam(QStringLiteral("C_EQUIPO"), filtro.equipo.trimmed());
    corridas_.setParam(QStringLiteral("C_FORMATO"), filtro.formato.trimmed());
    corridas_.open();
    QVector<Corrida> r;
    r.reserve(corridas_.recordCount());
    const auto campo = [this](const char* nombre) {
        return corridas_.fieldByName(QString::fromLatin1(nombre));
    };
    for (corridas_.first(); !corridas_.eof(); corridas_.next()) {
        Corrida c;
        c.id = campo("ID_CORRIDA").toInt();
        c.fecha = campo("FECHA").toDateTime();
        c.equipo = campo("EQUIPO").toInt();
        c.nombreEquipo = campo("NOMBRE_EQUIPO").toString();
        c.usuario = campo("USUARIO").toString();
        // Origen and Fin take the letter's Latin-1 code as their value, the inverse of the writer
        // storing char(origen) and char(fin).
        c.origen = CorridaImpresa::Origen(letra(campo("ORIGEN")).toLatin1());
        c.formato = campo("FORMATO").toString();
        c.impresora = campo("IMPRESORA").toString();
        c.etiquetas = campo("ETIQUETAS").toInt();
        c.totalEtiquetas = campo("TOTAL_ETIQUETAS").toInt();
        c.paginas = campo("PAGINAS").toInt();
        c.fin = CorridaImpresa::Fin(letra(campo("ESTADO")).toLatin1());
        c.motivo = campo("MOTIVO").toString();
        r.append(c);
    }
    corridas_.close();
    return r;
}

QVector<etiquetas::FilaImpresa> ConsultaHistorial::filas(int idCorrida) {
    // Started when no transaction is open but not renewed, so rows are read in the same
    // transaction as the page they were listed in.
    if (!trans_.active())
        trans_.start();
    filas_.close();
    filas_.setParam(QStringLiteral("N_ID_CORRIDA"), idCorrida);
    filas_.open();
    QVector<etiquetas::FilaImpresa> r;
    r.reserve(filas_.recordCount());
    const auto campo = [this](const char* nombre) {
        return filas_.fieldByName(QString::fromLatin1(nombre));
    };
    for (filas_.first(); !filas_.eof(); filas_.next())
        r.append({campo("ARTICULO_ID").toInt(), campo("CLAVE_TEXTO").toString(),
                  campo("CLAVE_BARRAS").toString(), campo("NOMBRE_ARTICULO").toString(),
                  campo("UNIDAD_VENTA").toString(), campo("NUM_ETIQUTA").toInt(),
                  campo("NOTA_MANUAL").toString(), campo("SERIE_LOTE").toString(),
                  campo("TIPO").toString().trimmed(), campo("CADUCIDAD").toDate()});
    filas_.close();
    return r;
}

int depurar(fb::Conexion& conexion, const QDate& hoy) {
    // Uses a transaction of its own, separate from the one any history dialog holds.
    fb::Transaccion t(conexion);
    if (!bd::existeTabla(t, QStringLiteral("ZELVAN_ETIQUETADO_HIST")))
        return 0;
    fb::Consulta q(conexion, t);
    q.setSql(
        QStringLiteral("select VALOR_INT from ZELVAN_ETIQUETADO_CONF "
                       "where CONFIGURACION = :C_CONFIGURACION"));
    q.setParam(QStringLiteral("C_CONFIGURACION"), bd::EsquemaPropio::kDiasHistorial);
    q.open();
    int dias = q.fieldByName(QStringLiteral("VALOR_INT")).toInt();
    if (dias <= 0)
        dias = bd::EsquemaPropio::kDiasHistorialPredeterminados;
    q.close();
    // Each run with its rows, by their key.
    q.setSql(QStringLiteral(
        "EXECUTE BLOCK (LIMITE TIMESTAMP = :T_LIMITE) RETURNS (BORRADAS INTEGER) AS\n"
        "DECLARE ID INTEGER;\n"
        "BEGIN\n"
        "  BORRADAS = 0;\n"
        "  FOR SELECT ID_CORRIDA FROM ZELVAN_ETIQUETADO_HIST WHERE FECHA < :LIMITE\n"
        "    INTO :ID AS CURSOR VIEJAS DO BEGIN\n"
        "    DELETE FROM ZELVAN_ETIQUETADO_HIST_DET WHERE ID_CORRIDA = :ID;\n"
        "    DELETE FROM ZELVAN_ETIQUETADO_HIST WHERE CURRENT OF VIEJAS;\n"
        "    BORRADAS = BORRADAS + 1;\n"
        "  END\n"
        "  SUSPEND;\n"
        "END"));
    // The limit is midnight dias days before hoy and only runs strictly before it are deleted.
    // With 30 days, a run from exactly thirty days ago is kept and one from thirty-one days ago
    // goes.
    q.setParam(QStringLiteral("T_LIMITE"), hoy.addDays(-dias).startOfDay());
    q.open();
    // The block suspends once, after its loop, so there is a single result row holding the count.
    const int borradas = q.fieldByName(QStringLiteral("BORRADAS")).toInt();
    q.close();
    // The destructor would also commit, but committing here lets a commit error reach the caller
    // instead of being swallowed.
    t.commit();
    return borradas;
}

}  // namespace historial
