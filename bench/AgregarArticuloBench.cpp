// How fast the working list takes rows: the add pattern as the list issues it (read the
// article, its text key and its bar-code key, insert the row and read back its id) with
// statements prepared once and re-executed, against the same pattern preparing every statement
// for each row, and a plain prepared insert as the ceiling. 10,000 articles, forced writes on
// as in the ERP's databases; embedded, or through the server with --servidor. Prints rows/s
// (wall clock) and the ratios.

#include <benchmark/benchmark.h>

#include <QDate>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include "apoyo/Destino.h"
#include "apoyo/Principal.h"
#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/Transaccion.h"
#include "support/BaseErp.h"

namespace {

constexpr int kArticulos = 10000;
constexpr int kFilas = 3000;  // rows added per run
constexpr int kEstacion = 77;

// One company database for the whole run; each benchmark empties the list first.
struct Base {
    QStringList parametros;
    std::unique_ptr<fb::Conexion> cx;

    Base() {
        erp::CarpetaErp carpeta(banco::Destino::actual().carpetaNueva());
        const QString ruta = carpeta.crearEmpresa(
            "BENCH",
            {erp::kEsquemaEmpresa, erp::kDatosEmpresa, erp::kPropioLista, erp::kArticulosMasivos});
        parametros = banco::Destino::actual().parametros(ruta);
        cx = std::make_unique<fb::Conexion>(parametros);
    }
    static Base& una() {
        static Base b;
        return b;
    }
    // Empties the list and sets forced writes; the change needs the connection closed.
    void preparar(bool escrituraForzada) {
        cx->cerrar();
        banco::escrituraForzada(parametros, escrituraForzada);
        fb::Transaccion t(*cx);
        fb::Consulta q(*cx, t);
        q.setSql("delete from zelvan_etiquetado_det");
        q.execSql();
        t.commit();
        // Read once so the deleted rows are collected now, not inside the timed loop.
        q.setSql("select count(*) from zelvan_etiquetado_det");
        q.open();
    }
};

// The four statements of one add, on statement objects the caller keeps or throws away.
struct Sentencias {
    fb::Consulta articulo, claveTexto, claveBarras, insercion;
    explicit Sentencias(fb::Conexion& cx, fb::Transaccion& t)
        : articulo(cx, t), claveTexto(cx, t), claveBarras(cx, t), insercion(cx, t) {}
};

// How the key statement joins the configured role. The list joins it as an expression
// ("+ 0"), which leaves the article's own index to find its two or three keys; joined by the
// plain column the engine may drive the join through the role's index and walk every key of
// that role.
enum class JoinRol { ComoExpresion, PorColumna };

void clave(fb::Consulta& q, const char* rol, int articulo, JoinRol join) {
    q.close();
    q.clear();
    q.add("SELECT FIRST 1 CL.clave_articulo ");
    q.add("FROM CLAVES_ARTICULOS CL ");
    q.add("INNER JOIN zelvan_etiquetado_conf C ");
    q.add(join == JoinRol::PorColumna ? "ON C.valor_int = CL.rol_clave_art_id "
                                      : "ON C.valor_int = CL.rol_clave_art_id + 0 ");
    q.add(QStringLiteral("AND C.configuracion = '%1' ").arg(rol));
    q.add("WHERE CL.ARTICULO_ID = :v_articulo_id");
    q.setParam("v_articulo_id", articulo);
    q.open();
}

// With `devolverId` the insert reads back the row's id in the same round trip, as the list's
// does.
void insertarFila(fb::Consulta& q, int articulo, const QString& claveTexto,
                  const QString& claveBarras, const QString& nombre, const QString& unidad,
                  bool devolverId) {
    q.close();
    q.clear();
    q.add("INSERT INTO ZELVAN_ETIQUETADO_DET (ZELVAN_ETIQ_DET_ID, ");
    q.add("ID_TRANSACCION, ARTICULO_ID, NUM_ETIQUTA, CLAVE_TEXTO, ");
    q.add("CLAVE_BARRAS, NOMBRE_ARTICULO, UNIDAD_VENTA, ");
    q.add("NOTA_MANUAL, SERIE_LOTE, CADUCIDAD, TIPO) ");
    q.add("VALUES (-1, :ID_TRANSACCION, :ARTICULO_ID, :NUM_ETIQUTA, ");
    q.add(":CLAVE_TEXTO, :CLAVE_BARRAS, :NOMBRE_ARTICULO, ");
    q.add(":UNIDAD_VENTA, :NOTA_MANUAL, :SERIE_LOTE, :CADUCIDAD, :TIPO)");
    if (devolverId)
        q.add("RETURNING ZELVAN_ETIQ_DET_ID");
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
    if (devolverId)
        benchmark::DoNotOptimize(q.fieldByName("ZELVAN_ETIQ_DET_ID").toInt());
}

void agregar(Sentencias& s, int articulo, JoinRol join = JoinRol::ComoExpresion) {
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
                 s.articulo.fieldByName("UNIDAD_VENTA").toString(), true);
}

