// A shop's company database: 50,000 articles and a list table shared by 20 workstations, one of
// them the workstation measured, with a list of 1,000 rows. Each figure runs with the other 19
// workstations' 49,000 rows in the table (otras:49000) and without them (otras:0): what a
// workstation does to its own list must cost the same however much the others keep.
//
// The figures are the list's own commands as the program runs them: a refresh, one add, a grid
// edit saved, the collector's delete of 200 printed rows, the route load of 300 customers (half
// of them new, half found listed), and the reads of a print run (64 labels read ahead and laid out,
// not drawn). Through a server (--servidor) the round trips of four user actions are counted too,
// by a relay of the tests' own put between this process and the server.

#include <benchmark/benchmark.h>

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <memory>

#include "apoyo/Destino.h"
#include "apoyo/ListaDelEquipo.h"
#include "apoyo/Principal.h"
#include "apoyo/VentanaNula.h"
#include "database/EsquemaPropio.h"
#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/ScriptSql.h"
#include "fb/Transaccion.h"
#include "labels/ListaEtiquetas.h"
#include "labels/ModeloListado.h"
#include "labels/Ocupado.h"
#include "labels/SentenciasLista.h"
#include "platform/UiPrueba.h"
#include "session/ArchivoConfig.h"
#include "session/SalidaEtiquetas.h"
#include "support/BaseErp.h"
#include "support/RelevoRetardo.h"

namespace {

constexpr int kEquipo = 77;
constexpr int kFilasEquipo = 1000;
constexpr int kOtras = 49000;  // 19 other workstations
constexpr int kBorradas = 200;
constexpr int kClientes = 300;
constexpr int kPrimerCliente = 800000;  // the shop's customers: 800000 to 800149
constexpr int kLecturas = 64;
const QString kPlantilla = QStringLiteral("Etiqueta.rtm");

// The other workstations' rows: articles, route customers and custom labels, as shops list them.
const char* kOtrasListas = R"(
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 0;
BEGIN
  WHILE (I < 49000) DO BEGIN
    INSERT INTO ZELVAN_ETIQUETADO_DET (ZELVAN_ETIQ_DET_ID, ID_TRANSACCION, ARTICULO_ID,
      NUM_ETIQUTA, CLAVE_TEXTO, CLAVE_BARRAS, NOMBRE_ARTICULO, UNIDAD_VENTA, NOTA_MANUAL,
      SERIE_LOTE, CADUCIDAD, TIPO)
    VALUES (-1, 1 + MOD(:I, 19),
      IIF(MOD(:I, 10) = 0, 700000 + MOD(:I, 300), 900000 + MOD(:I * 7, 50000)), 1,
      'B' || :I, '750' || LPAD(:I, 10, '0'), 'Otra lista ' || :I,
      IIF(MOD(:I, 10) = 0, 'RUTA', 'PZA'), '', '', CURRENT_DATE, '');
    I = I + 1;
  END
END^
SET TERM ; ^
)";

// Customers of a route, each with its number and one card.
const char* kClientesRuta = R"(
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 0;
BEGIN
  WHILE (I < 150) DO BEGIN
    INSERT INTO CLIENTES (CLIENTE_ID, NOMBRE, ESTATUS) VALUES (800000 + :I, 'Cliente ' || :I, 'A');
    INSERT INTO CLAVES_CLIENTES (CLAVE_CLIENTE_ID, CLIENTE_ID, CLAVE_CLIENTE, ROL_CLAVE_CLI_ID)
      VALUES (800000 + 2 * :I, 800000 + :I, 'C-' || :I, 3);
    INSERT INTO CLAVES_CLIENTES (CLAVE_CLIENTE_ID, CLIENTE_ID, CLAVE_CLIENTE, ROL_CLAVE_CLI_ID)
      VALUES (800001 + 2 * :I, 800000 + :I, 'CB' || :I, 2);
    I = I + 1;
  END
END^
SET TERM ; ^
)";

// Index statistics as a working database has them: the upgrade builds the list's indexes over
// the rows already there.
const char* kEstadisticas = R"(
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE INDICE VARCHAR(63);
BEGIN
  FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES WHERE RDB$SYSTEM_FLAG = 0 INTO :INDICE DO
    EXECUTE STATEMENT 'SET STATISTICS INDEX "' || INDICE || '"';
END^
SET TERM ; ^
)";

using banco::VentanaNula;

class Base {
public:
    static Base& una() {
        static Base b;
        return b;
    }
    QStringList parametros;

