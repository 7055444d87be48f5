#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>
#include <utility>

#include "Herramientas.h"
#include "TfrmEtiquetado.h"
#include "TrabajosCups.h"
#include "database/EmpresaInstalada.h"
#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/Transaccion.h"
#include "labels/ListaEtiquetas.h"
#include "labels/Ocupado.h"
#include "platform/UiPrueba.h"
#include "session/ArchivoConfig.h"
#include "session/ArchivoPerfiles.h"
#include "session/DM.h"
#include "session/SalidaEtiquetas.h"
#include "sources/ColectoraComandos.h"
#include "support/BaseErp.h"
#include "support/BaseTemporal.h"
#include "support/EquipoLocal.h"
#include "support/Ingreso.h"
#include "support/Modales.h"
#include "support/ServidorPropio.h"

using plataforma::Icono;
using prueba::control;

namespace {

// A label that shows its row's note as text, for matching print jobs to rows, and as Code 39,
// which refuses characters outside its set: a note such as "ñ" makes its label fail.
const char* const kPlantilla = R"(<?xml version="1.0" encoding="UTF-8"?>
<plantilla formato="1">
  <trabajo nombre="Colectora" tituloPdf="Colectora"/>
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
    <textoDatos nombre="dbNota" x="0" y="0" ancho="48" alto="5" campo="NOTA_MANUAL">
      <fuente familia="Arial" puntos="8"/>
    </textoDatos>
    <codigoBarrasDatos nombre="dbNotaBarras" x="0" y="6" ancho="48" alto="10" campo="NOTA_MANUAL" simbologia="code39" anchoModulo="0.19" relacion="3" digitoControl="no" textoLegible="no"/>
  </detalle>
</plantilla>
)";

struct Fila {
    QString nota;
    int copias;
};

