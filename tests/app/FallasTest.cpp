#include <gtest/gtest.h>

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "TfrmEtiquetado.h"
#include "TrabajosCups.h"
#include "database/EmpresaInstalada.h"
#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/ScriptSql.h"
#include "fb/Transaccion.h"
#include "labels/ListaEtiquetas.h"
#include "labels/ModeloListado.h"
#include "platform/UiPrueba.h"
#include "session/ArchivoConfig.h"
#include "session/ArchivoPerfiles.h"
#include "session/DM.h"
#include "session/SalidaEtiquetas.h"
#include "session/TfrmLogear.h"
#include "support/BaseErp.h"
#include "support/BaseTemporal.h"
#include "support/EquipoLocal.h"
#include "support/Ingreso.h"
#include "support/Menus.h"
#include "support/Modales.h"
#include "support/ServidorPropio.h"

using plataforma::Icono;
using prueba::control;

// A command that fails leaves the program running: the failure is shown once with the engine's
// or the file's own text, and the window takes the next command.

namespace {

// The working folder made read-only underneath the program, as a locked share would be; root
// ignores permission bits, so it takes a read-only bind mount. The process enters the folder
// again after each change, since its current folder stays on whichever side it entered.
class SoloLectura {
public:
    explicit SoloLectura(const QString& carpeta) : carpeta_(carpeta) {
        montada_ = QProcess::execute("mount", {"--bind", carpeta_, carpeta_}) == 0;
        if (montada_)
            listo_ = QProcess::execute("mount", {"-o", "remount,ro,bind", carpeta_}) == 0;
        QDir::setCurrent(carpeta_);
    }
    ~SoloLectura() {
        if (!montada_)
            return;
        QDir::setCurrent(QDir::rootPath());
        QProcess::execute("umount", {carpeta_});
        QDir::setCurrent(carpeta_);
    }
    bool lista() const { return listo_; }

private:
    QString carpeta_;
    bool montada_ = false;
    bool listo_ = false;
};

struct Programa {
    explicit Programa(plataforma::Ui& ui) : dm(ui), w(dm) {}
    sesion::TDM dm;
    TfrmEtiquetado w;
};

class FallasTest : public ::testing::Test {
protected:
    void TearDown() override { QDir::setCurrent(anterior); }

    void iniciar(TfrmEtiquetado& w, const QString& perfil, const QString& usuario,
                 const QString& clave) {
        ASSERT_TRUE(prueba::ingresar(w, modales, ui, {perfil, usuario, clave}));
    }

    // "Mas" by its shortcut, in the active window as a person presses it.
    static void pulsarMas(TfrmEtiquetado& w) {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
    }

    // The window still takes commands: "Mas" (Ctrl+I) writes the scale to the settings file.
    void sigueUsable(TfrmEtiquetado& w) {
        EXPECT_FALSE(w.terminado());
        EXPECT_TRUE(w.ocupado().Idle());
        const int antes = sesion::ArchivoConfig().leerEntero("ventana", "Scalada", 0);
        pulsarMas(w);
        EXPECT_EQ(sesion::ArchivoConfig().leerEntero("ventana", "Scalada", 0), antes + 1);
    }

    // The company on a server of the test's own, reached through the remote profile "Central"
    // by a cashier whose password the server checks.
    void prepararCentral(prueba::ServidorPropio& servidor, const QString& carpeta) {
        erp::CarpetaErp erp(carpeta);
        anterior = prueba::prepararEquipo(dir.path(), erp);  // the system database too
        prueba::crearEmpresaInstalada(erp.rutaEmpresa("EMPRESA_A"));
        {
            fb::Conexion cx(prueba::parametrosLocales(erp.rutaEmpresa("EMPRESA_A")));
            fb::Transaccion t(cx);
            const auto r = fb::ScriptSql::ejecutar(
                "insert into zelvan_etiquetado_user (usuario_id, nombre) values (900, 'CAJERO');",
                t, true);
            ASSERT_TRUE(r.exito()) << r.resumen().toStdString();
        }
        for (const QString& ruta :
             {carpeta, carpeta + "/System", erp.rutaSistema(), erp.rutaEmpresa("EMPRESA_A")})
            prueba::ServidorPropio::abrirAlServidor(ruta);
        {
            fb::Conexion cx({"Database=" + erp.rutaSistema(), "user_name=SYSDBA",
                             "password=" + servidor.clave(), "CharacterSet=ISO8859_1",
                             "SQLDialect=3", "Protocol=TCPIP", "Server=" + servidor.servidor(),
                             "DriverID=FB"});
            fb::Transaccion t(cx);
            fb::Consulta q(cx, t);
            q.setSql("create user CAJERO password 'caja123'");
            q.execSql();
            t.commit();
        }
        sesion::ArchivoPerfiles(sesion::ArchivoPerfiles::rutaPredeterminada())
            .agregar("Central", {"0", servidor.servidor(), "1", erp.carpetaDatos()});
    }