    // The table with the workstation's 1,000 rows and `otras` rows of the others, collected
    // and with fresh statistics, so no figure pays for the one before.
    void preparar(int otras) {
        ejecutar(banco::kListaDelEquipo);
        if (otras != otras_) {
            ejecutar(otras ? kOtrasListas
                           : "DELETE FROM ZELVAN_ETIQUETADO_DET "
                             "WHERE ID_TRANSACCION <> 77;");
            otras_ = otras;
        }
        ejecutar("SELECT COUNT(*) FROM ZELVAN_ETIQUETADO_DET;");
        ejecutar(kEstadisticas);
    }

    void ejecutar(const QString& script) {
        fb::Conexion cx(parametros);
        fb::Transaccion t(cx);
        const auto r = fb::ScriptSql::ejecutar(script, t, true);
        if (!r.exito())
            banco::fallar("script", r.resumen());
    }

private:
    // The program's own schema as its installation leaves it, the list table's indexes included.
    Base() {
        erp::CarpetaErp carpeta(banco::Destino::actual().carpetaNueva());
        const QString ruta =
            carpeta.crearEmpresa("BENCH", {erp::kEsquemaEmpresa, erp::kDatosEmpresa});
        parametros = banco::Destino::actual().parametros(ruta);
        banco::escrituraForzada(parametros, true);
        {
            fb::Conexion cx(parametros);
            fb::Transaccion t(cx);
            const QString texto = bd::EsquemaPropio().validarMetadatos(t, "SYSDBA");
            if (texto != bd::EsquemaPropio::kInstalado)
                banco::fallar("installation", texto);
        }
        // kArticulosMasivos's ten thousand articles made fifty thousand, keyed the same way.
        QFile masivos(erp::kArticulosMasivos);
        if (!masivos.open(QIODevice::ReadOnly))
            banco::fallar("script", erp::kArticulosMasivos);
        QString script = QString::fromUtf8(masivos.readAll());
        const QString bucle = QStringLiteral("WHILE (I < 10000)");
        if (script.count(bucle) != 1)
            banco::fallar("script", erp::kArticulosMasivos + " has no loop of 10,000");
        ejecutar(script.replace(bucle, QStringLiteral("WHILE (I < 50000)")));
        ejecutar(kClientesRuta);
    }
    int otras_ = 0;
};

// The list object and the module's output on one connection, as the main window holds them.
struct Equipo {
    VentanaNula ventana;
    plataforma::UiPrueba ui;
    sesion::ArchivoConfig config;
    etiquetas::Ocupado ocupado;
    fb::Conexion cx;
    fb::Transaccion fdTransReporte{cx};
    etiquetas::ListaEtiquetas lista;
    sesion::SalidaEtiquetas salida;
    fb::Consulta cargaClientes;

    explicit Equipo(const QStringList& parametros)
        : cx(parametros),
          lista(cx, ventana, ui, ocupado, kEquipo),
          salida(cx, fdTransReporte, ui, config),
          cargaClientes(cx, lista.fdTrans) {
        salida.setCarpetaReportes(ETIQUETADO_REPORTES);
        cargaClientes.setSql(etiquetas::textoCargaClientes());
        lista.fdTrans.start();
        lista.fdTransCat.start();
        lista.ActualizarListado();
    }