// Runs `porFila(transaccion, articulo)` once per iteration on an empty list, in one
// transaction committed at the end, and counts rows.
template <typename F>
void medir(benchmark::State& estado, F&& porFila, bool escrituraForzada = true) {
    Base& b = Base::una();
    b.preparar(escrituraForzada);
    fb::Transaccion t(*b.cx);
    int i = 0;
    for (auto _ : estado) porFila(t, 900000 + i++ % kArticulos);
    t.commit();
    estado.SetItemsProcessed(estado.iterations());
}

void BM_AgregarPreparadoUnaVez(benchmark::State& estado, JoinRol join) {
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
void BM_AgregarConfirmandoCadaFila(benchmark::State& estado, bool escrituraForzada) {
    std::optional<Sentencias> s;
    medir(
        estado,
        [&](fb::Transaccion& t, int articulo) {
            if (!s)
                s.emplace(t.conexion(), t);
            t.commit();
            t.start();
            agregar(*s, articulo);
        },
        escrituraForzada);
}

// The ceiling: the same insert with the values already at hand, no reads.
void BM_InsercionSimple(benchmark::State& estado) {
    std::optional<fb::Consulta> q;
    medir(estado, [&](fb::Transaccion& t, int articulo) {
        if (!q)
            q.emplace(t.conexion(), t);
        insertarFila(*q, articulo, QStringLiteral("B%1").arg(articulo),
                     QStringLiteral("7501234567890"), QStringLiteral("Artículo de prueba"),
                     QStringLiteral("PZA"), false);
    });
}

BENCHMARK_CAPTURE(BM_AgregarPreparadoUnaVez, rol_como_expresion, JoinRol::ComoExpresion)
    ->Iterations(kFilas)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_AgregarPreparadoUnaVez, rol_por_columna, JoinRol::PorColumna)
    ->Iterations(kFilas)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_AgregarPreparadoCadaFila)
    ->Iterations(kFilas)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_AgregarConfirmandoCadaFila, escritura_forzada, true)
    ->Iterations(kFilas)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_AgregarConfirmandoCadaFila, sin_escritura_forzada, false)
    ->Iterations(kFilas)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(BM_InsercionSimple)->Iterations(kFilas)->Unit(benchmark::kMicrosecond)->UseRealTime();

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
        const double unaVez = v("BM_AgregarPreparadoUnaVez/rol_como_expresion");
        const double porColumna = v("BM_AgregarPreparadoUnaVez/rol_por_columna");
        const double cadaFila = v("BM_AgregarPreparadoCadaFila");
        const double confirmando = v("BM_AgregarConfirmandoCadaFila/escritura_forzada");
        const double sinForzar = v("BM_AgregarConfirmandoCadaFila/sin_escritura_forzada");
        const double techo = v("BM_InsercionSimple");
        std::printf(
            "\nrows/s (wall clock)  prepared once: %.0f  (role joined by its column: %.0f)  "
            "prepared per row: %.0f  committing each row: %.0f (forced writes off: %.0f)  "
            "single insert: %.0f\n",
            unaVez, porColumna, cadaFila, confirmando, sinForzar, techo);
        if (cadaFila > 0 && techo > 0)
            std::printf(
                "ratios  once/per-row: %.2f  once/single-insert: %.2f  "
                "(role joined by its column: %.2f and %.2f)\n",
                unaVez / cadaFila, unaVez / techo, porColumna / cadaFila, porColumna / techo);
    }

private:
    std::map<std::string, double> filasPorSegundo_;
};

}  // namespace

int main(int argc, char** argv) {
    Razones reporte;
    return banco::correr(
        argc, argv, [] { Base::una(); }, &reporte);
}
