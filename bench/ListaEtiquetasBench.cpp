// The working list at shop scale, through the list object the main window uses: 10,000 calls of
// AgregarArtuculoSinCommit (each commits the row before it, so every row costs a commit), a
// refresh of a 10,000-row list into a shown grid, sorting it by a title and scrolling it page
// by page. Embedded engine, 10,000 articles with a key in each of two roles.
//
// Commits are what the adds pay for: with forced writes on (the engine's default for a new
// database) every commit waits for the disk. The adds run both ways; the setting of a shop's
// database is the shop's, and the program never changes it.

#include <benchmark/benchmark.h>
#include <firebird/Interface.h>

#include <QApplication>
#include <QDate>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/ScriptSql.h"
#include "fb/Transaccion.h"
#include "labels/GridEtiquetas.h"
#include "labels/ListaEtiquetas.h"
#include "labels/Ocupado.h"
#include "labels/VentanaListado.h"
#include "platform/UiPrueba.h"
#include "support/BaseErp.h"
#include "support/BaseTemporal.h"

namespace {

constexpr int kArticulos = 10000;
constexpr int kFilas = 10000;
constexpr int kEquipo = 77;

// A 10,000-row list of the workstation, written in one statement.
const char* kListaLlena = R"(
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 0;
BEGIN
  DELETE FROM ZELVAN_ETIQUETADO_DET;
  WHILE (I < 10000) DO BEGIN
    INSERT INTO ZELVAN_ETIQUETADO_DET (ZELVAN_ETIQ_DET_ID, ID_TRANSACCION, ARTICULO_ID,
      NUM_ETIQUTA, CLAVE_TEXTO, CLAVE_BARRAS, NOMBRE_ARTICULO, UNIDAD_VENTA, NOTA_MANUAL,
      SERIE_LOTE, CADUCIDAD, TIPO)
    VALUES (-1, 77, 900000 + :I, 1 + MOD(:I, 5), 'B' || :I, '750' || LPAD(:I, 10, '0'),
      'Artículo de prueba ' || :I, 'PZA', '', '', CURRENT_DATE, '');
    I = I + 1;
  END
END^
SET TERM ; ^
)";

struct VentanaNula : etiquetas::VentanaListado {
    void habilitarSalida(bool) override {}
    QString textoNumEtiqueta() const override { return "1"; }
    QString textoObservacion() const override { return {}; }
    bool hayFormatoSeleccionado() const override { return false; }
    void previsualizar(int, const QString&) override {}
};

void fallar(const char* que, const QString& detalle) {
    std::fprintf(stderr, "%s: %s\n", que, detalle.toUtf8().constData());
    std::abort();
}

// The database file's forced-writes flag, set as the database's owner at attach time; every
// connection of this process must be closed while it changes.
void escrituraForzada(const QString& ruta, bool forzada) {
    using namespace Firebird;
    IMaster* master = fb_get_master_interface();
    IStatus* estado = master->getStatus();
    ThrowStatusWrapper st(estado);
    try {
        IXpbBuilder* dpb =
            master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, "SYSDBA");
        dpb->insertInt(&st, isc_dpb_force_write, forzada ? 1 : 0);
        IProvider* proveedor = master->getDispatcher();
        const QByteArray archivo = ruta.toLocal8Bit();
        IAttachment* a = proveedor->attachDatabase(&st, archivo.constData(),
                                                   dpb->getBufferLength(&st), dpb->getBuffer(&st));
        a->detach(&st);
        dpb->dispose();
        proveedor->release();
    } catch (const FbException& e) {
        char texto[512];
        master->getUtilInterface()->formatStatus(texto, sizeof texto, e.getStatus());
        fallar("forced writes", texto);
    }
    estado->dispose();
}

// One company database for the whole run.
struct Base {
    QTemporaryDir dir;
    QString ruta;

    Base() {
        erp::CarpetaErp carpeta(dir.path());
        ruta = carpeta.crearEmpresa("BENCH", {erp::kEsquemaEmpresa, erp::kDatosEmpresa,
                                              erp::kPropioLista, erp::kArticulosMasivos});
    }
    static Base& una() {
        static Base b;
        return b;
    }
    void ejecutar(const char* script) {
        fb::Conexion cx(prueba::parametrosLocales(ruta));
        fb::Transaccion t(cx);
        const auto r = fb::ScriptSql::ejecutar(script, t, true);
        if (!r.exito())
            fallar("script", r.resumen());
    }
    bool forzadaActual() {
        fb::Conexion cx(prueba::parametrosLocales(ruta));
        fb::Transaccion t(cx);
        fb::Consulta q(cx, t);
        q.setSql("select MON$FORCED_WRITES from MON$DATABASE");
        q.open();
        return q.fieldByName("MON$FORCED_WRITES").toInt() == 1;
    }
};

// The list object on its own connection, as the main window holds it.
struct Lista {
    VentanaNula ventana;
    plataforma::UiPrueba ui;
    etiquetas::Ocupado ocupado;
    fb::Conexion cx;
    etiquetas::ListaEtiquetas lista;
    explicit Lista(const QString& ruta)
        : cx(prueba::parametrosLocales(ruta)), lista(cx, ventana, ui, ocupado, kEquipo) {}
};