    // A single add, as the key lookup's Enter makes it.
    void agregar(int articulo) {
        if (lista.AgregarArticulo(articulo, 1, "", "", "", QDate::currentDate()) == 0)
            banco::fallar("add", QString::number(articulo));
    }
    // A grid edit of row `fila` saved, as every output command first does.
    void editar(int fila, int etiquetas) {
        etiquetas::ModeloListado& m = lista.modelo();
        if (!m.setData(m.index(fila, etiquetas::ModeloListado::NumEtiquta), etiquetas))
            banco::fallar("edit", QString::number(fila));
        lista.GuardarCambios();
    }
    // The collector's end of cycle: its printed rows deleted, then committed (in the program by
    // the refresh that follows, measured on its own).
    void borrar(const QVector<int>& ids) {
        lista.BorrarFilas(ids);
        lista.fdTrans.commit();
        lista.fdTrans.start();
    }
    // The route load of kClientes customers as the tab runs it, a chunk per execution, then
    // committed: the customers from `nuevos` on are inserted, those from `listados` on found in
    // the list already. Returns how many were found.
    int cargarClientes(int nuevos, int listados) {
        QVector<int> clientes;
        for (int i = 0; i < kClientes / 2; ++i) clientes << nuevos + i << listados + i;
        int hallados = 0;
        cargaClientes.setParam("ID_TRANSACCION", kEquipo);
        cargaClientes.setParam("n_unida", 1);
        etiquetas::LotesId::ejecutar(cargaClientes, "N_CLIENTE_ID", clientes,
                                     [&] { hallados += cargaClientes.recordCount(); });
        lista.fdTrans.commit();
        lista.fdTrans.start();
        return hallados;
    }
    // The label data of rows [desde, desde + n) of the list, read ahead and laid out as a run
    // of the module's report object, which the program keeps from run to run.
    void leerEtiquetas(int desde, int n) {
        QVector<sesion::SalidaEtiquetas::FilaSalida> filas;
        const etiquetas::ModeloListado& m = lista.modelo();
        for (int i = desde; i < desde + n; ++i) filas.append({m.idFila(i), QString()});
        salida.reiniciarTransaccion();
        const auto anticipo = salida.anticipar(salida.reporte(), filas, kEquipo);
        for (const auto& f : filas) {
            const reporte::Documento d =
                salida.preparar(f.EtiquetaDetID, kEquipo, kPlantilla, f.Nota);
            benchmark::DoNotOptimize(d);
        }
    }
    // Rows of the list to delete: `n` new ones, committed.
    QVector<int> filasNuevas(int n) {
        fb::Consulta q(cx, lista.fdTrans);
        q.setSql(
            "EXECUTE BLOCK (N INTEGER = :N) RETURNS (ID INTEGER) AS "
            "DECLARE I INTEGER = 0; BEGIN WHILE (I < N) DO BEGIN "
            "INSERT INTO ZELVAN_ETIQUETADO_DET (ZELVAN_ETIQ_DET_ID, ID_TRANSACCION, ARTICULO_ID, "
            "NUM_ETIQUTA, NOMBRE_ARTICULO, UNIDAD_VENTA, NOTA_MANUAL) "
            "VALUES (-1, 77, 901000 + :I, 1, 'Impresa', 'PZA', '') "
            "RETURNING ZELVAN_ETIQ_DET_ID INTO :ID; SUSPEND; I = I + 1; END END");
        q.setParam("N", n);
        q.open();
        QVector<int> ids;
        for (q.first(); !q.eof(); q.next()) ids.append(q.fieldByName("ID").toInt());
        lista.fdTrans.commit();
        lista.fdTrans.start();
        return ids;
    }
};

int otras(const benchmark::State& estado) {
    return static_cast<int>(estado.range(0));
}

void BM_Refresco(benchmark::State& estado) {
    Base::una().preparar(otras(estado));
    Equipo e(Base::una().parametros);
    for (auto _ : estado) e.lista.ActualizarListado();
    if (e.lista.modelo().rowCount() != kFilasEquipo)
        banco::fallar("refresh", QString::number(e.lista.modelo().rowCount()));
}

void BM_AgregarUna(benchmark::State& estado) {
    Base::una().preparar(otras(estado));
    Equipo e(Base::una().parametros);
    int i = 0;
    for (auto _ : estado) e.agregar(901000 + i++);
}

void BM_EdicionGrid(benchmark::State& estado) {
    Base::una().preparar(otras(estado));
    Equipo e(Base::una().parametros);
    int i = 0;
    for (auto _ : estado) {
        e.editar(i % kFilasEquipo, 2 + i % 7);
        ++i;
    }
}

void BM_BorrarPorId(benchmark::State& estado) {
    Base::una().preparar(otras(estado));
    Equipo e(Base::una().parametros);
    for (auto _ : estado) {
        estado.PauseTiming();
        const QVector<int> ids = e.filasNuevas(kBorradas);
        estado.ResumeTiming();
        e.borrar(ids);
    }
}

void BM_RutaDuplicados(benchmark::State& estado) {
    Base::una().preparar(otras(estado));
    Equipo e(Base::una().parametros);
    e.lista.fdTrans.commit();
    e.lista.fdTrans.start();
    // Half of the customers are new, half in the list already (rows of articles of the same
    // ids); the rows the load adds go before the next run. The tab prepares its statement once
    // a session: a first run, not timed, does.
    const auto cargar = [&] {
        if (e.cargarClientes(kPrimerCliente, 900000) != kClientes / 2)
            banco::fallar("route", "duplicates not found");
    };
    const auto quitarRuta = [] {
        Base::una().ejecutar(
            "DELETE FROM ZELVAN_ETIQUETADO_DET WHERE ID_TRANSACCION = 77 AND UNIDAD_VENTA = "
            "'RUTA';");
    };
    cargar();
    quitarRuta();
    for (auto _ : estado) {
        cargar();
        estado.PauseTiming();
        quitarRuta();
        estado.ResumeTiming();
    }
}

