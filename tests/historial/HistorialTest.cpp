/*
 * Tests the print history. EscritorHistorial records printed runs for a workstation,
 * ConsultaHistorial pages through them with filters and reads their rows back, and
 * historial::depurar deletes old runs. The fixture installs a company database in a temporary
 * folder and fills a session with a user and a workstation number. escribir hands runs to a
 * writer, waits for it, then processes pending events so the writer's notices reach the recording
 * status bar. The tests cover a run bigger than one write block, page order and filters, a schema
 * without the history tables, and retention.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSet>
#include <QTemporaryDir>

#include "database/EmpresaInstalada.h"
#include "fb/Conexion.h"
#include "fb/ScriptSql.h"
#include "fb/Transaccion.h"
#include "historial/ConsultaHistorial.h"
#include "historial/EscritorHistorial.h"
#include "session/BarraEstado.h"
#include "session/ValoresSesion.h"
#include "support/BaseTemporal.h"

using etiquetas::CorridaImpresa;
using etiquetas::FilaImpresa;
using historial::ConsultaHistorial;
using historial::EscritorHistorial;

namespace {

// Records every (panel, text) pair written, so a test can check that nothing, or a given notice,
// was shown.
struct Barra : sesion::BarraEstado {
    void textoPanel(int panel, const QString& texto) override { textos.append({panel, texto}); }
    QVector<QPair<int, QString>> textos;
};

// Builds a run of `filas` rows whose first value cycles through 1001 to 1005 and whose sixth value
// runs 1, 2, 3 and on; for 3 rows the codes are C-0, C-1 and C-2.
CorridaImpresa corrida(const QDateTime& inicio, const QString& formato, int filas) {
    CorridaImpresa c;
    c.inicio = inicio;
    c.formato = formato;
    c.impresora = QStringLiteral("Zebra");
    for (int i = 0; i < filas; ++i)
        c.filas.append({1001 + i % 5, QStringLiteral("C-%1").arg(i), QString(),
                        QStringLiteral("Artículo %1").arg(i), QStringLiteral("PZA"), i + 1,
                        QString(), QString(), QString(), QDate()});
    // The total is filled from the rows, so it matches what the read-back compares against.
    c.totalEtiquetas = c.etiquetas();
    return c;
}

class HistorialTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test starts from a freshly installed company database; the user and workstation
        // number are what the writer stamps on each run.
        prueba::crearEmpresaInstalada(ruta);
        sesion.usuario = QStringLiteral("CAJERO");
        sesion.idEquipo = 12;
    }
    // The runs handed to a writer of workstation `equipo`, written, their notices delivered.
    void escribir(fb::Conexion& cx, const QString& equipo,
                  const QVector<CorridaImpresa>& corridas) {
        EscritorHistorial escritor(cx, sesion, barra, equipo);
        for (const CorridaImpresa& c : corridas) escritor.registrar(c);
        // processEvents comes after esperar, so the notices of finished writes are in barra.textos
        // when escribir returns.
        escritor.esperar();
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    // Declared after dir because members are built in order; the folder must exist before filePath
    // is called.
    QString ruta = dir.filePath(QStringLiteral("EMPRESA.fdb"));
    sesion::ValoresSesion sesion;
    Barra barra;
};

}  // namespace

// A run of more rows than one statement carries reads back whole and in order, with the counts
// and texts it was written with.
TEST_F(HistorialTest, UnaCorridaDeMuchasFilasSeLeeEnSuOrden) {
    fb::Conexion cx(prueba::parametrosLocales(ruta));
    // Twice the block size plus 5 rows make the writer split the run into three blocks, the last
    // one partial.
    const CorridaImpresa c = corrida(QDateTime(QDate(2026, 3, 2), QTime(9, 30)), "Etiqueta.rtm",
                                     2 * EscritorHistorial::kFilasPorBloque + 5);
    escribir(cx, "MOSTRADOR", {c});
    // No notice means the run was written.
    EXPECT_TRUE(barra.textos.isEmpty());

    ConsultaHistorial consulta(cx);
    const QVector<historial::Corrida> corridas =
        consulta.pagina({QDate(2026, 3, 2), QDate(2026, 3, 2), {}, {}, {}});
    ASSERT_EQ(corridas.size(), 1);
    EXPECT_EQ(corridas[0].fecha, c.inicio);
    EXPECT_EQ(corridas[0].usuario, "CAJERO");
    EXPECT_EQ(corridas[0].nombreEquipo, "MOSTRADOR");
    EXPECT_EQ(corridas[0].equipo, 12);
    EXPECT_EQ(corridas[0].etiquetas, c.etiquetas());
    // The rows come back equal to those written and in the same order.
    EXPECT_EQ(consulta.filas(corridas[0].id), c.filas);
}

// Pages follow one another without a gap or a repeat, newest first, even among runs of the
// same instant; the filters narrow by user, workstation (name or number) and template, in any
// case, and the dates take both ends whole.
TEST_F(HistorialTest, PaginasSeguidasYFiltros) {
    fb::Conexion cx(prueba::parametrosLocales(ruta));
    const QDateTime base(QDate(2026, 3, 1), QTime(8, 0));
    // Two full pages plus 50 runs, so the third page is partial.
    constexpr int kCorridas = 2 * ConsultaHistorial::kPorPagina + 50;
    QVector<CorridaImpresa> corridas;
    for (int i = 0; i < kCorridas; ++i)
        corridas.append(
            corrida(base.addSecs(60 * (i / 3)), i % 2 ? "Anaquel.rtm" : "Etiqueta.rtm", 1));
    escribir(cx, "MOSTRADOR", corridas);
    sesion.usuario = QStringLiteral("GERENTE");
    sesion.idEquipo = 40;
    // This run is a day later than all the others, so it heads the first page.
    escribir(cx, "BODEGA", {corrida(base.addDays(1), "Hoja3x10Carta.rtm", 2)});
    ASSERT_TRUE(barra.textos.isEmpty());

    ConsultaHistorial consulta(cx);
    const historial::Filtro todo{QDate(2026, 3, 1), QDate(2026, 3, 2), {}, {}, {}};
    QVector<historial::Corrida> leidas = consulta.pagina(todo);
    ASSERT_EQ(leidas.size(), ConsultaHistorial::kPorPagina);
    EXPECT_EQ(leidas[0].usuario, "GERENTE");
    // Each next page starts after the last run read; the loop ends on the first empty page.
    for (QVector<historial::Corrida> mas; !(mas = consulta.pagina(todo, leidas.last())).isEmpty();)
        leidas += mas;
    ASSERT_EQ(leidas.size(), kCorridas + 1);
    QSet<int> ids;
    for (int i = 0; i < leidas.size(); ++i) {
        ids.insert(leidas[i].id);
        if (i > 0) {
            // Later runs come first, and among runs of the same instant the higher id comes first.
            EXPECT_TRUE(leidas[i - 1].fecha > leidas[i].fecha ||
                        (leidas[i - 1].fecha == leidas[i].fecha && leidas[i - 1].id > leidas[i].id))
                << i;
        }
    }
    // kCorridas + 1 distinct ids show that no run was repeated across pages.
    EXPECT_EQ(ids.size(), kCorridas + 1);

    struct Caso {
        historial::Filtro filtro;
        int corridas;
    };
    for (const Caso& c : {
             // March 1 alone holds every MOSTRADOR run, and March 2 to 9 only the BODEGA run. User
             // and workstation match in any case, the workstation also by its number 40, and
             // "anaquel" selects the odd-indexed half.
             Caso{{QDate(2026, 3, 1), QDate(2026, 3, 1), {}, {}, {}}, kCorridas},
             Caso{{QDate(2026, 3, 2), QDate(2026, 3, 9), {}, {}, {}}, 1},
             Caso{{QDate(2026, 3, 1), QDate(2026, 3, 2), "gerente", {}, {}}, 1},
             Caso{{QDate(2026, 3, 1), QDate(2026, 3, 2), {}, "bodega", {}}, 1},
             Caso{{QDate(2026, 3, 1), QDate(2026, 3, 2), {}, "40", {}}, 1},
             Caso{{QDate(2026, 3, 1), QDate(2026, 3, 2), "CAJERO", "mostrador", "anaquel"},
                  kCorridas / 2},
             Caso{{QDate(2026, 2, 1), QDate(2026, 2, 28), {}, {}, {}}, 0},
         }) {
        int total = 0;
        // Paging stops once a page comes back shorter than kPorPagina, which saves the final empty
        // query.
        for (QVector<historial::Corrida> p = consulta.pagina(c.filtro); !p.isEmpty();
             p = p.size() < ConsultaHistorial::kPorPagina ? QVector<historial::Corrida>{}
                                                          : consulta.pagina(c.filtro, p.last()))
            total += int(p.size());
        EXPECT_EQ(total, c.corridas)
            << c.filtro.usuario.toStdString() << " " << c.filtro.equipo.toStdString() << " "
            << c.filtro.formato.toStdString();
    }
}

// A database whose schema predates the history: each run goes on and the status bar says why
// nothing is kept; the dialog and the retention find nothing to read or delete.
TEST_F(HistorialTest, SinLasTablasDelHistorialSoloSeAvisa) {
    {
        fb::Conexion cx(prueba::parametrosLocales(ruta));
        fb::Transaccion t(cx);
        // Dropped in a connection of its own, closed at the end of the block before the test
        // connection opens.
        const auto r = fb::ScriptSql::ejecutar(
            "DROP TABLE ZELVAN_ETIQUETADO_HIST_DET;\nDROP TABLE ZELVAN_ETIQUETADO_HIST;\n", t,
            true);
        ASSERT_TRUE(r.exito()) << r.resumen().toStdString();
    }
    fb::Conexion cx(prueba::parametrosLocales(ruta));
    const CorridaImpresa c = corrida(QDateTime::currentDateTime(), "a.rtm", 1);
    escribir(cx, "MOSTRADOR", {c, c});
    // Each of the two runs gives one notice, and the first is the kSinTablas text on the writer's
    // panel.
    ASSERT_EQ(barra.textos.size(), 2);
    EXPECT_EQ(barra.textos[0], qMakePair(EscritorHistorial::kPanel, ConsultaHistorial::kSinTablas));
    EXPECT_FALSE(ConsultaHistorial(cx).disponible());
    // With no tables there is nothing to delete, so depurar reports 0.
    EXPECT_EQ(historial::depurar(cx, QDate::currentDate()), 0);
}

// The retention deletes the runs before the kept days with their rows, and nothing else.
TEST_F(HistorialTest, LaRetencionBorraLasCorridasViejasConSusFilas) {
    fb::Conexion cx(prueba::parametrosLocales(ruta));
    const QDate hoy(2026, 6, 30);
    // Relative to June 30, 2026, one run is 366 days back at 23:59 and the other 365 days back at
    // 00:00. Only the first is older than the kept days.
    escribir(cx, "MOSTRADOR",
             {corrida(QDateTime(hoy.addDays(-366), QTime(23, 59)), "a.rtm", 3),
              corrida(QDateTime(hoy.addDays(-365), QTime(0, 0)), "b.rtm", 2)});
    // depurar returns the number of runs deleted, not of rows.
    EXPECT_EQ(historial::depurar(cx, hoy), 1);
    ConsultaHistorial consulta(cx);
    const auto quedan = consulta.pagina({hoy.addYears(-2), hoy, {}, {}, {}});
    ASSERT_EQ(quedan.size(), 1);
    EXPECT_EQ(quedan[0].formato, "b.rtm");
    fb::Transaccion t(cx);
    fb::Consulta q(cx, t);
    q.setSql("select count(*) as N from ZELVAN_ETIQUETADO_HIST_DET");
    q.open();
    // Only the surviving run's two rows remain, so the deleted run's three rows went with it.
    EXPECT_EQ(q.fieldByName("N").toInt(), 2);
}
