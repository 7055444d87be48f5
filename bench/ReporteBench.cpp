// The reference label template (Reportes/Etiqueta.rtm: two Code 39 symbols, a per-label
// script, a picture, four texts) run once per list row the way the program prints, through the
// output service's own preparation: the template loaded, its parameters set, its query
// executed (embedded, or through the server with --servidor), the script run, the page drawn.
// As in a list's run, the rows to come are announced first, so their data is read ahead.
// Each row is different (keys, names, lots, prices), so nothing is served from a cache.
//   Pdf       every label a page of one PDF file
//   Imagenes  every label drawn into a reused 203-dpi image (a thermal printer's raster)
//   Termica   every label drawn as a thermal printer's raster driver gets it: a 1-bit image of
//             its dots at 203 dpi
//   ...Memoria  the same with the rows given in memory: the engine alone, no query
//   Referencia...  the same label drawn by a minimal QPainter + Zint loop (EtiquetaReferencia),
//             from the rows in memory: the ceiling the figures above are read against
//   Hojas     1,000 list rows on Letter sheets of 3 x 10 into one PDF, each row's label as many
//             times as the run asks (1,000, 10,000, 100,000 labels)
// Counters: labels per second of wall-clock time, the process's peak resident memory, how
// much the resident memory grew during the run, and for PDF the file's size per label. The
// output runs draw the reference loop's labels in turns with their own (see Turnos): their
// labels per second are those of their own turns, and razon_bucle is their rate over the
// loop's. The sheets give their own peak (reset before the run), so the three runs compare.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "BaseEtiquetas.h"
#include "EtiquetaReferencia.h"
#include "apoyo/Destino.h"
#include "apoyo/Principal.h"
#include "fb/Decimal.h"
#include "platform/UiPrueba.h"
#include "report/Hojas.h"
#include "report/Reporte.h"
#include "report/Salida.h"
#include "session/ArchivoConfig.h"
#include "session/SalidaEtiquetas.h"

