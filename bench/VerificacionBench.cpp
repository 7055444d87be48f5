// The scan check of a print run: one label of the reference template (two Code 39 symbols)
// drawn at a printer's resolution and every bar code on it decoded with ZXing-C++. The labels
// are prepared before the clock starts, each with its own keys, so each check decodes anew.
//   Verificar/203  a thermal label printer
//   Verificar/300  an office or 300-dpi thermal printer
// Time per label, wall clock (target: under 20 ms).

#include <benchmark/benchmark.h>

#include <QDate>
#include <QLocale>
#include <vector>

#include "apoyo/Principal.h"
#include "fb/Decimal.h"
#include "report/Reporte.h"
#include "report/VerificacionCodigos.h"

namespace {

const QString kCarpeta = QStringLiteral(ETIQUETADO_REPORTES);
constexpr int kEtiquetas = 64;

const std::vector<reporte::Documento>& etiquetas() {
    static const std::vector<reporte::Documento> docs = [] {
        std::vector<reporte::Documento> r;
        reporte::Reporte rep;
        rep.cargar(kCarpeta + QStringLiteral("/Etiqueta.rtm"));
        for (int i = 0; i < kEtiquetas; ++i) {
            rep.setFilas({"NOMBRE_ARTICULO", "CLAVE_BARRAS", "CLAVE_TEXTO", "SERIE_LOTE",
                          "CADUCIDAD", "TIPO", "PRECIO1_CON_DSCTO"},
                         {{QStringLiteral("Artículo %1").arg(i),
                           QStringLiteral("B%1").arg(i * 7919, 6, 10, QLatin1Char('0')),
                           QStringLiteral("ART-%1").arg(i), QStringLiteral("L-%1").arg(i * 13),
                           QDate(2025, 1, 1).addDays(i), QStringLiteral("L"),
                           QVariant::fromValue(fb::Decimal{(i + 1) * 1000000LL, 6})}});
            r.push_back(rep.preparar());
        }
        return r;
    }();
    return docs;
}

void Verificar(benchmark::State& state) {
    const double dpi = double(state.range(0));
    const auto& docs = etiquetas();
    size_t i = 0;
    int malas = 0;
    for (auto _ : state) {
        const auto lecturas = reporte::verificarCodigos(docs[i++ % docs.size()], 0, dpi);
        for (const auto& l : lecturas) malas += l.correcto ? 0 : 1;
        benchmark::DoNotOptimize(lecturas.data());
    }
    if (malas > 0)
        state.SkipWithError("a bar code of the reference label did not read");
    state.counters["etiquetas/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(Verificar)->Arg(203)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    return banco::correr(argc, argv, [] {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
        fb::registrarDecimal();
        etiquetas();  // prepared before anything is timed
    });
}