    // Said once, in the program's words, with the choice of connecting again.
    static void esAvisoDeConexionPerdida(const plataforma::UiPrueba::Caja& caja) {
        EXPECT_EQ(caja.icono, Icono::Advertencia);
        EXPECT_EQ(caja.titulo, "Zelvan Etiquetado");
        EXPECT_EQ(caja.botones, plataforma::Boton::Si | plataforma::Boton::No);
        EXPECT_TRUE(caja.texto.startsWith("Se perdió la conexión con el servidor"))
            << caja.texto.toStdString();
        EXPECT_TRUE(caja.texto.contains("no se realizó")) << caja.texto.toStdString();
    }

    QTemporaryDir dir;
    QString anterior = QDir::currentPath();
    plataforma::UiPrueba ui;
    prueba::Modales modales;
};

}  // namespace

// A server restarted under the program: the next command that reaches the database says once
// that the connection was lost and offers a new one; declined, the program goes on.
TEST_F(FallasTest, ConexionPerdidaEnUnMenuSeDiceUnaVezYSigue) {
    prueba::ServidorPropio servidor;
    if (!servidor.disponible())
        GTEST_SKIP() << servidor.motivo().toStdString();
    QTemporaryDir datos(QDir(servidor.carpetaDatos()).filePath("fallasXXXXXX"));
    prepararCentral(servidor, datos.path());

    Programa p(ui);
    iniciar(p.w, "Central", "cajero", "caja123");
    ASSERT_TRUE(ui.cajas.isEmpty()) << ui.cajas.value(0).texto.toStdString();

    servidor.detener();
    ui.respuestas.enqueue(plataforma::Boton::No);
    prueba::elegirMenu(p.w, "Archivo1", "Usuarios1");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ui.cajas.isEmpty(); }, 10000));
    ASSERT_EQ(ui.cajas.size(), 1);
    esAvisoDeConexionPerdida(ui.cajas[0]);
    sigueUsable(p.w);
}

// The server comes back while the notice is open: the program attaches again with the
// session's profile, user and password, reads the list again, and the next "Imprimir" prints.
// The command that met the loss is not replayed.
TEST_F(FallasTest, ServidorReiniciadoSeReconectaDesdeElAvisoYSeImprime) {
    prueba::ServidorPropio servidor;
    if (!servidor.disponible())
        GTEST_SKIP() << servidor.motivo().toStdString();
    const QString cola = qEnvironmentVariable("ETIQUETADO_CUPS_COLA");
    if (cola.isEmpty())
        GTEST_SKIP() << "no print queue: scripts/test starts one (scripts/lib/cups.sh)";
    QTemporaryDir datos(QDir(servidor.carpetaDatos()).filePath("fallasXXXXXX"));
    prepararCentral(servidor, datos.path());
    ui.impresorasFijas = QStringList{cola};

    Programa p(ui);
    p.dm.salida().setCarpetaReportes(QStringLiteral(ETIQUETADO_REPORTES));
    p.w.recargarFormatos();  // the start-up then selects the first, as on a first start
    iniciar(p.w, "Central", "cajero", "caja123");
    ASSERT_TRUE(ui.cajas.isEmpty()) << ui.cajas.value(0).texto.toStdString();
    ASSERT_GT(p.w.lista().AgregarArticulo(1001, 1, "", "", "", QDate::currentDate()), 0);
    p.w.lista().ActualizarListado();
    auto* imprimir = control<QPushButton>(p.w, "btnImprimirCod");
    ASSERT_TRUE(imprimir->isEnabled());
    ASSERT_FALSE(p.w.formatoSeleccionado().isEmpty());
    const int antes = prueba::ultimoTrabajo(cola);

    servidor.detener();
    ui.alMostrar = [&servidor](const plataforma::UiPrueba::Caja& caja) {
        if (caja.texto.startsWith("Se perdió la conexión"))
            servidor.reanudar();
    };
    QTest::mouseClick(imprimir, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ui.cajas.isEmpty(); }, 10000));
    ui.alMostrar = {};
    ASSERT_EQ(ui.cajas.size(), 1) << ui.cajas.last().texto.toStdString();
    esAvisoDeConexionPerdida(ui.cajas[0]);  // answered "Sí": the box's first button
    EXPECT_TRUE(p.w.ocupado().Idle());
    EXPECT_EQ(p.w.lista().modelo().rowCount(), 1);
    EXPECT_EQ(prueba::ultimoTrabajo(cola), antes);

    QTest::mouseClick(imprimir, Qt::LeftButton);
    EXPECT_EQ(prueba::trabajosNuevos(cola, antes, 1).size(), 1);
    EXPECT_EQ(ui.cajas.size(), 1) << ui.cajas.last().texto.toStdString();
}

