// How fast the working list takes rows: the add pattern (read the article, its text key and its
// bar-code key, insert the row) with statements prepared once and re-executed, against the
// same pattern preparing every statement for each row, and a plain prepared insert as the
// ceiling. Embedded engine, 10,000 articles. Prints rows/s and the ratios.

#include <benchmark/benchmark.h>

#include <QDate>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/Transaccion.h"
#include "support/BaseErp.h"
#include "support/BaseTemporal.h"

namespace {

constexpr int kArticulos = 10000;
constexpr int kEstacion = 77;

// One company database for the whole run; each benchmark empties the list first.
struct Base {
    QTemporaryDir dir;
    QString ruta;
    std::unique_ptr<fb::Conexion> cx;

    Base() {
        erp::CarpetaErp carpeta(dir.path());
        ruta = carpeta.crearEmpresa("BENCH", {erp::kEsquemaEmpresa, erp::kDatosEmpresa,
                                              erp::kPropioLista, erp::kArticulosMasivos});
        cx = std::make_unique<fb::Conexion>(prueba::parametrosLocales(ruta));
    }
    static Base& una() {
        static Base b;
        return b;
    }
    void vaciarLista() {
        fb::Transaccion t(*cx);
        fb::Consulta q(*cx, t);
        q.setSql("delete from zelvan_etiquetado_det");
        q.execSql();
    }
};

// The four statements of one add, on statement objects the caller keeps or throws away.
struct Sentencias {
    fb::Consulta articulo, claveTexto, claveBarras, insercion;
    explicit Sentencias(fb::Conexion& cx, fb::Transaccion& t)
        : articulo(cx, t), claveTexto(cx, t), claveBarras(cx, t), insercion(cx, t) {}
};

// How the key statement joins the configured role. As the list issues it, the engine may drive
// the join through an index on the key's role and walk every key of that role; keeping the
// role column off the index leaves the article's own index to find its two or three keys.
enum class JoinRol { ComoLista, SinIndiceDeRol };

void clave(fb::Consulta& q, const char* rol, int articulo, JoinRol join) {
    q.close();
    q.clear();
    q.add("SELECT FIRST 1 CL.clave_articulo ");
    q.add("FROM CLAVES_ARTICULOS CL ");
    q.add("INNER JOIN zelvan_etiquetado_conf C ");
    q.add(join == JoinRol::ComoLista ? "ON C.valor_int = CL.rol_clave_art_id "
                                     : "ON C.valor_int = CL.rol_clave_art_id + 0 ");
    q.add(QStringLiteral("AND C.configuracion = '%1' ").arg(rol));
    q.add("WHERE CL.ARTICULO_ID = :v_articulo_id");
    q.setParam("v_articulo_id", articulo);
    q.open();
}

void insertarFila(fb::Consulta& q, int articulo, const QString& claveTexto,
                  const QString& claveBarras, const QString& nombre, const QString& unidad) {
    q.clear();
    q.add("INSERT INTO ZELVAN_ETIQUETADO_DET (ZELVAN_ETIQ_DET_ID, ");
    q.add("ID_TRANSACCION, ARTICULO_ID, NUM_ETIQUTA, CLAVE_TEXTO, ");
    q.add("CLAVE_BARRAS, NOMBRE_ARTICULO, UNIDAD_VENTA, ");
    q.add("NOTA_MANUAL, SERIE_LOTE, CADUCIDAD, TIPO) ");
    q.add("VALUES (-1, :ID_TRANSACCION, :ARTICULO_ID, :NUM_ETIQUTA, ");
    q.add(":CLAVE_TEXTO, :CLAVE_BARRAS, :NOMBRE_ARTICULO, ");
    q.add(":UNIDAD_VENTA, :NOTA_MANUAL, :SERIE_LOTE, :CADUCIDAD, :TIPO);");
    q.setParam("ID_TRANSACCION", kEstacion);
    q.setParam("ARTICULO_ID", articulo);
    q.setParam("NUM_ETIQUTA", 1);
    q.setParam("CLAVE_TEXTO", claveTexto);
    q.setParam("CLAVE_BARRAS", claveBarras);
    q.setParam("NOMBRE_ARTICULO", nombre);
    q.setParam("UNIDAD_VENTA", unidad);
    q.setParam("NOTA_MANUAL", QString(""));
    q.setParam("SERIE_LOTE", QString(""));
    q.setParam("CADUCIDAD", QDate::currentDate());
    q.setParam("TIPO", QString(""));
    q.execSql();
}

void agregar(Sentencias& s, int articulo, JoinRol join = JoinRol::ComoLista) {
    s.articulo.close();
    s.articulo.clear();
    s.articulo.add("SELECT NOMBRE, UNIDAD_VENTA FROM ARTICULOS ");
    s.articulo.add("WHERE ARTICULO_ID = :N_ARTICULO_ID");
    s.articulo.setParam("N_ARTICULO_ID", articulo);
    s.articulo.open();
    clave(s.claveTexto, "CLAVE_TEXTO", articulo, join);
    clave(s.claveBarras, "CLAVE_BARRAS", articulo, join);
    insertarFila(s.insercion, articulo, s.claveTexto.fieldByName("CLAVE_ARTICULO").toString(),
                 s.claveBarras.fieldByName("CLAVE_ARTICULO").toString(),
                 s.articulo.fieldByName("NOMBRE").toString(),
                 s.articulo.fieldByName("UNIDAD_VENTA").toString());
}

// Runs `porFila(transaccion, articulo)` once per iteration on an empty list, in one
// transaction committed at the end, and counts rows.
template <typename F>
void medir(benchmark::State& estado, F&& porFila) {
    Base& b = Base::una();
    b.vaciarLista();
    fb::Transaccion t(*b.cx);
    int i = 0;
    for (auto _ : estado) porFila(t, 900000 + i++ % kArticulos);
    t.commit();
    estado.SetItemsProcessed(estado.iterations());
}

void BM_AgregarPreparadoUnaVez(benchmark::State& estado) {
    const auto join = static_cast<JoinRol>(estado.range(0));
    std::optional<Sentencias> s;
    medir(estado, [&](fb::Transaccion& t, int articulo) {
        if (!s)
            s.emplace(t.conexion(), t);
        agregar(*s, articulo, join);
    });
}

void BM_AgregarPreparadoCadaFila(benchmark::State& estado) {
    medir(estado, [](fb::Transaccion& t, int articulo) {
        Sentencias s(t.conexion(), t);  // new statement objects: every text is prepared again
        agregar(s, articulo);
    });
}

// The list operation as the program runs it: each add first commits the previous row.
void BM_AgregarConfirmandoCadaFila(benchmark::State& estado) {
    std::optional<Sentencias> s;
    medir(estado, [&](fb::Transaccion& t, int articulo) {
        if (!s)
            s.emplace(t.conexion(), t);
        t.commit();
        t.start();
        agregar(*s, articulo);
    });
}

// The ceiling: the same insert with the values already at hand, no reads.
void BM_InsercionSimple(benchmark::State& estado) {
    std::optional<fb::Consulta> q;
    medir(estado, [&](fb::Transaccion& t, int articulo) {
        if (!q)
            q.emplace(t.conexion(), t);
        insertarFila(*q, articulo, QStringLiteral("B%1").arg(articulo),
                     QStringLiteral("7501234567890"), QStringLiteral("Artículo de prueba"),
                     QStringLiteral("PZA"));
    });
}

BENCHMARK(BM_AgregarPreparadoUnaVez)
    ->Arg(static_cast<int>(JoinRol::ComoLista))
    ->Arg(static_cast<int>(JoinRol::SinIndiceDeRol))
    ->Iterations(kArticulos)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AgregarPreparadoCadaFila)->Iterations(kArticulos)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AgregarConfirmandoCadaFila)->Iterations(kArticulos)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsercionSimple)->Iterations(kArticulos)->Unit(benchmark::kMicrosecond);

