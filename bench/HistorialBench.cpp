// The print history's cost. A print run of 1,000 labels (1,000 list rows on a sheet template,
// sent to the CUPS queue scripts/bench starts) with the history on and off: the history must
// add at most 5 %. The write itself, on the writer's thread, is measured apart. Opening the history
// over 100,000 runs of a year (200 of them a day, five rows each): the dialog as the menu opens it,
// on the last week's runs with the newest one's rows, and a search for the few runs of one user
// over the whole year.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <memory>

#include "apoyo/Destino.h"
#include "apoyo/ListaDelEquipo.h"
#include "apoyo/Principal.h"
#include "apoyo/VentanaNula.h"
#include "database/EsquemaPropio.h"
#include "fb/Conexion.h"
#include "fb/ScriptSql.h"
#include "fb/Transaccion.h"
#include "historial/ConsultaHistorial.h"
#include "historial/EscritorHistorial.h"
#include "historial/TfrmHistorial.h"
#include "labels/ContextoComandos.h"
#include "labels/ListaEtiquetas.h"
#include "labels/Ocupado.h"
#include "labels/SalidaComandos.h"
#include "labels/VentanaSalida.h"
#include "libro/DialogoAbrir.h"
#include "platform/UiPrueba.h"
#include "session/BarraEstado.h"
#include "session/DM.h"
#include "session/SalidaEtiquetas.h"
#include "support/BaseErp.h"

namespace {

constexpr int kEquipo = 77;
constexpr int kCorridas = 100000;
const QString kPlantilla = QStringLiteral("Hoja3x10Carta.rtm");

// A year of a busy shop's runs, the newest today: twenty workstations, one run in a thousand
// by GERENTE, the rest by four clerks.
const char* kCorridasDelAnio = R"(
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 0;
DECLARE J INTEGER;
DECLARE ID INTEGER;
BEGIN
  WHILE (I < 100000) DO BEGIN
    ID = GEN_ID(ZELVAN_ETIQUETADO_HIST_ID, 1);
    INSERT INTO ZELVAN_ETIQUETADO_HIST (ID_CORRIDA, FECHA, EQUIPO, NOMBRE_EQUIPO, USUARIO,
      ORIGEN, FORMATO, IMPRESORA, ETIQUETAS, TOTAL_ETIQUETAS, PAGINAS, ESTADO)
    VALUES (:ID, DATEADD(-(100000 - :I) * 315 MILLISECOND TO CURRENT_TIMESTAMP),
      1 + MOD(:I, 20), 'CAJA-' || (1 + MOD(:I, 20)),
      IIF(MOD(:I, 1000) = 0, 'GERENTE', 'CAJERO' || MOD(:I, 4)), 'L',
      IIF(MOD(:I, 3) = 0, 'Anaquel.rtm', 'Etiqueta.rtm'), 'Zebra', 10, 10, 10, 'T');
    J = 0;
    WHILE (J < 5) DO BEGIN
      INSERT INTO ZELVAN_ETIQUETADO_HIST_DET (ID_CORRIDA, POSICION, ARTICULO_ID, CLAVE_TEXTO,
        CLAVE_BARRAS, NOMBRE_ARTICULO, UNIDAD_VENTA, NUM_ETIQUTA, NOTA_MANUAL)
      VALUES (:ID, :J + 1, 900000 + MOD(:I * 5 + :J, 10000), 'B' || :J, '750' || :J,
        'Artículo de prueba ' || :J, 'PZA', 2, '');
      J = J + 1;
    END
    I = I + 1;
  END
END^
SET TERM ; ^
)";

// Until the queue holds no job and its filters are done, for a minute at most.
void esperarCola() {
    QElapsedTimer espera;
    espera.start();
    while (espera.elapsed() < 60000) {
        QProcess lpstat;
        lpstat.start(QStringLiteral("lpstat"),
                     {QStringLiteral("-o"), qEnvironmentVariable("ETIQUETADO_CUPS_COLA")});
        lpstat.waitForFinished();
        if (lpstat.readAllStandardOutput().trimmed().isEmpty()) {
            QThread::msleep(500);  // the queue's last filter ends after the job does
            return;
        }
        QThread::msleep(100);
    }
}

