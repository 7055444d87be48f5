// How fast "Cambio de Precios" applies a workbook: 10,000 rows, each naming an article by its
// key, the list price and a new price, read from an .xlsx and applied on the list transaction
// with its statements prepared once. Once with no price stored yet (every row an insert) and
// once with every price there (every row an update). Forced writes on, as in the ERP's
// databases; embedded, or through the server with --servidor. Prints rows/s (wall clock).

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <memory>

#include "apoyo/Destino.h"
#include "apoyo/Principal.h"
#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/Transaccion.h"
#include "imports/CargaPrecios.h"
#include "labels/Ocupado.h"
#include "labels/VentanaSalida.h"
#include "platform/UiPrueba.h"
#include "support/BaseErp.h"
#include "support/VentanaNula.h"

namespace {

constexpr int kFilas = 10000;

struct Base {
    QString carpeta;
    QString libro;
    QStringList parametros;
    std::unique_ptr<fb::Conexion> cx;

    Base() {
        carpeta = banco::Destino::actual().carpetaNueva();
        erp::CarpetaErp erp(carpeta);
        const QString ruta = erp.crearEmpresa("BENCH", {erp::kEsquemaEmpresa, erp::kDatosEmpresa,
                                                        erp::kPropioLista, erp::kArticulosMasivos});
        parametros = banco::Destino::actual().parametros(ruta);
        banco::escrituraForzada(parametros, true);
        cx = std::make_unique<fb::Conexion>(parametros);

        QStringList lineas;
        for (int i = 0; i < kFilas; ++i)
            lineas << QStringLiteral("B%1\tArtículo de prueba %1\tPrecio de lista\t%2")
                          .arg(i)
                          .arg(10 + i % 997 * 0.25);
        const QString tabla = QDir(carpeta).filePath("precios.tsv");
        libro = QDir(carpeta).filePath("precios.xlsx");
        QFile f(tabla);
        if (!f.open(QIODevice::WriteOnly) || f.write(lineas.join('\n').toUtf8()) <= 0 || !f.flush())
            banco::fallar("workbook", tabla);
        f.close();
        if (QProcess::execute(ETIQUETADO_ESCRIBIR_LIBROS, {"--tabla", tabla, libro}) != 0)
            banco::fallar("workbook", libro);
    }
    static Base& una() {
        static Base b;
        return b;
    }
    void quitarPrecios() {
        fb::Transaccion t(*cx);
        fb::Consulta q(*cx, t);
        q.setSql("delete from precios_articulos where articulo_id >= 900000");
        q.execSql();
        t.commit();
        // Read once so the deleted rows are collected now, not inside the timed run.
        q.setSql("select count(*) from precios_articulos");
        q.open();
    }
};

void BM_CambioPrecios(benchmark::State& estado) {
    Base& b = Base::una();
    const bool actualizando = estado.range(0) == 1;
    plataforma::UiPrueba ui;
    etiquetas::Ocupado ocupado;
    prueba::VentanaNula pie;
    fb::Transaccion t(*b.cx);
    importaciones::CargaPrecios carga(t, ui, ocupado, pie, QLocale::c());
    const auto correr = [&] {
        const QStringList lineas = carga.ejecutar(b.libro, b.carpeta, [](const QString&) {});
        if (lineas != QStringList{importaciones::CargaPrecios::kTerminado})
            banco::fallar("run", lineas.mid(0, 3).join('\n'));
    };
    for (auto _ : estado) {
        estado.PauseTiming();
        b.quitarPrecios();
        if (actualizando)
            correr();
        estado.ResumeTiming();
        correr();
    }
    estado.SetItemsProcessed(estado.iterations() * kFilas);
}

}  // namespace

BENCHMARK(BM_CambioPrecios)
    ->ArgName("actualizando")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    return banco::correr(argc, argv, [] { Base::una(); });
}
