#include "EscritorHistorial.h"

#include <QStringList>

#include "ConsultaHistorial.h"
#include "database/EsquemaPropio.h"
#include "platform/ErrorTexto.h"
#include "session/BarraEstado.h"
#include "session/ValoresSesion.h"

namespace historial {

using etiquetas::CorridaImpresa;
using etiquetas::FilaImpresa;

namespace {

struct Columna {
    const char* nombre;
    const char* tipo;
};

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

QString nombres(const auto& columnas, const QString& prefijo = {}, const QString& sufijo = {}) {
    QStringList r;
    for (const Columna& c : columnas) r << prefijo + QString::fromLatin1(c.nombre) + sufijo;
    return r.join(QStringLiteral(", "));
}

// ID_CORRIDA NULL writes the run itself and numbers it; a later block of the same run gets
// that number back. A row whose POSICION_i is NULL is no row: the last block of a run fills
// the rest with them. The result row is the run's number.
QString sentenciaBloque() {
    QStringList entradas{QStringLiteral("ID_CORRIDA INTEGER = :ID_CORRIDA")};
    for (const Columna& c : kColumnasCorrida)
        entradas << QStringLiteral("%1 %2 = :%1")
                        .arg(QString::fromLatin1(c.nombre), QString::fromLatin1(c.tipo));
    QString llamadas;
    for (int i = 0; i < EscritorHistorial::kFilasPorBloque; ++i) {
        const QString n = u'_' + QString::number(i);
        for (const Columna& c : kColumnasFila)
            entradas << QStringLiteral("%1%3 %2 = :%1%3")
                            .arg(QString::fromLatin1(c.nombre), QString::fromLatin1(c.tipo), n);
        llamadas +=
            QStringLiteral("  IF (POSICION%1 IS NOT NULL) THEN EXECUTE PROCEDURE FILA(:ID, %2);\n")
                .arg(n, nombres(kColumnasFila, QStringLiteral(":"), n));
    }
    QStringList parametrosFila;
    for (const Columna& c : kColumnasFila)
        parametrosFila << QString::fromLatin1(c.nombre) + u' ' + QString::fromLatin1(c.tipo);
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

EscritorHistorial::EscritorHistorial(fb::Conexion& conexion, const sesion::ValoresSesion& sesion,
                                     sesion::BarraEstado& barra, QString nombreEquipo)
    : sesion_(sesion),
      barra_(barra),
      nombreEquipo_(std::move(nombreEquipo)),
      trans_(conexion),
      bloque_(conexion, trans_) {
    bloque_.setSql(sentenciaBloque());
}

void EscritorHistorial::registrar(const CorridaImpresa& corrida) noexcept {
    try {
        if (!hayTablas_)
            hayTablas_ = bd::existeTabla(trans_, QStringLiteral("ZELVAN_ETIQUETADO_HIST"));
        if (!*hayTablas_)
            return barra_.textoPanel(kPanel, ConsultaHistorial::kSinTablas);
        escribir(corrida);
    } catch (const std::exception& e) {
        try {
            if (trans_.active())
                trans_.rollback();
        } catch (...) {
            // The connection is gone with the write: nothing is left to undo.
        }
        barra_.textoPanel(kPanel, kNoGuardado.arg(plataforma::textoError(e)));
    } catch (...) {
        barra_.textoPanel(kPanel, kNoGuardado.arg(QString()));
    }
}

void EscritorHistorial::escribir(const CorridaImpresa& c) {
    if (!trans_.active())
        trans_.start();
    bloque_.setParam(QStringLiteral("FECHA"), c.inicio);
    bloque_.setParam(QStringLiteral("EQUIPO"), sesion_.idEquipo);
    bloque_.setParam(QStringLiteral("NOMBRE_EQUIPO"), texto(nombreEquipo_, 60));
    bloque_.setParam(QStringLiteral("USUARIO"), texto(sesion_.usuario.toUpper(), 31));
    bloque_.setParam(QStringLiteral("ORIGEN"), QString(QChar::fromLatin1(char(c.origen))));
    bloque_.setParam(QStringLiteral("FORMATO"), texto(c.formato, 200));
    bloque_.setParam(QStringLiteral("IMPRESORA"), texto(c.impresora, 200));
    bloque_.setParam(QStringLiteral("ETIQUETAS"), c.etiquetas());
    bloque_.setParam(QStringLiteral("TOTAL_ETIQUETAS"), c.totalEtiquetas);
    bloque_.setParam(QStringLiteral("PAGINAS"), c.paginas);
    bloque_.setParam(QStringLiteral("ESTADO"), QString(QChar::fromLatin1(char(c.fin))));
    bloque_.setParam(QStringLiteral("MOTIVO"), texto(c.motivo, 1000));
    static const FilaImpresa kNinguna;
    QVariant id;  // none yet: the first block writes the run
    int posicion = 0;
    do {
        bloque_.setParam(QStringLiteral("ID_CORRIDA"), id);
        for (int i = 0; i < kFilasPorBloque; ++i, ++posicion) {
            const QString n = u'_' + QString::number(i);
            const auto param = [&](const char* nombre, const QVariant& valor) {
                bloque_.setParam(QString::fromLatin1(nombre) + n, valor);
            };
            const bool hay = posicion < c.filas.size();
            const FilaImpresa& f = hay ? c.filas[posicion] : kNinguna;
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
            param("TIPO", f.tipo.isEmpty() ? QVariant() : QVariant(f.tipo));
        }
        bloque_.open();
        id = bloque_.fieldByName(QStringLiteral("ID"));
        bloque_.close();
    } while (posicion < c.filas.size());
    trans_.commit();
}

}  // namespace historial