struct VentanaBanco : banco::VentanaNula, etiquetas::VentanaSalida, sesion::BarraEstado {
    QString formatoSeleccionado() const override { return kPlantilla; }
    void listarFormatos(const QStringList&) override {}
    bool impresoraSeleccionada() const override { return !impresora.isEmpty(); }
    QString textoImpresora() const override { return impresora; }
    QWidget* contenedorVistaPrevia() override { return nullptr; }
    void mostrarProgreso(bool) override {}
    void setMaximoProgreso(int) override {}
    void setPosicionProgreso(int) override {}
    QWidget* ventana() override { return nullptr; }
    void textoPanel(int, const QString& texto) override { aviso = texto; }
    QString impresora = qEnvironmentVariable("ETIQUETADO_CUPS_COLA");
    QString aviso;
};

class Base {
public:
    static Base& una() {
        static Base b;
        return b;
    }
    QStringList parametros;

    void ejecutar(const QString& script) {
        fb::Conexion cx(parametros);
        fb::Transaccion t(cx);
        const auto r = fb::ScriptSql::ejecutar(script, t, true);
        if (!r.exito())
            banco::fallar("script", r.resumen());
    }
    // The year of runs, once.
    void llenarHistorial() {
        if (lleno_)
            return;
        ejecutar(kCorridasDelAnio);
        ejecutar("SET STATISTICS INDEX IDX_ZELVAN_ETIQ_HIST_FECHA;");
        lleno_ = true;
    }

private:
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
        QFile masivos(erp::kArticulosMasivos);
        if (!masivos.open(QIODevice::ReadOnly))
            banco::fallar("script", erp::kArticulosMasivos);
        ejecutar(QString::fromUtf8(masivos.readAll()));
        ejecutar(banco::kListaDelEquipo);
    }
    bool lleno_ = false;
};

// The main window's pieces a print run goes through, on one connection.
struct Equipo {
    VentanaBanco ventana;
    plataforma::UiPrueba ui;
    etiquetas::Ocupado ocupado;
    sesion::TDM dm{ui};
    libro::DialogoAbrir dialogo{ui, nullptr};
    std::unique_ptr<etiquetas::ListaEtiquetas> lista;
    std::unique_ptr<historial::EscritorHistorial> escritor;
    std::unique_ptr<etiquetas::SalidaComandos> sinHistorial;
    std::unique_ptr<etiquetas::SalidaComandos> conHistorial;

    explicit Equipo(const QStringList& parametros) {
        dm.fdConexion.setParametros(parametros);
        dm.salida().setCarpetaReportes(ETIQUETADO_REPORTES);
        dm.sesion.usuario = QStringLiteral("CAJERO");
        dm.sesion.idEquipo = kEquipo;
        lista = std::make_unique<etiquetas::ListaEtiquetas>(dm.fdConexion, ventana, ui, ocupado,
                                                            kEquipo);
        lista->fdTrans.start();
        lista->fdTransCat.start();
        lista->ActualizarListado();
        escritor = std::make_unique<historial::EscritorHistorial>(dm.fdConexion, dm.sesion, ventana,
                                                                  "CAJA-1");
        const etiquetas::ContextoComandos contexto{*lista,      ventana,     ui,     ocupado,
                                                   dm.salida(), dm.config(), dialogo};
        sinHistorial = std::make_unique<etiquetas::SalidaComandos>(contexto);
        etiquetas::ContextoComandos registrado = contexto;
        registrado.registro = escritor.get();
        conHistorial = std::make_unique<etiquetas::SalidaComandos>(registrado);
    }
    // Each print starts with the queue idle: the jobs before it, turned into PDF by the queue's
    // filters on this same machine, would otherwise weigh on whichever print came next.
    double imprimir(etiquetas::SalidaComandos& salida) {
        esperarCola();
        QElapsedTimer reloj;
        reloj.start();
        salida.btnImprimirClick();
        const double ms = double(reloj.nsecsElapsed()) / 1e6;
        if (!ui.cajas.isEmpty())
            banco::fallar("print", ui.cajas.last().texto);
        return ms;
    }
};