void BM_LecturasImpresion(benchmark::State& estado) {
    Base::una().preparar(otras(estado));
    Equipo e(Base::una().parametros);
    // A session's first run loads the template and prepares its statements; a run not timed
    // does, as any earlier print of the session has.
    e.leerEtiquetas(kFilasEquipo - kLecturas, kLecturas);
    int desde = 0;
    for (auto _ : estado) {
        e.leerEtiquetas(desde, kLecturas);
        desde = (desde + kLecturas) % (kFilasEquipo - kLecturas);
    }
}

// The user actions whose round trips are counted, steady: the statements they use are prepared
// by a first run that is not counted.
enum Accion { AgregarPorClave, Refresco, ImprimirUna, CicloColectora };

void BM_IdasYVueltas(benchmark::State& estado) {
    Base::una().preparar(kOtras);
    const QStringList parametros = Base::una().parametros;
    QString servidor;
    for (const QString& p : parametros)
        if (p.startsWith("Server="))
            servidor = p.mid(7);
    const int puerto = servidor.section('/', 1).toInt();
    prueba::RelevoRetardo relevo(puerto ? puerto : 3050, 0);
    QStringList porRelevo = parametros;
    porRelevo.replaceInStrings(QRegularExpression("^Server=.*$"),
                               QStringLiteral("Server=127.0.0.1/%1").arg(relevo.puerto()));
    Equipo e(porRelevo);
    const auto accion = static_cast<Accion>(estado.range(0));
    int articulo = 901000;
    const auto una = [&] {
        switch (accion) {
            case AgregarPorClave:
                // What the key's Enter runs once the key is found: the add and the refresh.
                e.agregar(articulo++);
                e.lista.ActualizarListado();
                break;
            case Refresco:
                e.lista.ActualizarListado();
                break;
            case ImprimirUna: {
                // "Imprimir" on the list: the grid's edits saved (with its refresh), then the
                // one row's label read and laid out.
                e.lista.GuardarCambios();
                const reporte::Documento d =
                    e.salida.preparar(e.lista.modelo().idFila(0), kEquipo, kPlantilla, QString());
                benchmark::DoNotOptimize(d);
                break;
            }
            case CicloColectora: {
                // A look that finds one row: the refresh, its label, its delete, the refresh.
                const QVector<int> ids = e.filasNuevas(1);
                relevo.reiniciarCuenta();
                e.lista.ActualizarListado();
                const reporte::Documento d =
                    e.salida.preparar(ids[0], kEquipo, kPlantilla, QString());
                benchmark::DoNotOptimize(d);
                e.lista.BorrarFilas(ids);
                e.lista.ActualizarListado();
                break;
            }
        }
    };
    una();
    std::uint64_t total = 0;
    for (auto _ : estado) {
        relevo.reiniciarCuenta();
        una();
        total += relevo.idasYVueltas();
    }
    estado.counters["idas_y_vueltas"] =
        static_cast<double>(total) / static_cast<double>(estado.iterations());
}

void registrar() {
    for (auto* b :
         {benchmark::RegisterBenchmark("BM_Refresco", BM_Refresco)->Iterations(20),
          benchmark::RegisterBenchmark("BM_AgregarUna", BM_AgregarUna)->Iterations(50),
          benchmark::RegisterBenchmark("BM_EdicionGrid", BM_EdicionGrid)->Iterations(20),
          benchmark::RegisterBenchmark("BM_BorrarPorId", BM_BorrarPorId)->Iterations(5),
          benchmark::RegisterBenchmark("BM_RutaDuplicados", BM_RutaDuplicados)->Iterations(10),
          benchmark::RegisterBenchmark("BM_LecturasImpresion", BM_LecturasImpresion)
              ->Iterations(10)})
        b->ArgName("otras")->Arg(0)->Arg(kOtras)->Unit(benchmark::kMillisecond)->UseRealTime();
    if (!banco::Destino::actual().servidor())
        return;
    benchmark::RegisterBenchmark("BM_IdasYVueltas", BM_IdasYVueltas)
        ->ArgName("accion")
        ->DenseRange(AgregarPorClave, CicloColectora)
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
    return banco::correr(argc, argv, [] {
        registrar();
        Base::una();
    });
}