// A local profile whose folder this machine's server serves goes through that server, which
// checks the password: a wrong one is refused with the engine's reason, and the embedded engine,
// which would take any, is not tried. The status bar tells which way the session went.
TEST_F(FallasTest, PerfilLocalConServidorEnElEquipoExigeLaContrasena) {
    prueba::ServidorPropio servidor;
    if (!servidor.disponible())
        GTEST_SKIP() << servidor.motivo().toStdString();
    QTemporaryDir datos(QDir(servidor.carpetaDatos()).filePath("fallasXXXXXX"));
    prepararCentral(servidor, datos.path());  // "Local" names the same folder
    sesion::ArchivoConfig().escribirEntero("Conexion", "PuertoLocal", servidor.puerto());

    Programa p(ui);
    modales.luego<sesion::TfrmLogear>([this](sesion::TfrmLogear* d) {
        control<QLineEdit>(*d, "edUsuario")->setText("cajero");
        control<QLineEdit>(*d, "edPass")->setText("otra");
        auto* perfiles = control<QComboBox>(*d, "cboConexion");
        perfiles->setCurrentIndex(perfiles->findText("Local"));
        QTest::mouseClick(control<QPushButton>(*d, "btnAceptar"), Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        ASSERT_EQ(ui.cajas.size(), 1);
        EXPECT_EQ(ui.cajas[0].icono, Icono::Error);
        EXPECT_TRUE(ui.cajas[0].texto.startsWith("Error al tratar de realizar la conexión\n"));
        EXPECT_TRUE(ui.cajas[0].texto.contains("password")) << ui.cajas[0].texto.toStdString();

        control<QLineEdit>(*d, "edPass")->setText("caja123");
        QTest::mouseClick(control<QPushButton>(*d, "btnAceptar"), Qt::LeftButton);
    });
    prueba::responderEmpresa(modales);
    ASSERT_TRUE(prueba::abrirVentana(p.w, ui));
    EXPECT_EQ(ui.cajas.size(), 1) << ui.cajas.last().texto.toStdString();
    EXPECT_EQ(p.dm.fdConexion.via(), fb::Conexion::Via::ServidorLocal);
    EXPECT_EQ(control<QLabel>(p.w, "estBarraPanel2")->text(),
              QStringLiteral("Servidor local (puerto %1)").arg(servidor.puerto()));
}

// The settings file cannot be written while a command runs: its own error shows, and the program
// goes on.
TEST_F(FallasTest, ConfiguracionDeSoloLecturaMuestraElErrorDelArchivoYSigue) {
    erp::CarpetaErp erp(dir.filePath("datos"));
    anterior = prueba::prepararEquipo(dir.path(), erp);
    prueba::crearEmpresaInstalada(erp.rutaEmpresa("EMPRESA_A"));
    Programa p(ui);
    iniciar(p.w, "Local", "SYSDBA", "");
    ASSERT_TRUE(ui.cajas.isEmpty()) << ui.cajas.value(0).texto.toStdString();

    {
        SoloLectura bloqueo(QDir::currentPath());
        if (!bloqueo.lista())
            GTEST_SKIP() << "no read-only mount here (needs root)";
        pulsarMas(p.w);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !ui.cajas.isEmpty(); }, 10000));
        ASSERT_EQ(ui.cajas.size(), 1);
        EXPECT_EQ(ui.cajas[0].icono, Icono::Error);
        EXPECT_TRUE(ui.cajas[0].texto.startsWith("No se puede guardar"))
            << ui.cajas[0].texto.toStdString();
        EXPECT_TRUE(ui.cajas[0].texto.contains("config.xml")) << ui.cajas[0].texto.toStdString();
    }
    sigueUsable(p.w);
}
