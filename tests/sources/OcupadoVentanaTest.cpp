// Every command of every source tab and of the list, clicked while a print run or a
// custom-label import lets window messages run: none of them may touch the list, open a box or
// change what a tab offers, each says in the status bar why it did nothing, and the run ends
// with exactly the rows it started with (printed once each) or read from its workbook.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>

#include "TfrmEtiquetado.h"
#include "TrabajosCups.h"
#include "database/EmpresaInstalada.h"
#include "fb/Conexion.h"
#include "fb/ScriptSql.h"
#include "fb/Transaccion.h"
#include "labels/ListaEtiquetas.h"
#include "labels/ModeloListado.h"
#include "labels/Ocupado.h"
#include "platform/UiPrueba.h"
#include "session/DM.h"
#include "session/SalidaEtiquetas.h"
#include "support/BaseErp.h"
#include "support/BaseTemporal.h"
#include "support/EquipoLocal.h"
#include "support/Ingreso.h"
#include "support/Modales.h"

using plataforma::Boton;
using prueba::control;

namespace {

// A label of text only: nothing for the pre-print scan to ask about.
const char* const kPlantilla = R"(<?xml version="1.0" encoding="UTF-8"?>
<plantilla formato="1">
  <trabajo nombre="Ocupado" tituloPdf="Ocupado"/>
  <pagina ancho="50" alto="20" margenSuperior="1" margenInferior="1" margenIzquierdo="1" margenDerecho="1" columnas="1"/>
  <parametros>
    <parametro nombre="N_TRANSACCION_ID" tipo="entero" predeterminado="0"/>
    <parametro nombre="N_ZELVAN_ETIQ_DET_ID" tipo="entero" predeterminado="0"/>
    <parametro nombre="C_NOTA_MANUAL" tipo="texto" predeterminado=""/>
  </parametros>
  <datos tuberia="locDatos">
    <sql>select * from ZELVAN_ETIQUETADO_INFO(:N_TRANSACCION_ID, :N_ZELVAN_ETIQ_DET_ID, :C_NOTA_MANUAL)</sql>
  </datos>
  <detalle alto="18">
    <textoDatos nombre="dbNombre" x="0" y="0" ancho="48" alto="5" campo="NOMBRE_ARTICULO">
      <fuente familia="Arial" puntos="8"/>
    </textoDatos>
  </detalle>
</plantilla>
)";