void BM_AgregarArtuculoSinCommit(benchmark::State& estado) {
    Base& b = Base::una();
    const bool forzada = estado.range(0) != 0;
    escrituraForzada(b.ruta, forzada);
    if (b.forzadaActual() != forzada)
        fallar("forced writes", "the setting did not change");
    // Starts from an empty list with the previous run's rows already collected, so neither run
    // pays for the other's garbage.
    b.ejecutar("DELETE FROM ZELVAN_ETIQUETADO_DET;");
    b.ejecutar("SELECT COUNT(*) FROM ZELVAN_ETIQUETADO_DET;");
    {
        Lista l(b.ruta);
        const QDate hoy = QDate::currentDate();
        int i = 0;
        for (auto _ : estado) {
            const int id =
                l.lista.AgregarArtuculoSinCommit(900000 + i++ % kArticulos, 1, "", "", "", hoy);
            benchmark::DoNotOptimize(id);
        }
        l.lista.fdTrans.commit();
        estado.SetItemsProcessed(estado.iterations());
    }
    escrituraForzada(b.ruta, true);
    estado.counters["forced_writes"] = forzada ? 1 : 0;
}

// A refresh re-reads the whole list into the grid's model with the grid shown.
void BM_ActualizarListado(benchmark::State& estado) {
    Base& b = Base::una();
    b.ejecutar(kListaLlena);
    Lista l(b.ruta);
    etiquetas::GridEtiquetas grid;
    grid.resize(1200, 600);
    l.lista.setGrid(&grid);
    grid.show();
    for (auto _ : estado) {
        l.lista.ActualizarListado();
        QApplication::processEvents();
    }
    if (l.lista.modelo().rowCount() != kFilas)
        fallar("refresh", QString::number(l.lista.modelo().rowCount()));
    estado.counters["rows"] = l.lista.modelo().rowCount();
}

// A click on a title sorts the 10,000 rows (alternating directions).
void BM_OrdenarPorTitulo(benchmark::State& estado) {
    Base& b = Base::una();
    b.ejecutar(kListaLlena);
    Lista l(b.ruta);
    l.lista.ActualizarListado();
    int vez = 0;
    for (auto _ : estado)
        l.lista.modelo().sort(etiquetas::ModeloListado::NombreArticulo,
                              vez++ % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Scrolling: each step moves one page down the 10,000 rows and paints the grid.
void BM_DesplazarGrid(benchmark::State& estado) {
    Base& b = Base::una();
    b.ejecutar(kListaLlena);
    Lista l(b.ruta);
    etiquetas::GridEtiquetas grid;
    grid.resize(1200, 600);
    l.lista.setGrid(&grid);
    grid.show();
    l.lista.ActualizarListado();
    QApplication::processEvents();
    QScrollBar* barra = grid.verticalScrollBar();
    for (auto _ : estado) {
        int siguiente = barra->value() + barra->pageStep();
        if (siguiente > barra->maximum())
            siguiente = 0;
        barra->setValue(siguiente);
        grid.viewport()->repaint();
    }
    estado.SetItemsProcessed(estado.iterations());
    estado.counters["pages"] = static_cast<double>(barra->maximum()) / barra->pageStep();
}

BENCHMARK(BM_AgregarArtuculoSinCommit)
    ->ArgName("forced_writes")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(kArticulos)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActualizarListado)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrdenarPorTitulo)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesplazarGrid)->Iterations(500)->Unit(benchmark::kMillisecond);

// Console output plus the figures the goals are stated in.
class Metas : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& corridas) override {
        ConsoleReporter::ReportRuns(corridas);
        for (const Run& r : corridas) {
            segundos_[r.benchmark_name()] =
                r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            const auto it = r.counters.find("items_per_second");
            if (it != r.counters.end())
                porSegundo_[r.benchmark_name()] = it->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto de = [](const std::map<std::string, double>& m, const char* n) {
            for (const auto& [nombre, valor] : m)
                if (nombre.rfind(n, 0) == 0)
                    return valor;
            return 0.0;
        };
        std::printf(
            "\nAgregarArtuculoSinCommit rows/s: %.0f with forced writes, %.0f without "
            "(goal 20000)\n",
            de(porSegundo_, "BM_AgregarArtuculoSinCommit/forced_writes:1"),
            de(porSegundo_, "BM_AgregarArtuculoSinCommit/forced_writes:0"));
        std::printf("ActualizarListado of %d rows: %.3f s (goal 0.2 s)\n", kFilas,
                    de(segundos_, "BM_ActualizarListado"));
        std::printf("sort by a title: %.3f s; one page of scrolling painted: %.1f ms\n",
                    de(segundos_, "BM_OrdenarPorTitulo"), 1000 * de(segundos_, "BM_DesplazarGrid"));
    }

private:
    std::map<std::string, double> segundos_;
    std::map<std::string, double> porSegundo_;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Metas reporte;
    benchmark::RunSpecifiedBenchmarks(&reporte);
    benchmark::Shutdown();
    return 0;
}