// Each iteration prints the run twice, without the history and with it, in turns; the figure
// compares the fastest of each, so a busy moment of the machine does not count against either.
void BM_Imprimir1000(benchmark::State& state) {
    Base& base = Base::una();
    Equipo e(base.parametros);
    if (e.ventana.impresora.isEmpty()) {
        state.SkipWithError("no print queue (ETIQUETADO_CUPS_COLA): scripts/bench starts one");
        return;
    }
    // The template, the statements and the queue warmed up, for both.
    e.imprimir(*e.sinHistorial);
    e.imprimir(*e.conHistorial);
    e.escritor->esperar();
    double sin = 1e300, con = 1e300;
    bool primeroSin = true;
    for (auto _ : state) {
        // In turns, so neither goes first each time.
        for (bool historial : {!primeroSin, primeroSin}) {
            if (historial) {
                con = std::min(con, e.imprimir(*e.conHistorial));
                e.escritor->esperar();  // its write does not run into the next print
            } else {
                sin = std::min(sin, e.imprimir(*e.sinHistorial));
            }
        }
        primeroSin = !primeroSin;
    }
    QCoreApplication::processEvents();
    if (!e.ventana.aviso.isEmpty())
        banco::fallar("history", e.ventana.aviso);
    state.counters["ms_sin"] = sin;
    state.counters["ms_con"] = con;
    state.counters["sobrecosto_pct"] = (con / sin - 1) * 100;
}
BENCHMARK(BM_Imprimir1000)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The history's part alone, which the print run above hands to the writer's thread and does not
// wait for: a run of 1,000 rows written and committed.
void BM_Escribir1000(benchmark::State& state) {
    Base& base = Base::una();
    Equipo e(base.parametros);
    etiquetas::CorridaImpresa corrida;
    corrida.inicio = QDateTime::currentDateTime();
    corrida.formato = kPlantilla;
    corrida.impresora = QStringLiteral("Zebra");
    for (int i = 0; i < 1000; ++i)
        corrida.filas.append(etiquetas::filaImpresa(e.lista->modelo(), i));
    corrida.totalEtiquetas = corrida.paginas = corrida.etiquetas();
    e.escritor->registrar(corrida);  // attached and prepared
    e.escritor->esperar();
    for (auto _ : state) {
        e.escritor->registrar(corrida);
        e.escritor->esperar();
    }
    QCoreApplication::processEvents();
    if (!e.ventana.aviso.isEmpty())
        banco::fallar("history", e.ventana.aviso);
}
BENCHMARK(BM_Escribir1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// "Historial de impresión" from the menu: the check for its tables, then the dialog with the
// last week's first page and the newest run's rows.
void BM_AbrirHistorial(benchmark::State& state) {
    Base& base = Base::una();
    base.llenarHistorial();
    Equipo e(base.parametros);
    for (auto _ : state) {
        historial::ConsultaHistorial consulta(e.dm.fdConexion);
        if (!consulta.disponible())
            banco::fallar("history", "no tables");
        historial::TfrmHistorial dialogo(e.dm.fdConexion, e.ui, *e.lista, QDate::currentDate());
        if (dialogo.findChild<QObject*>("tvCorridas") == nullptr)
            banco::fallar("history", "no grid");
        benchmark::DoNotOptimize(dialogo);
    }
}
BENCHMARK(BM_AbrirHistorial)->Unit(benchmark::kMillisecond)->UseRealTime();

// The year searched for the hundred runs of one user: the date index is walked from the newest
// run back, a page's worth of matches at a time.
void BM_BuscarUsuarioEnElAnio(benchmark::State& state) {
    Base& base = Base::una();
    base.llenarHistorial();
    Equipo e(base.parametros);
    historial::ConsultaHistorial consulta(e.dm.fdConexion);
    const historial::Filtro filtro{
        QDate::currentDate().addYears(-1), QDate::currentDate(), QStringLiteral("GERENTE"), {}, {}};
    for (auto _ : state) {
        const auto pagina = consulta.pagina(filtro);
        if (pagina.size() != kCorridas / 1000)
            banco::fallar("search", QString::number(pagina.size()));
    }
}
BENCHMARK(BM_BuscarUsuarioEnElAnio)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return banco::correr(argc, argv);
}