class OcupadoVentanaTest : public ::testing::Test {
protected:
    // Builds a signed-in window over a fresh company. The two salesman scripts run in one
    // transaction, and a failed assert returns from SetUp at once. The custom-label workbooks are
    // written into `dir`, which later tests read from. The reports folder gets a single label
    // template and is set on the session before the window exists, so its report list holds that
    // template.
    void SetUp() override {
        anterior = prueba::prepararEquipo(dir.path(), carpeta);
        prueba::crearEmpresaInstalada(carpeta.rutaEmpresa("EMPRESA_A"));
        {
            fb::Conexion cx(prueba::parametrosLocales(carpeta.rutaEmpresa("EMPRESA_A")));
            fb::Transaccion t(cx);
            // The route add-on's tables are installed here, so the "Ruta" tab and its salesman
            // list exist for "Clientes" and "Cargar ruta".
            for (const QString& script : {erp::kVendedoresConf, erp::kVendedoresConfDatos}) {
                QFile f(script);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                const auto r = fb::ScriptSql::ejecutar(QString::fromUtf8(f.readAll()), t, true);
                ASSERT_TRUE(r.exito()) << r.resumen().toStdString();
            }
        }
        // The helper program's exit code must be 0. It writes the workbooks, such as `largo.xlsx`,
        // into the temporary directory.
        ASSERT_EQ(QProcess::execute(ETIQUETADO_ESCRIBIR_LIBROS,
                                    {QStringLiteral("--personalizadas"), dir.path()}),
                  0);
        // An empty or unset variable means no real queue: the window is offered a fixed printer
        // name, and the print test skips itself.
        cola = qEnvironmentVariable("ETIQUETADO_CUPS_COLA");
        ui.impresorasFijas = QStringList{cola.isEmpty() ? QStringLiteral("Prueba") : cola};
        const QString reportes = dir.filePath("Reportes");
        QDir().mkpath(reportes);
        QFile f(QDir(reportes).filePath("Ocupado.rtm"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // `write` returns -1 on failure or a short count, so comparing with the full length proves
        // the whole template reached the file.
        ASSERT_EQ(f.write(kPlantilla), qint64(qstrlen(kPlantilla)));
        f.close();
        dm.salida().setCarpetaReportes(reportes);
        // The window lives in an optional so it is built only after the data, workbooks and
        // reports folder exist, and is destroyed before the working directory is restored.
        w.emplace(dm);
        w->resize(1280, 960);
        ASSERT_TRUE(prueba::ingresar(*w, modales, ui));
        w->activateWindow();
        // Key clicks and focus changes in the commands need the window active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&*w));
        // Row 0 is the only template in the folder, so print runs have a report and a printer
        // chosen.
        control<QListWidget>(*w, "fReportes")->setCurrentRow(0);
        control<QComboBox>(*w, "cbImpresora")->setCurrentIndex(0);
    }
    // Destroys the window first, then restores the working directory that `prepararEquipo`
    // returned.
    void TearDown() override {
        w.reset();
        QDir::setCurrent(anterior);
    }

    template <typename T>
    T* c(const char* nombre) {
        return control<T>(*w, nombre);
    }
    void mostrar(const char* pagina) { prueba::mostrarPagina(*w, pagina); }
    void clic(const char* boton) { QTest::mouseClick(c<QAbstractButton>(boton), Qt::LeftButton); }
    void elegir(const char* lista, int indice) { c<QComboBox>(lista)->setCurrentIndex(indice); }
    // Selecting all first makes the typed text replace whatever the field held rather than append
    // to it.
    void escribir(const char* campo, const QString& texto) {
        auto* e = c<QLineEdit>(campo);
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    int filas() { return w->lista().modelo().rowCount(); }
    // The third status-bar panel is where a refused command explains itself.
    QString avisoBarra() { return c<QLabel>("estBarraPanel3")->text(); }

    // Each command as a user gives it, with what it needs chosen, so that one that ran would
    // change the list or open a box.
    struct Comando {
        const char* nombre;
        // Chooses what the command needs, then clicks or keys it, in the order a user would.
        std::function<void()> dar;
        std::function<void()> comprobar;  // what the tab must still offer, when it matters
    };
    // Built anew on each call. Several entries show their page first so that their buttons are
    // reachable, and the two checks rely on the radio buttons as SetUp leaves them.
    std::vector<Comando> comandos() {
        return {
            {"Lineas/Grupos", [this] { mostrar("pLinGrp"); }, {}},
            {"Grupo", [this] { clic("rGrupo"); },
             [this] {
                 // The click on "Grupo" must not switch the radio pair, so "Linea" stays checked.
                 EXPECT_TRUE(c<QRadioButton>("rLinea")->isChecked());
                 // A print run takes no input at all, so the page never opened; an import
                 // lets it open, and "Dato" must still list lines.
                 if (c<QWidget>("pLinGrp")->isVisible()) {
                     EXPECT_EQ(c<QComboBox>("dbDatoLinGrp")->itemText(0), "Herramienta");
                 }
             }},
            {"Cargar linea",
             [this] {
                 // Index 0 of "Dato" is a line while lines are listed.
                 elegir("dbDatoLinGrp", 0);
                 clic("btnCargarLG");
             },
             {}},
            {"Limpiar lineas", [this] { clic("btnLimpiarLG"); }, {}},
            {"Clasificador", [this] { mostrar("pClasificado"); }, {}},
            {"Cargar clasificador",
             [this] {
                 // Index 1 picks a real classifier entry for the load.
                 elegir("dbClasificador", 1);
                 clic("btnCargarClasificador");
             },
             {}},
            {"Existencias", [this] { mostrar("Existencias"); }, {}},
            {"Cargar existencias", [this] { clic("btnCargaExistencia"); }, {}},
            {"Inventario", [this] { mostrar("dInventario"); }, {}},
            {"Cargar inventario",
             [this] {
                 elegir("dbConcepto", 0);
                 escribir("edFolio", "e1");
                 clic("btnCargar");
             },
             {}},
            {"Compras",
             [this] {
                 mostrar("Compras");
                 escribir("edFolioCompra", "c1");
                 clic("btnCargaCompra");
             },
             {}},
            {"Ventas",
             [this] {
                 mostrar("Ventas");
                 escribir("edFolioVta", "f1");
                 clic("btnCargaVT");
                 // Escape in the sales folio field is part of this tab's commands too.
                 QTest::keyClick(c<QLineEdit>("edFolioVta"), Qt::Key_Escape);
             },
             {}},
            {"Punto de venta",
             [this] {
                 mostrar("PuntoVenta");
                 escribir("edFolioPV", "v1");
                 clic("btnCargarPV");
                 clic("btnLimpiarPV");
             },
             {}},
            {"Listado de Codigo",
             [this] {
                 mostrar("pCodigo");
                 clic("btnAgregar");
                 clic("btnLimpiarListado");
             },
             {}},
            {"Codigo",
             [this] {
                 mostrar("CodigoFast");
                 escribir("edClaveF", "TOR-014");
                 // On this page Return in the key field is itself the command.
                 QTest::keyClick(c<QLineEdit>("edClaveF"), Qt::Key_Return);
             },
             {}},
            {"Ruta", [this] { mostrar("Ruta"); }, {}},
            {"Clientes", [this] { clic("rCliente"); },
             [this] {
                 // The salesman choice must survive a click on "Clientes".
                 EXPECT_TRUE(c<QRadioButton>("rVendedor")->isChecked());
                 // As "Grupo" above: only a page that could open has its list filled.
                 if (c<QWidget>("Ruta")->isVisible()) {
                     EXPECT_EQ(c<QComboBox>("dbRuta")->itemText(0), "Juan Pérez");
                 }
             }},
            {"Cargar ruta",
             [this] {
                 elegir("dbRuta", 0);
                 clic("btnRuta");
                 clic("btnLimpiarListadoR");
             },
             {}},
            {"Personalizar",
             [this] {
                 mostrar("tPersonalizar");
                 escribir("edPClvBarra", "990001");
                 escribir("edPDescripcion", "Caja de regalo");
                 clic("btnPersonalizarAdd");
                 clic("btnImportarP");
                 clic("btnLimpiarListadoP");
             },
             {}},
            {"App", [this] { mostrar("AppColectora"); }, {}},
            {"Cambiar",
             [this] {
                 mostrar("pLinGrp");
                 clic("btnEtiquetaTodos");
                 clic("btnObservacionTodos");
             },
             {}},
            {"Salida",
             [this] {
                 clic("btnImprimirCod");
                 clic("btnVistaPre");
                 clic("btnPDF");
             },
             {}},
        };
    }

    // Walks every command once, at the run's first pause: the list and the boxes as they were,
    // the refusal told in the status bar.
    void recorrerDurante(const std::function<bool()>& enCurso, const QString& aviso) {
        // Reset so that a run which never pauses leaves it false and the test's assert fails.
        recorrido = false;
        // Parented to the window, so a timer that never fires is deleted with it.
        auto* vigia = new QTimer(&*w);
        // Captures by copy because this function returns long before the first tick; the
        // references to `enCurso` and `aviso` would dangle.
        QObject::connect(vigia, &QTimer::timeout, &*w, [=, this] {
            // Ticks outside the run do nothing, so only a pause inside the run starts the walk.
            if (!enCurso())
                return;
            // Deletion is deferred because this runs inside the timer's own slot. Stopping it
            // keeps a later pause of the same run from walking again.
            vigia->deleteLater();
            vigia->stop();
            const int filasAntes = filas();
            const auto cajasAntes = ui.cajas.size();
            for (const Comando& cmd : comandos()) {
                SCOPED_TRACE(cmd.nombre);
                // Cleared before each command, so each one must write the notice itself and cannot
                // pass on the previous one's.
                c<QLabel>("estBarraPanel3")->clear();
                cmd.dar();
                EXPECT_EQ(filas(), filasAntes);
                // `value` returns an empty box for index -1, so the message is safe to build even
                // when no box exists.
                EXPECT_EQ(ui.cajas.size(), cajasAntes)
                    << ui.cajas.value(ui.cajas.size() - 1).texto.toStdString();
                if (cmd.comprobar)
                    cmd.comprobar();
                // The notice must match exactly, naming the kind of run in progress.
                EXPECT_EQ(avisoBarra().toStdString(), aviso.toStdString());
            }
            recorrido = true;
        });
        vigia->start(1);
    }

    QTemporaryDir dir;
    QString anterior;
    QString cola;
    // Declared after `dir`, so the temporary directory exists when the data folder path is taken.
    erp::CarpetaErp carpeta{dir.filePath("datos")};
    plataforma::UiPrueba ui;
    // Declared after `ui`, which the session is built around.
    sesion::TDM dm{ui};
    prueba::Modales modales;
    std::optional<TfrmEtiquetado> w;
    bool recorrido = false;
};

TEST_F(OcupadoVentanaTest, NingunComandoActuaDuranteUnaImpresion) {
    if (cola.isEmpty())
        GTEST_SKIP() << "no print queue: scripts/test starts one (scripts/lib/cups.sh)";
    // Six identical rows: the count later checked against new queue jobs.
    const int enLista = 6;
    mostrar("Compras");
    for (int i = 0; i < enLista; ++i)
        w->lista().AgregarArticulo(1001, 1, "", "", "", QDate::currentDate());
    w->lista().ActualizarListado();
    ASSERT_EQ(filas(), enLista);
    // The queue's last job number before the run, so only this run's jobs are counted.
    const int antes = prueba::ultimoTrabajo(cola);
    // Boxes from sign-in are dropped, so any box the run or a command opens shows up below.
    ui.cajas.clear();

    recorrerDurante([this] { return w->ocupado().imprimiendo; },
                    "Comando no ejecutado: se están imprimiendo etiquetas; espere a que termine "
                    "o pulse \"Cancelar\".");
    // The walk happens inside this call, while the run lets window messages through.
    clic("btnImprimirCod");
    ASSERT_TRUE(recorrido);
    EXPECT_TRUE(w->ocupado().Idle());
    EXPECT_EQ(filas(), enLista);
    // Exactly six new jobs: each row printed once, and "Salida" clicked mid-run added none.
    EXPECT_EQ(prueba::trabajosNuevos(cola, antes, enLista).size(), enLista);
    EXPECT_TRUE(ui.cajas.isEmpty()) << ui.cajas.value(0).texto.toStdString();

    // The next command that runs takes the notice away.
    clic("btnLimpiarLG");
    // "Limpiar lineas" works again once idle: the list empties, and the status notice is cleared.
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(avisoBarra(), "");
}

TEST_F(OcupadoVentanaTest, NingunComandoActuaDuranteUnaImportacion) {
    mostrar("tPersonalizar");
    // A list to replace, so that the output buttons are there to be clicked.
    w->lista().AgregarArticulo(1001, 1, "", "", "", QDate::currentDate());
    w->lista().ActualizarListado();
    // The Yes answers the import's question, and the queued path is what the file dialog returns.
    ui.respuestas.enqueue(Boton::Si);
    ui.archivos.enqueue(dir.filePath("largo.xlsx"));
    // The question is the import's last box before its loop.
    ui.alMostrar = [this](const plataforma::UiPrueba::Caja&) {
        // Disarmed at once, so only the first box, the question, starts the walk; the closing box
        // does not.
        ui.alMostrar = nullptr;
        recorrerDurante([this] { return w->ocupado().importando; },
                        "Comando no ejecutado: se está importando un libro; espere a que "
                        "termine o pulse \"Cancelar\".");
    };
    clic("btnImportarP");
    ASSERT_TRUE(recorrido);
    EXPECT_TRUE(w->ocupado().Idle());
    // The workbook's 40 rows replace the single row added above.
    ASSERT_EQ(filas(), 40);
    for (int i = 0; i < filas(); ++i)
        EXPECT_EQ(w->lista().modelo().valor(i, "NOMBRE_ARTICULO").toString(),
                  QStringLiteral("Fila %1").arg(i + 1));
    // Only the question and the closing box: no command opened one during the import.
    ASSERT_EQ(ui.cajas.size(), 2);
    EXPECT_EQ(ui.cajas[1].texto, "Proceso terminado");
}

}  // namespace