class ColectoraTest : public ::testing::Test {
protected:
    void SetUp() override {
        cola = qEnvironmentVariable("ETIQUETADO_CUPS_COLA");
        ui.impresorasFijas = QStringList{cola.isEmpty() ? QStringLiteral("Prueba") : cola};
        reportes = dir.filePath("Reportes");
        QDir().mkpath(reportes);
        QFile f(QDir(reportes).filePath("Colectora.rtm"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(kPlantilla), qint64(qstrlen(kPlantilla)));
    }
    void TearDown() override {
        cerrar();
        QDir::setCurrent(anterior);
    }

    // The ERP data folder in the test's own folder, opened in-process by the profile "Local".
    void prepararLocal() {
        carpeta.emplace(dir.filePath("datos"));
        anterior = prueba::prepararEquipo(dir.path(), *carpeta);
        prueba::crearEmpresaInstalada(empresa());
    }
    // The ERP data folder where the test server reads it, opened through that server by the
    // profile "Central", as a shop's workstations open theirs. False without a server.
    bool prepararRemoto() {
        servidor = qEnvironmentVariable("ETIQUETADO_FB_SERVIDOR");
        const QString carpetaServidor = qEnvironmentVariable("ETIQUETADO_FB_CARPETA");
        if (servidor.isEmpty() || carpetaServidor.isEmpty())
            return false;
        datosServidor.emplace(QDir(carpetaServidor).filePath("colectoraXXXXXX"));
        carpeta.emplace(datosServidor->path());
        anterior = prueba::prepararEquipo(dir.path(), *carpeta);
        prueba::crearEmpresaInstalada(empresa());
        for (const QString& ruta : {datosServidor->path(), datosServidor->path() + "/System",
                                    carpeta->rutaSistema(), empresa()})
            prueba::ServidorPropio::abrirAlServidor(ruta);
        sesion::ArchivoPerfiles(sesion::ArchivoPerfiles::rutaPredeterminada())
            .agregar("Central", {"0", servidor, "1", carpeta->carpetaDatos()});
        return true;
    }

    // The program started and signed in, the test template and the only printer chosen.
    void abrir(const QString& perfil = QStringLiteral("Local"), const QString& clave = QString()) {
        dm.emplace(ui);
        dm->salida().setCarpetaReportes(reportes);
        w.emplace(*dm);
        ASSERT_TRUE(prueba::ingresar(*w, modales, ui, {perfil, QStringLiteral("SYSDBA"), clave}));
        formatos()->setCurrentRow(0);
        control<QComboBox>(*w, "cbImpresora")->setCurrentIndex(0);
    }
    void cerrar() {
        w.reset();
        dm.reset();
    }

    QString empresa() const { return carpeta->rutaEmpresa("EMPRESA_A"); }
    QListWidget* formatos() { return control<QListWidget>(*w, "fReportes"); }
    QLineEdit* edTemporizador() { return control<QLineEdit>(*w, "edTemporizador"); }
    QPushButton* pbIniciar() { return control<QPushButton>(*w, "pbIniciar"); }
    fuentes::ColectoraComandos& colectora() { return w->colectora(); }
    void mostrar(const char* pagina) {
        control<QTabWidget>(*w, "Paginas")->setCurrentWidget(control<QWidget>(*w, pagina));
    }
    // The "App" tab with this period, started.
    void iniciar(const QString& periodo) {
        mostrar("AppColectora");
        edTemporizador()->setText(periodo);
        QTest::mouseClick(pbIniciar(), Qt::LeftButton);
        ASSERT_EQ(pbIniciar()->text(), "Detener");
    }

    // What the period box, the template list and the output panel allow.
    bool controlesHabilitados() {
        const bool periodo = edTemporizador()->isEnabled();
        EXPECT_EQ(formatos()->isEnabled(), periodo);
        EXPECT_EQ(control<QWidget>(*w, "pImpresion")->isEnabled(), periodo);
        return periodo;
    }
    bool pieVisible() { return !control<QWidget>(*w, "pPieProgreso")->isHidden(); }

    // Rows a collector app commits for this workstation, in order.
    void escribir(const QVector<Fila>& filas) {
        fb::Conexion cx(prueba::parametrosLocales(empresa()));
        fb::Transaccion t(cx);
        fb::Consulta q(cx, t);
        q.add("INSERT INTO ZELVAN_ETIQUETADO_DET (ZELVAN_ETIQ_DET_ID, ID_TRANSACCION, ");
        q.add("ARTICULO_ID, NUM_ETIQUTA, NOMBRE_ARTICULO, NOTA_MANUAL) ");
        q.add("VALUES (-1, :N_ID, 1001, :N_NUM, 'Tornillo 1/4', :C_NOTA)");
        for (const Fila& f : filas) {
            q.setParam("N_ID", w->lista().idEquipo());
            q.setParam("N_NUM", f.copias);
            q.setParam("C_NOTA", f.nota);
            q.execSql();
        }
        t.commit();
    }
    // Rows the collector app, a process of its own, commits through the server: note -> count.
    QHash<QString, int> escribirAparte(int filas, int semilla) {
        QProcess colectoraApp;
        colectoraApp.start(QStringLiteral(COLECTORA_PRUEBA),
                           {empresa(), QString::number(w->lista().idEquipo()),
                            QString::number(filas), QString::number(semilla)});
        EXPECT_TRUE(colectoraApp.waitForFinished(60000));
        EXPECT_EQ(colectoraApp.exitCode(), 0) << colectoraApp.readAllStandardError().toStdString();
        const QHash<QString, int> escritas = confirmadas(colectoraApp);
        EXPECT_EQ(escritas.size(), filas);
        return escritas;
    }
    // What the collector app says it committed, note -> count.
    static QHash<QString, int> confirmadas(QProcess& colectoraApp) {
        QHash<QString, int> escritas;
        for (const QByteArray& linea : colectoraApp.readAllStandardOutput().split('\n')) {
            const QList<QByteArray> partes = linea.split(' ');
            if (partes.size() == 2)
                escritas.insert(QString::fromLatin1(partes[0]), partes[1].toInt());
        }
        return escritas;
    }
    int filasGuardadas() {
        return prueba::leerUno(empresa(),
                               QStringLiteral("select count(*) from ZELVAN_ETIQUETADO_DET "
                                              "where ID_TRANSACCION = %1")
                                   .arg(w->lista().idEquipo()))
            .toInt();
    }
    QStringList notasGuardadas() {
        fb::Conexion cx(prueba::parametrosLocales(empresa()));
        fb::Transaccion t(cx);
        fb::Consulta q(cx, t);
        q.setSql("select NOTA_MANUAL from ZELVAN_ETIQUETADO_DET order by ZELVAN_ETIQ_DET_ID");
        q.open();
        QStringList notas;
        for (q.first(); !q.eof(); q.next()) notas << q.fieldByName("NOTA_MANUAL").toString();
        return notas;
    }

    // The jobs the queue received after `desde`: each job's note (the text its label shows) with
    // the copies it asked for. The document is kept from the moment a job arrives.
    QVector<Fila> trabajosImpresos(int desde) {
        QVector<Fila> impresos;
        const QString pdf = dir.filePath("trabajo.pdf");
        for (const prueba::Trabajo& t : prueba::trabajos(cola, desde)) {
            EXPECT_TRUE(prueba::documentoDe(t.id, pdf)) << t.id;
            impresos.append({prueba::textoPdf(pdf), prueba::copiasDe(t.id)});
        }
        return impresos;
    }

    QTemporaryDir dir;
    QString anterior = QDir::currentPath();
    QString cola;
    QString servidor;
    QString reportes;
    std::optional<QTemporaryDir> datosServidor;
    std::optional<erp::CarpetaErp> carpeta;
    plataforma::UiPrueba ui;
    prueba::Modales modales;
    std::optional<sesion::TDM> dm;
    std::optional<TfrmEtiquetado> w;
};

#define REQUIERE_COLA() \
    if (cola.isEmpty()) \
    GTEST_SKIP() << "no print queue: scripts/test starts one (scripts/lib/cups.sh)"

// The tab shows the workstation number and the period kept in the settings (5 the first
// time). "Iniciar" refuses to start without a template or a printer; an empty period box
// starts with the default of 5. "Detener" gives the controls back.
TEST_F(ColectoraTest, ArranqueSinFormatoSinImpresoraYConPeriodoVacio) {
    prepararLocal();
    abrir();
    mostrar("AppColectora");
    EXPECT_EQ(control<QLabel>(*w, "lblEquipo")->text(), QString::number(w->lista().idEquipo()));
    EXPECT_GT(w->lista().idEquipo(), 0);
    EXPECT_EQ(edTemporizador()->text(), "5");

    const struct {
        std::function<void()> quitar;
        QString aviso;
    } casos[] = {
        {[this] { formatos()->setCurrentRow(-1); }, "Seleccione un formato."},
        {[this] { control<QComboBox>(*w, "cbImpresora")->setCurrentIndex(-1); },
         "Seleccione una impresora."},
    };
    for (const auto& c : casos) {
        ui.cajas.clear();
        c.quitar();
        QTest::mouseClick(pbIniciar(), Qt::LeftButton);
        ASSERT_EQ(ui.cajas.size(), 1) << c.aviso.toStdString();
        EXPECT_EQ(ui.cajas[0].icono, Icono::Advertencia);
        EXPECT_EQ(ui.cajas[0].titulo, "Zelvan Etiquetado");
        EXPECT_EQ(ui.cajas[0].texto, c.aviso);
        EXPECT_EQ(pbIniciar()->text(), "Iniciar");
        EXPECT_FALSE(colectora().tActualizar().isActive());
        EXPECT_TRUE(controlesHabilitados());
        formatos()->setCurrentRow(0);
        control<QComboBox>(*w, "cbImpresora")->setCurrentIndex(0);
    }

    ui.cajas.clear();
    iniciar("");
    EXPECT_EQ(edTemporizador()->text(), "5");
    EXPECT_EQ(sesion::ArchivoConfig().leerTexto("Conexion", "RefrescoApp", ""), "5");
    EXPECT_TRUE(colectora().tActualizar().isActive());
    EXPECT_EQ(colectora().tActualizar().interval(), 1000);
    EXPECT_FALSE(controlesHabilitados());

    QTest::mouseClick(pbIniciar(), Qt::LeftButton);
    EXPECT_EQ(pbIniciar()->text(), "Iniciar");
    EXPECT_FALSE(colectora().tActualizar().isActive());
    EXPECT_TRUE(controlesHabilitados());
    EXPECT_TRUE(ui.cajas.isEmpty());
}

// The period box takes two digits and nothing else; what was typed before "Iniciar" is there
// the next time the tab shows, after a restart too.
TEST_F(ColectoraTest, ElPeriodoSeConservaAlReiniciar) {
    prepararLocal();
    abrir();
    mostrar("AppColectora");
    edTemporizador()->selectAll();
    QTest::keyClicks(edTemporizador(), "a1b25");
    EXPECT_EQ(edTemporizador()->text(), "12");
    QTest::mouseClick(pbIniciar(), Qt::LeftButton);
    ASSERT_EQ(pbIniciar()->text(), "Detener");

    cerrar();
    abrir();
    mostrar("AppColectora");
    EXPECT_EQ(edTemporizador()->text(), "12");
    EXPECT_EQ(pbIniciar()->text(), "Iniciar");
}

// An empty list keeps the polling going, a look a second with a period of 1; rows whose count
// is 0 or less print nothing and are deleted all the same.
TEST_F(ColectoraTest, ListaVaciaSigueMirandoYFilasSinEtiquetasSeBorran) {
    prepararLocal();
    abrir();
    const int antes = cola.isEmpty() ? 0 : prueba::ultimoTrabajo(cola);
    QSignalSpy miradas(&w->lista(), &etiquetas::ListaEtiquetas::listadoActualizado);
    iniciar("1");
    QTest::qWait(3500);
    EXPECT_GE(miradas.count(), 3);
    EXPECT_TRUE(colectora().tActualizar().isActive());

    escribir({{"CERO", 0}, {"NEGATIVA", -2}});
    ASSERT_TRUE(QTest::qWaitFor([this] { return filasGuardadas() == 0; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([this] { return colectora().tActualizar().isActive(); }, 2000));
    EXPECT_EQ(pbIniciar()->text(), "Detener");
    EXPECT_TRUE(w->ocupado().Idle());
    if (!cola.isEmpty()) {
        EXPECT_EQ(prueba::ultimoTrabajo(cola), antes);
    }
    EXPECT_TRUE(ui.cajas.isEmpty());
}

// Showing the tab clears the list, and so does choosing another tab, which also stops the
// polling and gives the controls back.
TEST_F(ColectoraTest, MostrarYDejarLaPestanaVacianLaLista) {
    prepararLocal();
    abrir();
    mostrar("pLinGrp");
    escribir({{"ANTES", 1}});
    mostrar("AppColectora");
    EXPECT_EQ(filasGuardadas(), 0);

    iniciar("99");
    escribir({{"UNO", 1}, {"DOS", 2}});
    mostrar("pLinGrp");
    EXPECT_EQ(pbIniciar()->text(), "Iniciar");
    EXPECT_FALSE(colectora().tActualizar().isActive());
    EXPECT_TRUE(controlesHabilitados());
    EXPECT_EQ(filasGuardadas(), 0);
    EXPECT_EQ(colectora().ticks(), 0);
    EXPECT_TRUE(ui.cajas.isEmpty());
}

// "Cancelar" in the middle of a cycle: the labels sent stay printed, nothing more is printed,
// the rest is discarded and the polling stays stopped, with the controls held, until the
// button is pressed.
TEST_F(ColectoraTest, CancelarAMitadDelCiclo) {
    REQUIERE_COLA();
    prepararLocal();
    abrir();
    QVector<Fila> filas;
    for (int i = 1; i <= 8; ++i) filas.append({QStringLiteral("CAN-%1").arg(i), 1});
    mostrar("AppColectora");
    escribir(filas);
    const int antes = prueba::ultimoTrabajo(cola);

    // Pressed once two labels have gone, as a person watching the progress bar would.
    auto* progreso = control<QProgressBar>(*w, "pProgreso");
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (w->ocupado().imprimiendo && progreso->value() >= 3) {
            vigia.stop();
            QTest::mouseClick(control<QPushButton>(*w, "btnCancelar"), Qt::LeftButton);
        }
    });
    vigia.start(1);
    iniciar("0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vigia.isActive() && w->ocupado().Idle(); }, 20000));

    EXPECT_EQ(filasGuardadas(), 0);
    EXPECT_EQ(w->lista().modelo().rowCount(), 0);
    EXPECT_FALSE(pieVisible());
    EXPECT_EQ(pbIniciar()->text(), "Detener");
    EXPECT_FALSE(colectora().tActualizar().isActive());
    EXPECT_FALSE(controlesHabilitados());
    QTest::qWait(1500);  // a look would have come by now
    const QVector<Fila> impresos = trabajosImpresos(antes);
    ASSERT_GE(impresos.size(), 2);
    ASSERT_LT(impresos.size(), 8);
    for (int i = 0; i < impresos.size(); ++i) EXPECT_EQ(impresos[i].nota, filas[i].nota);

    QTest::mouseClick(pbIniciar(), Qt::LeftButton);
    EXPECT_EQ(pbIniciar()->text(), "Iniciar");
    EXPECT_TRUE(controlesHabilitados());
    EXPECT_TRUE(ui.cajas.isEmpty());
}

// The collector app commits more rows while a cycle prints, and "Cancelar" stops that cycle:
// only the rows the cycle read are discarded. The late ones stay, shown in the grid, and print
// once each when the polling is started again; no label prints twice.
TEST_F(ColectoraTest, CancelarConservaLasFilasLlegadasDuranteElCiclo) {
    REQUIERE_COLA();
    if (!prepararRemoto())
        GTEST_SKIP() << "no Firebird server given (scripts/test starts one)";
    abrir("Central", qEnvironmentVariable("ETIQUETADO_FB_CLAVE"));
    mostrar("AppColectora");
    const QHash<QString, int> primeras = escribirAparte(8, 1);
    const int antes = prueba::ultimoTrabajo(cola);

    QHash<QString, int> tardias;
    auto* progreso = control<QProgressBar>(*w, "pProgreso");
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if (w->ocupado().imprimiendo && progreso->value() >= 3) {
            vigia.stop();
            tardias = escribirAparte(5, 2);
            QTest::mouseClick(control<QPushButton>(*w, "btnCancelar"), Qt::LeftButton);
        }
    });
    vigia.start(1);
    iniciar("0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vigia.isActive() && w->ocupado().Idle(); }, 30000));
    ASSERT_EQ(tardias.size(), 5);
    QStringList esperadas = tardias.keys();
    esperadas.sort();
    QStringList guardadas = notasGuardadas();
    guardadas.sort();
    EXPECT_EQ(guardadas, esperadas);
    EXPECT_EQ(w->lista().modelo().rowCount(), tardias.size());
    EXPECT_EQ(pbIniciar()->text(), "Detener");
    EXPECT_FALSE(colectora().tActualizar().isActive());

    QTest::mouseClick(pbIniciar(), Qt::LeftButton);  // "Detener": stopped
    QTest::mouseClick(pbIniciar(), Qt::LeftButton);  // "Iniciar" again
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return filasGuardadas() == 0 && w->ocupado().Idle() && !pieVisible(); }, 30000));
    QTest::qWait(1500);  // a look would have come by now

    QHash<QString, int> vecesImpresa;
    for (const Fila& t : trabajosImpresos(antes)) {
        ++vecesImpresa[t.nota];
        EXPECT_TRUE(primeras.contains(t.nota) || tardias.contains(t.nota)) << t.nota.toStdString();
    }
    for (auto it = vecesImpresa.cbegin(); it != vecesImpresa.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    for (auto it = tardias.cbegin(); it != tardias.cend(); ++it)
        EXPECT_EQ(vecesImpresa.value(it.key()), it.value() > 0 ? 1 : 0) << it.key().toStdString();
    EXPECT_TRUE(ui.cajas.isEmpty()) << ui.cajas.value(0).texto.toStdString();
}

