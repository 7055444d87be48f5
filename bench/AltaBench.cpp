// The article import at shop scale: a workbook of 10,000 new articles (keys, prices, a tax, a
// reorder level, every tenth a SAT key, twenty product lines of which half are new) imported
// into a fresh company database, embedded or through the server with --servidor, with forced
// writes on as the ERP's databases run. Counters: articles per second of wall-clock time from
// "Cargar Artículos" to the commit and the saved log, and the process's peak resident memory.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "apoyo/Destino.h"
#include "apoyo/Principal.h"
#include "fb/Conexion.h"
#include "imports/CorridaAlta.h"
#include "labels/Ocupado.h"
#include "labels/VentanaSalida.h"
#include "platform/UiPrueba.h"
#include "support/BaseErp.h"
#include "support/VentanaNula.h"

namespace {

constexpr int kArticulos = 10000;

// The workbook, written once per process by the helper program.
const QString& libroDeArticulos() {
    static QTemporaryDir dir;
    static const QString ruta = [] {
        QStringList filas;
        for (int i = 0; i < kArticulos; ++i) {
            QStringList f(34);
            f[0] = QStringLiteral("ALTA-%1").arg(i);
            f[1] = QStringLiteral("75%1").arg(i, 11, 10, QLatin1Char('0'));
            f[2] = QStringLiteral("Artículo importado número %1").arg(i);
            f[3] = "PZA";
            f[4] = "CAJA";
            f[5] = "12";
            f[7] = "S";
            f[10] = "N";
            // Twenty lines in four groups, none of them in the stand-in ERP: the first rows
            // create them, the others find them.
            f[11] = QStringLiteral("Línea %1").arg(i % 20);
            f[12] = QStringLiteral("Grupo %1").arg(i % 4);
            if (i % 10 == 0)
                f[13] = "31201500";
            f[17] = "S";
            f[18] = "16";
            f[19] = QString::number(100 + i % 500);
            f[20] = QString::number(80 + i % 400);
            f[26] = QStringLiteral("P-%1").arg(i % 40);
            f[27] = "10";
            f[28] = "5";
            f[29] = "2";
            filas << f.join('\t');
        }
        const QString texto = QDir(dir.path()).filePath("articulos.txt");
        QFile archivo(texto);
        if (!archivo.open(QIODevice::WriteOnly) || archivo.write(filas.join('\n').toUtf8()) < 0 ||
            !archivo.flush())
            banco::fallar("workbook text", texto);
        archivo.close();
        const QString xlsx = QDir(dir.path()).filePath("articulos.xlsx");
        if (QProcess::execute(ETIQUETADO_ESCRIBIR_LIBROS, {"--texto", texto, xlsx}) != 0)
            banco::fallar("escribir_libros", xlsx);
        return xlsx;
    }();
    return ruta;
}

void BM_AltaArticulos(benchmark::State& state) {
    plataforma::UiPrueba ui;
    prueba::VentanaNula ventana;
    etiquetas::Ocupado ocupado;
    QTemporaryDir bitacoras;
    importaciones::OpcionesAlta opciones;
    opciones.ruta = libroDeArticulos();
    for (auto _ : state) {
        state.PauseTiming();
        erp::CarpetaErp carpeta(banco::Destino::actual().carpetaNueva());
        const QStringList parametros =
            banco::Destino::actual().parametros(carpeta.crearEmpresa("ALTA"));
        banco::escrituraForzada(parametros, true);
        fb::Conexion cx(parametros);
        importaciones::CorridaAlta corrida(cx, ui, ventana, ocupado, bitacoras.path(),
                                           [](const QString&) {});
        state.ResumeTiming();
        corrida.ejecutar(opciones);
        state.PauseTiming();
        if (ui.cajas.isEmpty() || ui.cajas.last().texto != "TERMINADO")
            banco::fallar("run", ui.cajas.isEmpty() ? QString() : ui.cajas.last().texto);
        // Four new groups, twenty new lines, the end of the file and "TERMINADO": no row lost.
        if (corrida.bitacora().size() != 4 + 20 + 2)
            banco::fallar("log", corrida.bitacora().join('\n').left(2000));
        ui.cajas.clear();
        state.ResumeTiming();
    }
    state.counters["articulos/s"] = benchmark::Counter(
        double(kArticulos) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["MB_pico"] = banco::megasPico();
}

}  // namespace

BENCHMARK(BM_AltaArticulos)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

int main(int argc, char** argv) {
    return banco::correr(argc, argv, [] { libroDeArticulos(); });
}
