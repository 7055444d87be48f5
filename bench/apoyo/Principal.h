#pragma once

namespace benchmark {
class BenchmarkReporter;
}

namespace banco {

// The main of every benchmark program: the allocator tuned as the program tunes it, the
// database reached as "--servidor" asks (see Destino), an application object for the widgets
// and the painters, then the registered benchmarks. `antes` runs once the application exists,
// before anything is timed. Rates are per second of wall-clock time: each benchmark says
// UseRealTime().
int correr(int argc, char** argv, void (*antes)() = nullptr,
           benchmark::BenchmarkReporter* consola = nullptr);

// The process's peak resident memory so far, in MB.
double megasPico();

}  // namespace banco