// A label that cannot be printed ends the cycle with the engine's text; the rows printed before
// it are deleted, it and the rest stay for a later start, and the window is ready again with
// the polling stopped.
TEST_F(ColectoraTest, UnErrorEnElCicloBorraSoloLasImpresasYDetiene) {
    REQUIERE_COLA();
    prepararLocal();
    abrir();
    mostrar("AppColectora");
    escribir({{"ERR-1", 1}, {"ERR-2", 2}, {QStringLiteral("ñ"), 1}, {"ERR-4", 1}});
    const int antes = prueba::ultimoTrabajo(cola);
    iniciar("0");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ui.cajas.isEmpty(); }, 20000));

    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(ui.cajas[0].icono, Icono::Error);
    EXPECT_EQ(ui.cajas[0].titulo, "Zelvan Etiquetado");
    EXPECT_FALSE(ui.cajas[0].texto.isEmpty());
    EXPECT_TRUE(w->ocupado().Idle());
    EXPECT_FALSE(pieVisible());
    EXPECT_EQ(pbIniciar()->text(), "Iniciar");
    EXPECT_FALSE(colectora().tActualizar().isActive());
    EXPECT_TRUE(controlesHabilitados());
    EXPECT_EQ(notasGuardadas(), QStringList({QStringLiteral("ñ"), "ERR-4"}));
    const QVector<Fila> impresos = trabajosImpresos(antes);
    ASSERT_EQ(impresos.size(), 2);
    EXPECT_EQ(impresos[0].nota, "ERR-1");
    EXPECT_EQ(impresos[0].copias, 1);
    EXPECT_EQ(impresos[1].nota, "ERR-2");
    EXPECT_EQ(impresos[1].copias, 2);
}