namespace {

constexpr int kEstacion = 77;
constexpr int kMaximo = 4000;
const QString kCarpeta = QStringLiteral(ETIQUETADO_REPORTES);
const QString kPlantilla = QStringLiteral("Etiqueta.rtm");
const QString kHoja = QStringLiteral("Hoja3x10Carta.rtm");
constexpr int kFilasHoja = 1000;

prueba::FilaEtiqueta fila(int i) {
    static const char* const kTipos[] = {"S", "L", ""};
    prueba::FilaEtiqueta f;
    f.transaccion = kEstacion;
    f.id = i;
    f.claveTexto = QStringLiteral("ART-%1").arg(i, 5, 10, QLatin1Char('0'));
    f.claveBarras = QStringLiteral("B%1").arg(i, 6, 10, QLatin1Char('0'));
    f.nombre = QStringLiteral("Artículo de prueba número %1 con un nombre de dos líneas").arg(i);
    f.precio = QStringLiteral("%1.%2").arg(i * 7 % 5000).arg(i % 100, 2, 10, QLatin1Char('0'));
    f.tipo = QLatin1String(kTipos[i % 3]);
    if (!f.tipo.isEmpty())
        f.serieLote = QStringLiteral("%1-%2").arg(f.tipo == "S" ? "SN" : "L").arg(i * 13);
    f.caducidad = QDate(2025, 1, 1).addDays(i % 365);
    return f;
}

// The engine's default forced writes; the runs only read.
struct Base {
    prueba::BaseEtiquetas base;
    Base()
        : base(banco::Destino::actual().parametros(
              QDir(banco::Destino::actual().carpetaNueva()).filePath("etiquetas.fdb"))) {
        QVector<prueba::FilaEtiqueta> filas;
        for (int i = 1; i <= kMaximo; ++i) filas.append(fila(i));
        base.agregar(filas);
    }
    static Base& una() {
        static Base b;
        return b;
    }
};

double megasResidentes() {
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> campos = f.readAll().split(' ');
    return campos.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The peak resident memory from here on: the sheets' runs compare their own peaks, not the
// process's (whose earlier runs drew other things). False where the kernel does not allow it.
bool reiniciarPico() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

double megasPicoDesdeReinicio() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith("VmHWM:"))
            return linea.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The labels' data in memory, in the columns the query returns.
struct Memoria {
    QStringList columnas{"NOMBRE_ARTICULO", "CLAVE_BARRAS", "CLAVE_TEXTO",      "SERIE_LOTE",
                         "CADUCIDAD",       "TIPO",         "PRECIO1_CON_DSCTO"};
    QVector<QVector<QVariant>> filas;
    Memoria() {
        for (int i = 1; i <= kMaximo; ++i) {
            const prueba::FilaEtiqueta f = fila(i);
            filas.append({f.nombre, f.claveBarras, f.claveTexto, f.serieLote, f.caducidad, f.tipo,
                          QVariant::fromValue(fb::Decimal::desdeTexto(f.precio))});
        }
    }
};

enum class Datos { Base, Memoria };

// Prepares row `i`'s label the way the data comes.
class Etiquetas {
public:
    explicit Etiquetas(Datos datos, QString plantilla = kPlantilla)
        : datos_(datos),
          plantilla_(std::move(plantilla)),
          salida_(Base::una().base.conexion(), Base::una().base.transaccion(), ui_, config_) {
        salida_.setCarpetaReportes(kCarpeta);
        reporte_.cargar(QDir(kCarpeta).filePath(plantilla_));
    }
    // The labels 1 to n are asked for next, in order, as a list's run asks for its rows.
    std::unique_ptr<reporte::Anticipacion> anticipar(int n) {
        if (datos_ != Datos::Base)
            return nullptr;
        QVector<sesion::SalidaEtiquetas::FilaSalida> filas;
        for (int i = 1; i <= n; ++i) filas.append({i, QString()});
        return salida_.anticipar(reporte_, filas, kEstacion);
    }
    reporte::Documento preparar(int i) {
        if (datos_ == Datos::Base)
            return salida_.preparar(reporte_, i, kEstacion, plantilla_, QString());
        static const Memoria m;
        reporte_.setFilas(m.columnas, {m.filas[i - 1]});
        return reporte_.preparar();
    }

private:
    Datos datos_;
    QString plantilla_;
    plataforma::UiPrueba ui_;       // preparing a label asks the desktop nothing
    sesion::ArchivoConfig config_;  // nor reads the settings: nothing is printed
    sesion::SalidaEtiquetas salida_;
    reporte::Reporte reporte_;
};

void contadores(benchmark::State& state, int etiquetas, double residentesAntes) {
    state.counters["etiquetas/s"] = benchmark::Counter(
        double(etiquetas) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["MB_pico"] = banco::megasPico();
    state.counters["MB_crecimiento"] = megasResidentes() - residentesAntes;
}

// The first labels of a process load fonts and fill caches the program keeps while it runs;
// they are drawn before the clock starts, so the rate is the one a running program sees.
constexpr int kCalentamiento = 50;

// --- The reference loop ----------------------------------------------------------------------

const QVector<banco::FilaReferencia>& filasReferencia() {
    static const QVector<banco::FilaReferencia> filas = [] {
        QVector<banco::FilaReferencia> r;
        for (int i = 1; i <= kMaximo; ++i) {
            const prueba::FilaEtiqueta f = fila(i);
            r.append({f.nombre, f.claveBarras, f.claveTexto, f.serieLote, f.tipo, f.caducidad,
                      f.precio.toDouble()});
        }
        return r;
    }();
    return filas;
}

// The reference label drawn into a 203-dpi image or into a PDF file of its own, label by label.
class Referencia {
public:
    enum Salida { Imagen, Pdf };
    Referencia(Salida salida, const QString& archivoPdf)
        : etiqueta_(QDir(kCarpeta).filePath(kPlantilla)),
          imagen_(reporte::imagenVacia({53.5, 28}, 203)) {
        if (salida == Pdf) {
            pdf_ = std::make_unique<QPdfWriter>(archivoPdf);
            pdf_->setResolution(1200);
            pdf_->setPageLayout(reporte::distribucionPagina({53.5, 28}));
            pintorPdf_ = std::make_unique<QPainter>(pdf_.get());
        }
    }
    void dibujar(int i) {
        const banco::FilaReferencia& f = filasReferencia()[(i - 1) % kMaximo];
        if (pdf_) {
            if (paginas_++ > 0)
                pdf_->newPage();
            etiqueta_.dibujar(*pintorPdf_, f);
            return;
        }
        imagen_.fill(Qt::white);
        QPainter p(&imagen_);
        etiqueta_.dibujar(p, f);
    }
    void terminar() {
        if (pintorPdf_)
            pintorPdf_->end();
        benchmark::DoNotOptimize(imagen_.constBits());
    }

private:
    banco::EtiquetaReferencia etiqueta_;
    QImage imagen_;
    std::unique_ptr<QPdfWriter> pdf_;
    std::unique_ptr<QPainter> pintorPdf_;
    int paginas_ = 0;
};

// Runs the program's labels and the reference loop's in turns of kTramo labels and times each
// side apart, so a busy machine slows both alike: their ratio holds where the rates swing.
// The labels per second are those of the program's own turns.
class Turnos {
public:
    static constexpr int kTramo = 50;

    template <class Programa, class Bucle>
    void correr(int n, Programa&& programa, Bucle&& bucle) {
        for (int desde = 1; desde <= n; desde += kTramo) {
            const int hasta = std::min(n, desde + kTramo - 1);
            medir(programa_, [&] {
                for (int i = desde; i <= hasta; ++i) programa(i);
            });
            medir(bucle_, [&] {
                for (int i = desde; i <= hasta; ++i) bucle(i);
            });
        }
        etiquetas_ += n;
    }
    template <class F>
    void programa(F&& f) {
        medir(programa_, f);
    }
    template <class F>
    void bucle(F&& f) {
        medir(bucle_, f);
    }
    void contadores(benchmark::State& state) const {
        state.counters["etiquetas/s"] = etiquetas_ / programa_;
        state.counters["bucle/s"] = etiquetas_ / bucle_;
        state.counters["razon_bucle"] = bucle_ / programa_;
    }

private:
    template <class F>
    static void medir(double& segundos, F&& f) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        segundos += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    double programa_ = 0;
    double bucle_ = 0;
    double etiquetas_ = 0;
};

void Pdf(benchmark::State& state, Datos datos) {
    const int n = int(state.range(0));
    Etiquetas etiquetas(datos);
    QTemporaryDir dir;
    {
        reporte::EscritorPdf pdf(dir.filePath(QStringLiteral("calentamiento.pdf")));
        for (int i = 1; i <= kCalentamiento; ++i) pdf.agregar(etiquetas.preparar(i));
        pdf.terminar();
    }
    const double antes = megasResidentes();
    Turnos turnos;
    for (auto _ : state) {
        const auto anticipo = etiquetas.anticipar(n);
        reporte::EscritorPdf pdf(dir.filePath(QStringLiteral("etiquetas.pdf")));
        Referencia referencia(Referencia::Pdf, dir.filePath(QStringLiteral("referencia.pdf")));
        turnos.correr(
            n, [&](int i) { pdf.agregar(etiquetas.preparar(i)); },
            [&](int i) { referencia.dibujar(i); });
        turnos.programa([&] { pdf.terminar(); });
        turnos.bucle([&] { referencia.terminar(); });
        if (pdf.paginas() != n)
            state.SkipWithError("missing pages");
    }
    contadores(state, n, antes);
    turnos.contadores(state);
    state.counters["KB_por_etiqueta"] =
        double(QFileInfo(dir.filePath(QStringLiteral("etiquetas.pdf"))).size()) / 1024.0 / n;
}

// Each label drawn as `dibujar` draws it, in turns with the reference loop's 203-dpi images.
template <class Dibujo>
void Raster(benchmark::State& state, Datos datos, Dibujo&& dibujar) {
    const int n = int(state.range(0));
    Etiquetas etiquetas(datos);
    for (int i = 1; i <= kCalentamiento; ++i) dibujar(etiquetas.preparar(i));
    const double antes = megasResidentes();
    Turnos turnos;
    for (auto _ : state) {
        const auto anticipo = etiquetas.anticipar(n);
        Referencia referencia(Referencia::Imagen, {});
        turnos.correr(
            n, [&](int i) { dibujar(etiquetas.preparar(i)); },
            [&](int i) { referencia.dibujar(i); });
        referencia.terminar();
    }
    contadores(state, n, antes);
    turnos.contadores(state);
}

void Imagenes(benchmark::State& state, Datos datos) {
    QImage imagen = reporte::imagenVacia({53.5, 28}, 203);
    Raster(state, datos, [&imagen](const reporte::Documento& d) {
        reporte::dibujarEnImagen(imagen, d, 0);
        benchmark::DoNotOptimize(imagen.constBits());
    });
}

// The page as a raster-driver printer gets it (reporte::paginaImpresa).
void Termica(benchmark::State& state, Datos datos) {
    reporte::OpcionesDibujo o;
    o.resolucion = 203;
    o.mapaDeBits = true;
    Raster(state, datos, [&o](const reporte::Documento& d) {
        const QImage puntos = reporte::paginaImpresa(d, 0, o);
        benchmark::DoNotOptimize(puntos.constBits());
    });
}

// Sheets of the Letter 3 x 10 template into one PDF: the list's rows prepared in order, each
// row's label `copias` times, every sheet drawn as it fills.
void Hojas(benchmark::State& state) {
    const int etiquetasTotal = int(state.range(0));
    const int copias = etiquetasTotal / kFilasHoja;
    Etiquetas etiquetas(Datos::Base, kHoja);
    QTemporaryDir dir;
    for (int i = 1; i <= kCalentamiento; ++i) etiquetas.preparar(i);
    if (!reiniciarPico())
        state.SkipWithError("the kernel does not let the peak memory be reset (clear_refs)");
    const double antes = megasResidentes();
    for (auto _ : state) {
        const auto anticipo = etiquetas.anticipar(kFilasHoja);
        reporte::EscritorPdf pdf(dir.filePath(QStringLiteral("hojas.pdf")));
        reporte::ArmadoHojas armado(
            0, [&pdf](const reporte::Documento& hoja, int) { return pdf.agregar(hoja); });
        for (int i = 1; i <= kFilasHoja; ++i) armado.agregar(etiquetas.preparar(i), copias);
        armado.terminar();
        pdf.terminar();
        if (pdf.paginas() != (etiquetasTotal + 29) / 30)
            state.SkipWithError("missing sheets");
    }
    contadores(state, etiquetasTotal, antes);
    state.counters["MB_pico"] = megasPicoDesdeReinicio();
}

// The reference loop alone.
void Referencia_(benchmark::State& state, Referencia::Salida salida) {
    const int n = int(state.range(0));
    QTemporaryDir dir;
    {
        Referencia calentamiento(salida, dir.filePath(QStringLiteral("calentamiento.pdf")));
        for (int i = 1; i <= kCalentamiento; ++i) calentamiento.dibujar(i);
        calentamiento.terminar();
    }
    const double antes = megasResidentes();
    for (auto _ : state) {
        Referencia referencia(salida, dir.filePath(QStringLiteral("referencia.pdf")));
        for (int i = 1; i <= n; ++i) referencia.dibujar(i);
        referencia.terminar();
    }
    contadores(state, n, antes);
}

void ReferenciaImagenes(benchmark::State& s) {
    Referencia_(s, Referencia::Imagen);
}
void ReferenciaPdf(benchmark::State& s) {
    Referencia_(s, Referencia::Pdf);
}

void Pdf_(benchmark::State& s) {
    Pdf(s, Datos::Base);
}
void Imagenes_(benchmark::State& s) {
    Imagenes(s, Datos::Base);
}
void PdfMemoria(benchmark::State& s) {
    Pdf(s, Datos::Memoria);
}
void ImagenesMemoria(benchmark::State& s) {
    Imagenes(s, Datos::Memoria);
}
void Termica_(benchmark::State& s) {
    Termica(s, Datos::Base);
}
void TermicaMemoria(benchmark::State& s) {
    Termica(s, Datos::Memoria);
}

}  // namespace

BENCHMARK(Pdf_)
    ->Name("Pdf")
    ->Arg(1000)
    ->Arg(kMaximo)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(Imagenes_)
    ->Name("Imagenes203dpi")
    ->Arg(1000)
    ->Arg(kMaximo)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(PdfMemoria)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(ImagenesMemoria)
    ->Name("Imagenes203dpiMemoria")
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

BENCHMARK(Termica_)
    ->Name("Termica203dpi")
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(TermicaMemoria)
    ->Name("Termica203dpiMemoria")
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(ReferenciaPdf)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(ReferenciaImagenes)
    ->Name("ReferenciaImagenes203dpi")
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();
BENCHMARK(Hojas)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

int main(int argc, char** argv) {
    return banco::correr(argc, argv, [] {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
        fb::registrarDecimal();
        Base::una();  // the rows go in before anything is timed
    });
}