// Console output plus the ratios the goals are stated in.
class Razones : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& corridas) override {
        ConsoleReporter::ReportRuns(corridas);
        for (const Run& r : corridas) {
            const auto it = r.counters.find("items_per_second");
            if (it != r.counters.end())
                filasPorSegundo_[r.benchmark_name()] = it->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto v = [&](const char* n) {
            for (const auto& [nombre, valor] : filasPorSegundo_)
                if (nombre.rfind(n, 0) == 0)
                    return valor;
            return 0.0;
        };
        const double unaVez = v("BM_AgregarPreparadoUnaVez/0");
        const double sinIndice = v("BM_AgregarPreparadoUnaVez/1");
        const double cadaFila = v("BM_AgregarPreparadoCadaFila");
        const double confirmando = v("BM_AgregarConfirmandoCadaFila");
        const double techo = v("BM_InsercionSimple");
        std::printf(
            "\nrows/s  prepared once: %.0f  (role kept off the index: %.0f)  "
            "prepared per row: %.0f  committing each row: %.0f  single insert: %.0f\n",
            unaVez, sinIndice, cadaFila, confirmando, techo);
        if (cadaFila > 0 && techo > 0)
            std::printf(
                "ratios  once/per-row: %.2f  once/single-insert: %.2f  "
                "(role off the index: %.2f and %.2f)\n",
                unaVez / cadaFila, unaVez / techo, sinIndice / cadaFila, sinIndice / techo);
    }

private:
    std::map<std::string, double> filasPorSegundo_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Razones reporte;
    benchmark::RunSpecifiedBenchmarks(&reporte);
    benchmark::Shutdown();
    return 0;
}