// A collector app in a process of its own commits rows for this workstation through the
// server, in random batches with random pauses, while the station polls every second: every
// row with a count above 0 is printed exactly once with its count as copies, rows of 0 are not
// printed, and the list ends empty. With `ocupada`, another command holds the window now and
// then, so some looks find it busy and must come again.
class ColectoraExactamenteUna : public ColectoraTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ColectoraExactamenteUna, CadaFilaSeImprimeUnaVez) {
    REQUIERE_COLA();
    if (!prepararRemoto())
        GTEST_SKIP() << "no Firebird server given (scripts/test starts one)";
    abrir("Central", qEnvironmentVariable("ETIQUETADO_FB_CLAVE"));
    const bool ocupada = GetParam();
    const int total = 500;
    const int antes = prueba::ultimoTrabajo(cola);
    iniciar("1");

    // Another command's loop, started whenever the window has been idle for over a second: it
    // holds the loading flag for over a second, letting window messages run.
    QTimer otroComando;
    QElapsedTimer desdeElUltimo;
    desdeElUltimo.start();
    QObject::connect(&otroComando, &QTimer::timeout, [&] {
        if (!w->ocupado().Idle() || desdeElUltimo.elapsed() < 1300)
            return;
        {
            etiquetas::MarcaOcupado cargando(w->ocupado().cargando);
            QTest::qWait(1200);
        }
        desdeElUltimo.restart();
    });
    if (ocupada)
        otroComando.start(100);
    // The station's slot runs first: a tick that still finds the window busy was put off.
    int miradasAplazadas = 0;
    QObject::connect(&colectora().tActualizar(), &QTimer::timeout, [&] {
        if (!w->ocupado().Idle())
            ++miradasAplazadas;
    });

