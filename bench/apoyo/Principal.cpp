/*
 * Sets up memory, the display platform, the chosen database and a Qt application, then runs the
 * registered benchmarks; it also reports the process's peak resident memory.
 */
#include "Principal.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <cstdio>

#include "Destino.h"
#include "platform/Memoria.h"

namespace banco {

int correr(int argc, char** argv, void (*antes)(), benchmark::BenchmarkReporter* consola) {
    plataforma::ajustarMemoria();
    // The offscreen platform lets widgets and painters run without a display. It must be set
    // before QApplication is built, because the platform is chosen then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Destino::elegir(&argc, argv);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    std::printf("database: %s\n", Destino::actual().nombre().toUtf8().constData());
    if (antes)
        antes();
    benchmark::RunSpecifiedBenchmarks(consola);
    benchmark::Shutdown();
    return 0;
}

double megasPico() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // ru_maxrss is treated as kilobytes, so dividing by 1024 gives MB.
    return u.ru_maxrss / 1024.0;
}

}  // namespace banco
