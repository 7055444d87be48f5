/*
 * Saves each printed run to the history on a background thread that has its own database
 * attachment, so the caller does not wait on the server. registrar snapshots the run and the
 * session values into a queue and starts the thread on first use. trabajar takes entries one at a
 * time, escribir writes each through one generated EXECUTE BLOCK in chunks of kFilasPorBloque
 * rows, and failures come back as notices posted to the status bar in the window's thread. esperar
 * blocks until the queue is empty and no write is in progress; the destructor lets the worker
 * drain the queue before joining it.
 */
#include "EscritorHistorial.h"

#include <QStringList>

#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/Transaccion.h"

#include "ConsultaHistorial.h"
#include "database/EsquemaPropio.h"
#include "platform/ErrorTexto.h"
#include "session/BarraEstado.h"
#include "session/ValoresSesion.h"

namespace historial {

using etiquetas::CorridaImpresa;
using etiquetas::FilaImpresa;

namespace {

// Pairs a column name with its PSQL type. TYPE OF COLUMN makes the block's inputs take the table's
// own declared types.
struct Columna {
    const char* nombre;
    const char* tipo;
};

// This order fixes the order of the run's block inputs and of the insert's column and value lists,
// all built from this array.
constexpr Columna kColumnasCorrida[] = {
    {"FECHA", "TIMESTAMP"},
    {"EQUIPO", "INTEGER"},
    {"NOMBRE_EQUIPO", "TYPE OF COLUMN ZELVAN_ETIQUETADO_HIST.NOMBRE_EQUIPO"},
    {"USUARIO", "TYPE OF COLUMN ZELVAN_ETIQUETADO_HIST.USUARIO"},
    {"ORIGEN", "TYPE OF COLUMN ZELVAN_ETIQUETADO_HIST.ORIGEN"},
    {"FORMATO", "TYPE OF COLUMN ZELVAN_ETIQUETADO_HIST.FORMATO"},
    {"IMPRESORA", "TYPE OF COLUMN ZELVAN_ETIQUETADO_HIST.IMPRESORA"},
    {"ETIQUETAS", "INTEGER"},
    {"TOTAL_ETIQUETAS", "INTEGER"},
    {"PAGINAS", "INTEGER"},
    {"ESTADO", "TYPE OF COLUMN ZELVAN_ETIQUETADO_HIST.ESTADO"},
    {"MOTIVO", "TYPE OF COLUMN ZELVAN_ETIQUETADO_HIST.MOTIVO"},
};

// Per-row columns, repeated in the block's inputs once per slot with the suffixes _0 to
// _(kFilasPorBloque-1).
constexpr Columna kColumnasFila[] = {
    {"POSICION", "INTEGER"},
    {"ARTICULO_ID", "INTEGER"},
    {"CLAVE_TEXTO", "TYPE OF COLUMN ZELVAN_ETIQUETADO_HIST_DET.CLAVE_TEXTO"},
    {"CLAVE_BARRAS", "TYPE OF COLUMN ZELVAN_ETIQUETADO_HIST_DET.CLAVE_BARRAS"},
    {"NOMBRE_ARTICULO", "TYPE OF COLUMN ZELVAN_ETIQUETADO_HIST_DET.NOMBRE_ARTICULO"},
    {"UNIDAD_VENTA", "TYPE OF COLUMN ZELVAN_ETIQUETADO_HIST_DET.UNIDAD_VENTA"},
    {"NUM_ETIQUTA", "INTEGER"},
    {"NOTA_MANUAL", "TYPE OF COLUMN ZELVAN_ETIQUETADO_HIST_DET.NOTA_MANUAL"},
    {"SERIE_LOTE", "TYPE OF COLUMN ZELVAN_ETIQUETADO_HIST_DET.SERIE_LOTE"},
    {"CADUCIDAD", "DATE"},
    {"TIPO", "TYPE OF COLUMN ZELVAN_ETIQUETADO_HIST_DET.TIPO"},
};

// Joins the column names with commas, each wrapped in prefijo and sufijo. With ":" and "_2" the
// result is ":POSICION_2, :ARTICULO_ID_2, …".
QString nombres(const auto& columnas, const QString& prefijo = {}, const QString& sufijo = {}) {
    QStringList r;
    for (const Columna& c : columnas) r << prefijo + QString::fromLatin1(c.nombre) + sufijo;
    return r.join(QStringLiteral(", "));
}

// ID_CORRIDA NULL writes the run itself and numbers it; a later block of the same run gets
// that number back. A row whose POSICION_i is NULL is no row: the last block of a run fills
// the rest with them. The result row is the run's number.
QString sentenciaBloque() {
    // Each input has the same name as its parameter, as in "FECHA TIMESTAMP = :FECHA", so setParam
    // by column name reaches it.
    QStringList entradas{QStringLiteral("ID_CORRIDA INTEGER = :ID_CORRIDA")};
    for (const Columna& c : kColumnasCorrida)
        entradas << QStringLiteral("%1 %2 = :%1")
                        .arg(QString::fromLatin1(c.nombre), QString::fromLatin1(c.tipo));
    QString llamadas;
    for (int i = 0; i < EscritorHistorial::kFilasPorBloque; ++i) {
        // Builds the slot suffix, such as "_3", giving inputs like "POSICION_3 INTEGER =
        // :POSICION_3".
        const QString n = u'_' + QString::number(i);
        for (const Columna& c : kColumnasFila)
            entradas << QStringLiteral("%1%3 %2 = :%1%3")
                            .arg(QString::fromLatin1(c.nombre), QString::fromLatin1(c.tipo), n);
        // One guarded call per slot, so an empty slot inserts nothing.
        llamadas +=
            QStringLiteral("  IF (POSICION%1 IS NOT NULL) THEN EXECUTE PROCEDURE FILA(:ID, %2);\n")
                .arg(n, nombres(kColumnasFila, QStringLiteral(":"), n));
    }
    QStringList parametrosFila;
    for (const Columna& c : kColumnasFila)
        parametrosFila << QString::fromLatin1(c.nombre) + u' ' + QString::fromLatin1(c.tipo);
    // The text has the inputs, RETURNS (ID), and a local procedure FILA that inserts one row. The
    // body then numbers and inserts the run when ID_CORRIDA is null, calls FILA for each filled
    // slot, and suspends one row carrying ID.
    return "EXECUTE BLOCK (\n  " + entradas.join(QStringLiteral(",\n  ")) +
           ")\nRETURNS (ID INTEGER)\nAS\nDECLARE PROCEDURE FILA (ID_CORRIDA INTEGER, " +
           parametrosFila.join(QStringLiteral(", ")) +
           ")\nAS\nBEGIN\n  INSERT INTO ZELVAN_ETIQUETADO_HIST_DET (ID_CORRIDA, " +
           nombres(kColumnasFila) + ")\n  VALUES (:ID_CORRIDA, " +
           nombres(kColumnasFila, QStringLiteral(":")) +
           ");\nEND\nBEGIN\n  ID = ID_CORRIDA;\n  IF (ID IS NULL) THEN\n  BEGIN\n"
           "    ID = GEN_ID(ZELVAN_ETIQUETADO_HIST_ID, 1);\n"
           "    INSERT INTO ZELVAN_ETIQUETADO_HIST (ID_CORRIDA, " +
           nombres(kColumnasCorrida) + ")\n    VALUES (:ID, " +
           nombres(kColumnasCorrida, QStringLiteral(":")) + ");\n  END\n" + llamadas +
           "  SUSPEND;\nEND";
}

// Texts longer than their column would fail the whole run: they are cut to fit.
QVariant texto(const QString& t, int largo) {
    return t.left(largo);
}

}  // namespace

// The worker's own attachment to the company database and the statement it writes with.
struct EscritorHistorial::Enlace {
    // Opens a separate attachment with the run's connection parameters, sets the block text once
    // and checks for the history table once. A table created later is therefore only seen by a new
    // Enlace.
    explicit Enlace(const Pendiente& p) : cx(p.parametros), trans(cx), bloque(cx, trans) {
        cx.setServidorLocal(p.servidorLocal);
        bloque.setSql(sentenciaBloque());
        hayTablas = bd::existeTabla(trans, QStringLiteral("ZELVAN_ETIQUETADO_HIST"));
    }
    fb::Conexion cx;
    fb::Transaccion trans;
    fb::Consulta bloque;
    bool hayTablas;
};

EscritorHistorial::EscritorHistorial(fb::Conexion& conexion, const sesion::ValoresSesion& sesion,
                                     sesion::BarraEstado& barra, QString nombreEquipo)
    : conexion_(conexion), sesion_(sesion), barra_(barra), nombreEquipo_(std::move(nombreEquipo)) {}

EscritorHistorial::~EscritorHistorial() {
    {
        // fin_ is set under the lock, so the worker cannot miss it between checking its predicate
        // and waiting.
        std::lock_guard<std::mutex> candado(mutex_);
        fin_ = true;
    }
    hay_.notify_all();
    // The thread exists only after a first registrar; joining waits until it has written what is
    // still queued.
    if (hilo_.joinable())
        hilo_.join();
}

// The connection parameters and session values are copied now, so a later change does not alter a
// queued run. Any std::exception while queuing or starting the thread is shown on the status bar
// and is not thrown to the caller.
void EscritorHistorial::registrar(const CorridaImpresa& corrida) noexcept {
    try {
        Pendiente p{corrida, conexion_.parametros(), conexion_.servidorLocal(),
                    sesion_.usuario.toUpper(), sesion_.idEquipo};
        {
            std::lock_guard<std::mutex> candado(mutex_);
            cola_.push_back(std::move(p));
            // Started under the lock, so two calls cannot both start it. Once started the thread
            // runs until destruction, because trabajar returns only when fin_ is set and the queue
            // is empty.
            if (!hilo_.joinable())
                hilo_ = std::thread([this] { trabajar(); });
        }
        hay_.notify_all();
    } catch (const std::exception& e) {
        barra_.textoPanel(kPanel, kNoGuardado.arg(plataforma::textoError(e)));
    }
}

void EscritorHistorial::esperar() {
    std::unique_lock<std::mutex> candado(mutex_);
    // Returns at once when nothing is queued or being written; escribiendo_ covers the run already
    // taken off the queue.
    hecho_.wait(candado, [this] { return cola_.empty() && !escribiendo_; });
}

void EscritorHistorial::trabajar() {
    std::unique_ptr<Enlace> enlace;
    for (;;) {
        Pendiente p;
        {
            std::unique_lock<std::mutex> candado(mutex_);
            // With fin_ set the worker still drains the queue and returns only once it is empty.
            hay_.wait(candado, [this] { return fin_ || !cola_.empty(); });
            if (cola_.empty())
                return;
            p = std::move(cola_.front());
            cola_.pop_front();
            // Set in the same locked section as the pop, so esperar never sees an empty queue
            // while a run sits between queue and write.
            escribiendo_ = true;
        }
        // The run is written outside the lock so registrar can keep queuing meanwhile. The Enlace
        // lives across runs and only this thread touches it.
        const QString aviso = escribir(enlace, p);
        if (!aviso.isEmpty())
            avisar(aviso);
        {
            std::lock_guard<std::mutex> candado(mutex_);
            escribiendo_ = false;
        }
        hecho_.notify_all();
    }
}

// Told in the window's thread, while this object lives: a notice still on its way when it is
// gone is dropped with its context.
void EscritorHistorial::avisar(const QString& texto) {
    QMetaObject::invokeMethod(
        &contexto_, [this, texto] { barra_.textoPanel(kPanel, texto); }, Qt::QueuedConnection);
}

QString EscritorHistorial::escribir(std::unique_ptr<Enlace>& enlace, const Pendiente& p) {
    try {
        // A new attachment is made for the first run and whenever the queued run's connection
        // parameters differ from the current ones.
        if (!enlace || enlace->cx.parametros() != p.parametros)
            enlace = std::make_unique<Enlace>(p);
        if (!enlace->hayTablas)
            return ConsultaHistorial::kSinTablas;
        escribir(*enlace, p);
        return {};
    } catch (const std::exception& e) {
        // Attached anew for the next run: this one may have lost its server, or hold a
        // statement a change of the schema has outdated.
        enlace.reset();
        return kNoGuardado.arg(plataforma::textoError(e));
    } catch (...) {
        enlace.reset();
        return kNoGuardado.arg(QString());
    }
}

void EscritorHistorial::escribir(Enlace& enlace, const Pendiente& p) {
    const CorridaImpresa& c = p.corrida;
    fb::Consulta& bloque = enlace.bloque;
    // A transaction is started for each run after the previous run's commit.
    if (!enlace.trans.active())
        enlace.trans.start();
    // The run's columns are bound once; only ID_CORRIDA and the row slots change between blocks.
    bloque.setParam(QStringLiteral("FECHA"), c.inicio);
    bloque.setParam(QStringLiteral("EQUIPO"), p.equipo);
    bloque.setParam(QStringLiteral("NOMBRE_EQUIPO"), texto(nombreEquipo_, 60));
    bloque.setParam(QStringLiteral("USUARIO"), texto(p.usuario, 31));
    // ORIGEN and ESTADO store the enum's underlying char as one-letter text, which letra in
    // ConsultaHistorial reads back.
    bloque.setParam(QStringLiteral("ORIGEN"), QString(QChar::fromLatin1(char(c.origen))));
    bloque.setParam(QStringLiteral("FORMATO"), texto(c.formato, 200));
    bloque.setParam(QStringLiteral("IMPRESORA"), texto(c.impresora, 200));
    bloque.setParam(QStringLiteral("ETIQUETAS"), c.etiquetas());
    bloque.setParam(QStringLiteral("TOTAL_ETIQUETAS"), c.totalEtiquetas);
    bloque.setParam(QStringLiteral("PAGINAS"), c.paginas);
    bloque.setParam(QStringLiteral("ESTADO"), QString(QChar::fromLatin1(char(c.fin))));
    bloque.setParam(QStringLiteral("MOTIVO"), texto(c.motivo, 1000));
    // Empty slots are filled from a default row, so every slot's parameters are rebound in each
    // block and no values are left over from the previous block.
    static const FilaImpresa kNinguna;
    QVariant id;  // none yet: the first block writes the run
    int posicion = 0;
    // As a do-while, a run with no rows still writes one block and gets its number. If
    // kFilasPorBloque were 10, a run of 25 rows would take three blocks: rows 1–10 with ID null,
    // rows 11–20, then rows 21–25 with five empty slots.
    do {
        bloque.setParam(QStringLiteral("ID_CORRIDA"), id);
        for (int i = 0; i < kFilasPorBloque; ++i, ++posicion) {
            const QString n = u'_' + QString::number(i);
            const auto param = [&](const char* nombre, const QVariant& valor) {
                bloque.setParam(QString::fromLatin1(nombre) + n, valor);
            };
            const bool hay = posicion < c.filas.size();
            const FilaImpresa& f = hay ? c.filas[posicion] : kNinguna;
            // POSICION counts from 1 across all blocks. NULL marks an empty slot, which the
            // block's IF skips.
            param("POSICION", hay ? QVariant(posicion + 1) : QVariant());
            param("ARTICULO_ID", f.articuloId);
            param("CLAVE_TEXTO", f.claveTexto);
            param("CLAVE_BARRAS", f.claveBarras);
            param("NOMBRE_ARTICULO", f.nombre);
            param("UNIDAD_VENTA", f.unidad);
            param("NUM_ETIQUTA", f.etiquetas);
            param("NOTA_MANUAL", f.nota);
            param("SERIE_LOTE", f.serieLote);
            param("CADUCIDAD", f.caducidad.isValid() ? QVariant(f.caducidad) : QVariant());
            // An empty type and an invalid expiry date are stored as NULL.
            param("TIPO", f.tipo.isEmpty() ? QVariant() : QVariant(f.tipo));
        }
        bloque.open();
        // The number returned by the first block is bound as ID_CORRIDA in the next, so later
        // blocks only add rows.
        id = bloque.fieldByName(QStringLiteral("ID"));
        bloque.close();
    } while (posicion < c.filas.size());
    // All blocks of a run share this transaction and are committed together here.
    enlace.trans.commit();
}

}  // namespace historial