    QProcess colectoraApp;
    colectoraApp.start(QStringLiteral(COLECTORA_PRUEBA),
                       {empresa(), QString::number(w->lista().idEquipo()), QString::number(total),
                        QString::number(ocupada ? 2 : 1)});
    ASSERT_TRUE(colectoraApp.waitForStarted());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return colectoraApp.state() == QProcess::NotRunning; }, 120000));
    ASSERT_EQ(colectoraApp.exitCode(), 0) << colectoraApp.readAllStandardError().toStdString();
    const QHash<QString, int> escritas = confirmadas(colectoraApp);
    ASSERT_EQ(escritas.size(), total);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return filasGuardadas() == 0 && w->ocupado().Idle() && !pieVisible(); }, 120000))
        << filasGuardadas() << " rows left, button " << pbIniciar()->text().toStdString() << ", "
        << (ui.cajas.isEmpty() ? std::string("no box") : ui.cajas[0].texto.toStdString());
    otroComando.stop();

    int conEtiquetas = 0;
    for (int copias : std::as_const(escritas)) conEtiquetas += copias > 0 ? 1 : 0;
    const QVector<Fila> impresos = trabajosImpresos(antes);
    QHash<QString, int> vecesImpresa;
    for (const Fila& t : impresos) {
        ++vecesImpresa[t.nota];
        ASSERT_TRUE(escritas.contains(t.nota)) << t.nota.toStdString();
        EXPECT_EQ(t.copias, escritas.value(t.nota)) << t.nota.toStdString();
    }
    for (auto it = escritas.cbegin(); it != escritas.cend(); ++it)
        EXPECT_EQ(vecesImpresa.value(it.key()), it.value() > 0 ? 1 : 0) << it.key().toStdString();
    EXPECT_EQ(impresos.size(), conEtiquetas);
    EXPECT_EQ(w->lista().modelo().rowCount(), 0);
    EXPECT_EQ(pbIniciar()->text(), "Detener");
    EXPECT_TRUE(colectora().tActualizar().isActive());
    if (ocupada) {
        EXPECT_GE(miradasAplazadas, 1);
    }
    EXPECT_TRUE(ui.cajas.isEmpty()) << ui.cajas.value(0).texto.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Colectora, ColectoraExactamenteUna, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Ocupada" : "Libre"; });

}  // namespace
