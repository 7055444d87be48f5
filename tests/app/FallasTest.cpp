#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "TfrmEtiquetado.h"
#include "database/EmpresaInstalada.h"
#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/ScriptSql.h"
#include "fb/Transaccion.h"
#include "platform/UiPrueba.h"
#include "session/ArchivoConfig.h"
#include "session/ArchivoPerfiles.h"
#include "session/DM.h"
#include "session/TfrmEmpresa.h"
#include "session/TfrmLogear.h"
#include "support/BaseErp.h"
#include "support/BaseTemporal.h"
#include "support/EquipoLocal.h"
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
        modales.luego<sesion::TfrmLogear>([=](sesion::TfrmLogear* d) {
            control<QLineEdit>(*d, "edUsuario")->setText(usuario);
            control<QLineEdit>(*d, "edPass")->setText(clave);
            auto* perfiles = control<QComboBox>(*d, "cboConexion");
            perfiles->setCurrentIndex(perfiles->findText(perfil));
            QTest::mouseClick(control<QPushButton>(*d, "btnAceptar"), Qt::LeftButton);
        });
        modales.luego<sesion::TfrmEmpresa>([](sesion::TfrmEmpresa* d) {
            control<QListWidget>(*d, "LT")->setCurrentRow(0);
            QTest::mouseClick(control<QPushButton>(*d, "btnAceptar"), Qt::LeftButton);
        });
        w.show();
        ASSERT_TRUE(QTest::qWaitFor(
            [&w] { return w.windowTitle().startsWith("Zelvan Etiquetado v"); }, 60000))
            << (ui.cajas.isEmpty() ? std::string() : ui.cajas.last().texto.toStdString());
        ASSERT_FALSE(w.terminado());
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

    QTemporaryDir dir;
    QString anterior = QDir::currentPath();
    plataforma::UiPrueba ui;
    prueba::Modales modales;
};

}  // namespace

// A server restarted under the program: the next menu command that reaches the database shows
// the engine's own text in the program's error box, and the program goes on.
TEST_F(FallasTest, ConexionPerdidaEnUnMenuMuestraElErrorDelMotorYSigue) {
    prueba::ServidorPropio servidor;
    if (!servidor.disponible())
        GTEST_SKIP() << servidor.motivo().toStdString();
    QTemporaryDir datos(QDir(servidor.carpetaDatos()).filePath("fallasXXXXXX"));
    erp::CarpetaErp erp(datos.path());
    anterior = prueba::prepararEquipo(dir.path(), erp);  // the system database too
    prueba::crearEmpresaInstalada(erp.rutaEmpresa("EMPRESA_A"));
    {
        fb::Conexion cx(prueba::parametrosLocales(erp.rutaEmpresa("EMPRESA_A")));
        fb::Transaccion t(cx);
        const auto r = fb::ScriptSql::ejecutar(
            "insert into zelvan_etiquetado_user (usuario_id, nombre) values (900, 'CAJERO');", t,
            true);
        ASSERT_TRUE(r.exito()) << r.resumen().toStdString();
    }
    for (const QString& ruta :
         {datos.path(), datos.path() + "/System", erp.rutaSistema(), erp.rutaEmpresa("EMPRESA_A")})
        prueba::ServidorPropio::abrirAlServidor(ruta);
    {
        // The server checks passwords: the cashier needs an account on it.
        fb::Conexion cx({"Database=" + erp.rutaSistema(), "user_name=SYSDBA",
                         "password=" + servidor.clave(), "CharacterSet=ISO8859_1", "SQLDialect=3",
                         "Protocol=TCPIP", "Server=" + servidor.servidor(), "DriverID=FB"});
        fb::Transaccion t(cx);
        fb::Consulta q(cx, t);
        q.setSql("create user CAJERO password 'caja123'");
        q.execSql();
        t.commit();
    }
    sesion::ArchivoPerfiles(sesion::ArchivoPerfiles::rutaPredeterminada())
        .agregar("Central", {"0", servidor.servidor(), "1", erp.carpetaDatos()});

    Programa p(ui);
    iniciar(p.w, "Central", "cajero", "caja123");
    ASSERT_TRUE(ui.cajas.isEmpty()) << ui.cajas.value(0).texto.toStdString();

    servidor.detener();
    prueba::elegirMenu(p.w, "Archivo1", "Usuarios1");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ui.cajas.isEmpty(); }, 10000));
    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(ui.cajas[0].icono, Icono::Error);
    EXPECT_EQ(ui.cajas[0].titulo, "Zelvan Etiquetado");
    // The engine's words about the lost connection, not a permission refusal.
    EXPECT_FALSE(ui.cajas[0].texto.isEmpty());
    EXPECT_FALSE(ui.cajas[0].texto.contains("No tiene autorizado"));
    EXPECT_TRUE(ui.cajas[0].texto.contains("connection", Qt::CaseInsensitive) ||
                ui.cajas[0].texto.contains("network", Qt::CaseInsensitive))
        << ui.cajas[0].texto.toStdString();
    sigueUsable(p.w);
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
