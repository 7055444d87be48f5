// The working list at shop scale, through the list object the main window uses: calls of
// AgregarArtuculoSinCommit (each commits the row before it, so every row costs a commit), a
// refresh of a 10,000-row list into a shown grid, sorting it by a title and scrolling it page
// by page. 10,000 articles with a key in each of two roles; embedded, or through the server
// with --servidor.
//
// Commits are what the adds pay for: with forced writes on, as the ERP's databases run, every
// commit waits for the disk. The adds also run with forced writes off, labelled so; the
// setting of a shop's database is the shop's, and the program never changes it.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QScrollBar>

#include "apoyo/Destino.h"
#include "apoyo/Principal.h"
#include "apoyo/VentanaNula.h"
#include "fb/Conexion.h"
#include "fb/ScriptSql.h"
#include "fb/Transaccion.h"
#include "labels/GridEtiquetas.h"
#include "labels/ListaEtiquetas.h"
#include "labels/Ocupado.h"
#include "platform/UiPrueba.h"
#include "support/BaseErp.h"

namespace {

constexpr int kArticulos = 10000;
constexpr int kAgregadas = 2000;  // adds per run: each waits for a commit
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

using banco::VentanaNula;

// One company database for the whole run.
struct Base {
    QStringList parametros;

    Base() {
        erp::CarpetaErp carpeta(banco::Destino::actual().carpetaNueva());
        const QString ruta = carpeta.crearEmpresa(
            "BENCH",
            {erp::kEsquemaEmpresa, erp::kDatosEmpresa, erp::kPropioLista, erp::kArticulosMasivos});
        parametros = banco::Destino::actual().parametros(ruta);
        banco::escrituraForzada(parametros, true);
    }
    static Base& una() {
        static Base b;
        return b;
    }
    void ejecutar(const char* script) {
        fb::Conexion cx(parametros);
        fb::Transaccion t(cx);
        const auto r = fb::ScriptSql::ejecutar(script, t, true);
        if (!r.exito())
            banco::fallar("script", r.resumen());
    }
};

// The list object on its own connection, as the main window holds it.
struct Lista {
    VentanaNula ventana;
    plataforma::UiPrueba ui;
    etiquetas::Ocupado ocupado;
    fb::Conexion cx;
    etiquetas::ListaEtiquetas lista;
    explicit Lista(const QStringList& parametros)
        : cx(parametros), lista(cx, ventana, ui, ocupado, kEquipo) {}
};

void BM_AgregarArtuculoSinCommit(benchmark::State& estado) {
    Base& b = Base::una();
    const bool forzada = estado.range(0) != 0;
    banco::escrituraForzada(b.parametros, forzada);
    // Starts from an empty list with the previous run's rows already collected, so neither run
    // pays for the other's garbage.
    b.ejecutar("DELETE FROM ZELVAN_ETIQUETADO_DET;");
    b.ejecutar("SELECT COUNT(*) FROM ZELVAN_ETIQUETADO_DET;");
    {
        Lista l(b.parametros);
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
    banco::escrituraForzada(b.parametros, true);
    estado.counters["forced_writes"] = forzada ? 1 : 0;
}

// A refresh re-reads the whole list into the grid's model with the grid shown.
void BM_ActualizarListado(benchmark::State& estado) {
    Base& b = Base::una();
    b.ejecutar(kListaLlena);
    Lista l(b.parametros);
    etiquetas::GridEtiquetas grid;
    grid.resize(1200, 600);
    l.lista.setGrid(&grid);
    grid.show();
    for (auto _ : estado) {
        l.lista.ActualizarListado();
        QApplication::processEvents();
    }
    if (l.lista.modelo().rowCount() != kFilas)
        banco::fallar("refresh", QString::number(l.lista.modelo().rowCount()));
    estado.counters["rows"] = l.lista.modelo().rowCount();
}

// A click on a title sorts the 10,000 rows (alternating directions).
void BM_OrdenarPorTitulo(benchmark::State& estado) {
    Base& b = Base::una();
    b.ejecutar(kListaLlena);
    Lista l(b.parametros);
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
    Lista l(b.parametros);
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
    ->Iterations(kAgregadas)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_ActualizarListado)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OrdenarPorTitulo)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DesplazarGrid)->Iterations(500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return banco::correr(argc, argv, [] { Base::una(); });
}
