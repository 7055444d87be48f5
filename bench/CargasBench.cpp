// A line of 10,000 articles into the working list, as the "Lineas/Grupos" tab loads it: in one
// round trip (one server-side block that reads the line and inserts the rows) and row by row
// (the list's add for each result row), each followed by the refresh that shows the list.
// Forced writes on as in the ERP's databases; embedded, or through the server with --servidor.
// Prints rows/s (wall clock) for the load and the time of load plus refresh.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <chrono>

#include "apoyo/Destino.h"
#include "apoyo/Principal.h"
#include "apoyo/VentanaNula.h"
#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/Transaccion.h"
#include "labels/GridEtiquetas.h"
#include "labels/ListaEtiquetas.h"
#include "labels/Ocupado.h"
#include "platform/UiPrueba.h"
#include "sources/Carga.h"
#include "support/BaseErp.h"

namespace {

constexpr int kEquipo = 77;
constexpr int kArticulosLinea = 10000;  // the line 305 of kArticulosMasivos

using banco::VentanaNula;

QStringList& parametros() {
    static QStringList p = [] {
        erp::CarpetaErp carpeta(banco::Destino::actual().carpetaNueva());
        const QString ruta = carpeta.crearEmpresa(
            "BENCH",
            {erp::kEsquemaEmpresa, erp::kDatosEmpresa, erp::kPropioLista, erp::kArticulosMasivos});
        QStringList l = banco::Destino::actual().parametros(ruta);
        banco::escrituraForzada(l, true);
        return l;
    }();
    return p;
}

// The list, its grid and the load engine on one connection, as the main window holds them.
struct Ventana {
    VentanaNula ventana;
    plataforma::UiPrueba ui;
    etiquetas::Ocupado ocupado;
    fb::Conexion cx{parametros()};
    etiquetas::ListaEtiquetas lista{cx, ventana, ui, ocupado, kEquipo};
    fuentes::Carga carga{lista, ui, ocupado};
    etiquetas::GridEtiquetas grid;
    Ventana() {
        grid.resize(1200, 600);
        lista.setGrid(&grid);
        grid.show();
        lista.fdTrans.start();
        lista.fdTransCat.start();
    }
};

void BM_CargaLinea(benchmark::State& estado) {
    const auto via = static_cast<fuentes::Carga::Via>(estado.range(0));
    Ventana v;
    v.carga.setVia(via);
    const fuentes::SentenciaCarga linea = fuentes::cargaLineaGrupo(false, "305", std::nullopt);
    double segundosCarga = 0;
    double segundosActualizar = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        v.lista.LimpiarLista();
        // Collects the deleted rows now, not inside the timed load.
        v.lista.fdVarios.setSql("select count(*) from ZELVAN_ETIQUETADO_DET");
        v.lista.fdVarios.open();
        estado.ResumeTiming();
        const auto inicio = std::chrono::steady_clock::now();
        const auto r = v.carga.ejecutar(linea, QDate::currentDate());
        const auto cargado = std::chrono::steady_clock::now();
        v.lista.ActualizarListado();
        QApplication::processEvents();
        const auto fin = std::chrono::steady_clock::now();
        segundosCarga += std::chrono::duration<double>(cargado - inicio).count();
        segundosActualizar += std::chrono::duration<double>(fin - cargado).count();
        if (r.filas != kArticulosLinea || v.lista.modelo().rowCount() != kArticulosLinea)
            banco::fallar("load", QString::number(v.lista.modelo().rowCount()));
    }
    const double n = static_cast<double>(estado.iterations());
    estado.counters["filas/s"] = kArticulosLinea * n / segundosCarga;
    estado.counters["carga_ms"] = 1000 * segundosCarga / n;
    estado.counters["actualizar_ms"] = 1000 * segundosActualizar / n;
    estado.counters["total_ms"] = 1000 * (segundosCarga + segundosActualizar) / n;
}

}  // namespace

BENCHMARK(BM_CargaLinea)
    ->ArgName("via")
    ->Arg(static_cast<int>(fuentes::Carga::Via::UnViaje))
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// A commit per row with forced writes: minutes for the line, so once.
BENCHMARK(BM_CargaLinea)
    ->ArgName("via")
    ->Arg(static_cast<int>(fuentes::Carga::Via::FilaPorFila))
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return banco::correr(argc, argv, [] { parametros(); });
}
