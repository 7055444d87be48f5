// Reads a 10,000 x 34 workbook cell by cell the way the imports do: open, count the rows, then
// every cell by its address. The .xlsx is written by escribir_libros; the .xls is converted
// from it by LibreOffice (soffice) when one is installed, else that benchmark is skipped.
#include "CasosLibro.h"
#include "libro/LibroExcel.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// A function-local static, so both benchmarks share one folder and generate each workbook only
// once per process.
QTemporaryDir& carpeta() {
    static QTemporaryDir dir;
    return dir;
}

QString libroGrande() {
    const QString ruta = carpeta().filePath("grande.xlsx");
    // An existing file is reused; a failed generator gives an empty path, which leerCeldaPorCelda
    // turns into a skip.
    if (!QFile::exists(ruta) &&
        QProcess::execute(ETIQUETADO_ESCRIBIR_LIBROS, {"--grande", ruta}) != 0)
        return {};
    return ruta;
}

QString libroGrandeXls() {
    const QString ruta = carpeta().filePath("grande.xls");
    if (!QFile::exists(ruta)) {
        const QString xlsx = libroGrande();
        // The exit status is ignored: success is judged by whether grande.xls exists afterwards.
        // The profile folder inside the temporary directory keeps soffice from using the user's
        // profile.
        QProcess::execute(
            "soffice", {"-env:UserInstallation=file://" + carpeta().filePath("perfil"),
                        "--headless", "--convert-to", "xls", "--outdir", carpeta().path(), xlsx});
    }
    return QFile::exists(ruta) ? ruta : QString();
}

double picoMegabytes() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives megabytes. It is the process's
    // peak, so it includes earlier benchmarks.
    return static_cast<double>(uso.ru_maxrss) / 1024.0;
}

void leerCeldaPorCelda(benchmark::State& state, const QString& ruta) {
    if (ruta.isEmpty()) {
        state.SkipWithError("no se pudo preparar el libro (¿falta soffice?)");
        return;
    }
    QStringList columnas;
    for (int c = 0; c < kColumnasGrande; ++c)
        columnas << (c < 26 ? QString(QChar('A' + c)) : QString("A") + QChar('A' + c - 26));
    int64_t celdas = 0;
    for (auto _ : state) {
        libro::LibroExcel libro(QLocale(QLocale::Spanish, QLocale::Spain));
        libro.abrir(ruta);
        // Each iteration opens the workbook fresh, so opening and counting rows are part of the
        // measured time.
        const int filas = libro.filas();
        for (int f = 1; f <= filas; ++f)
            for (const QString& columna : columnas)
                benchmark::DoNotOptimize(libro.texto(columna + QString::number(f)));
        libro.cerrar();
        // Cells accumulate over all iterations, and kIsRate divides them by the elapsed time.
        celdas += int64_t{filas} * kColumnasGrande;
    }
    state.counters["celdas/s"] =
        benchmark::Counter(static_cast<double>(celdas), benchmark::Counter::kIsRate);
    state.counters["pico_MB"] = picoMegabytes();
}

void BM_Xlsx(benchmark::State& state) {
    leerCeldaPorCelda(state, libroGrande());
}
void BM_Xls(benchmark::State& state) {
    leerCeldaPorCelda(state, libroGrandeXls());
}

}  // namespace

BENCHMARK(BM_Xlsx)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Xls)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_MAIN();
