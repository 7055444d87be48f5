/*
 * Drives sign-in end to end. TfrmLogear lists the profiles from ArchivoPerfiles, connects TDM's
 * fdConexion to the chosen profile's system database and fills dm.sesion. TfrmEmpresa then lists
 * the companies that session may enter and records the choice through ArchivoConfig, and
 * TDM::Conexion reopens fdConexion on that company. The fixture moves XDG_DATA_HOME and the
 * working folder into a temporary directory, builds ERP databases through erp::CarpetaErp, works
 * the dialogs through their widgets' object names, and lets plataforma::UiPrueba record message
 * boxes and beeps instead of showing them. Tests that need a real password-checking server are
 * skipped unless the environment names one.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "fb/Consulta.h"
#include "fb/ErrorBD.h"
#include "fb/Transaccion.h"
#include "platform/UiPrueba.h"
#include "session/ArchivoConfig.h"
#include "session/ArchivoPerfiles.h"
#include "session/BarraEstado.h"
#include "session/DM.h"
#include "session/TfrmEmpresa.h"
#include "session/TfrmLogear.h"
#include "session/TfrmNewConexion.h"
#include "session/ValoresSesion.h"
#include "support/Archivos.h"
#include "support/BaseErp.h"
#include "support/BaseTemporal.h"
#include "support/ImpresionQt.h"
#include "support/Modales.h"
#include "support/ServidorPropio.h"

using namespace sesion;
using plataforma::Icono;
using prueba::control;

namespace {

using prueba::contenido;

// Records the text given to each status panel so the test can read what TDM displays. It holds
// three entries because panels 0 to 2 are checked, and a higher index would fall outside the list.
struct Barra : BarraEstado {
    QStringList paneles{"", "", ""};
    void textoPanel(int panel, const QString& texto) override { paneles[panel] = texto; }
};

class IngresoTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Per-user data paths resolve inside the temporary folder, and the switch into trabajo
        // makes relative paths such as config.xml land there too.
        qputenv("XDG_DATA_HOME", dir.filePath("comun").toUtf8());
        anterior = QDir::currentPath();
        QDir().mkpath(dir.filePath("trabajo"));
        QDir::setCurrent(dir.filePath("trabajo"));
        // Local profiles open their files in-process unless a test serves them.
        ArchivoConfig().escribirEntero("Conexion", "PuertoLocal", prueba::puertoSinServidor());
    }
    // Restores the previous working folder before dir, and the folder inside it, is removed.
    void TearDown() override { QDir::setCurrent(anterior); }

    // An ERP data folder with the test companies and a local profile "Local" pointing at it.
    erp::CarpetaErp& carpetaLocal(const QStringList& sistema = {erp::kEsquemaSistema,
                                                                erp::kDatosSistema}) {
        // Each call replaces any earlier folder. The system scripts can be swapped, as the
        // exact-name test does to seed its own users.
        carpeta = std::make_unique<erp::CarpetaErp>(dir.filePath("datos"));
        carpeta->crearSistema(sistema);
        carpeta->crearEmpresa("EMPRESA_A");
        carpeta->crearEmpresa("EMPRESA_B");
        ArchivoPerfiles perfiles(ArchivoPerfiles::rutaPredeterminada());
        perfiles.crear();
        // The profile file is created first and Local is added pointing at the new data folder, so
        // the login dialog finds exactly one local profile.
        perfiles.agregar("Local", {"1", "", "0", carpeta->carpetaDatos()});
        return *carpeta;
    }

    // Fills the login as a person would and presses "Aceptar".
    void ingresar(TfrmLogear& dlg, const QString& usuario, const QString& clave,
                  const QString& perfil = "Local") {
        dlg.show();
        QCoreApplication::processEvents();  // the list is filled once the window is up
        control<QLineEdit>(dlg, "edUsuario")->setText(usuario);
        auto* perfiles = control<QComboBox>(dlg, "cboConexion");
        // findText gives -1 for an unknown profile, which leaves the combo with no selection.
        perfiles->setCurrentIndex(perfiles->findText(perfil));
        control<QLineEdit>(dlg, "edPass")->setText(clave);
        // The click runs the dialog's own accept path; result() afterwards tells whether the
        // dialog closed as accepted.
        QTest::mouseClick(control<QPushButton>(dlg, "btnAceptar"), Qt::LeftButton);
    }

    QStringList empresas(TfrmEmpresa& emp) {
        // The rows of LT are read only after show(), which is when these tests expect the list to
        // be filled.
        emp.show();
        QStringList l;
        auto* lista = control<QListWidget>(emp, "LT");
        for (int i = 0; i < lista->count(); ++i) l << lista->item(i)->text();
        return l;
    }

    // Runs the query in a transaction that lives only for this call and returns the first column
    // of the first row.
    QVariant valor(fb::Conexion& cx, const QString& sql) {
        fb::Transaccion t(cx);
        fb::Consulta q(cx, t);
        q.setSql(sql);
        q.open();
        return q.filas().valor(0, 0);
    }

    QTemporaryDir dir;
    QString anterior;
    std::unique_ptr<erp::CarpetaErp> carpeta;
    plataforma::UiPrueba ui;
    // dm is constructed after ui and from it, so the message boxes and beeps its dialogs produce
    // reach the recorder the tests inspect.
    TDM dm{ui};
};

}  // namespace

TEST(ValoresSesion, ListaDeParametrosEnSuOrden) {
    ValoresSesion s;
    s.usuario = "SYSDBA";
    s.contrasena = "clave";
    s.tipoAcceso = "1";
    // With user SYSDBA and tipoAcceso 1, the list has neither a role nor server entries. The
    // CharacterSet and SQLDialect values keep the blank after the equals sign.
    EXPECT_EQ(s.listaParametros("/d/System/Config.fdb"),
              (QStringList{"Database=/d/System/Config.fdb", "user_name=SYSDBA", "password=clave",
                           "CharacterSet= ISO8859_1", "SQLDialect= 3", "DriverID=FB"}));
    // A user other than SYSDBA, here CAJERO, adds the RoleName entry right after the password.
    s.usuario = "CAJERO";
    s.tipoAcceso = "0";
    s.servidor = "srv";
    struct Caso {
        QString protocolo;
        QStringList remotas;
    };
    // Each protocol code adds one Protocol entry before Server, code -1 adds none, and an unknown
    // code such as TCP throws invalid_argument.
    for (const Caso& c : {Caso{"0", {"Protocol=TCPIP", "Server=srv"}},
                          Caso{"1", {"Protocol=NetBEUI", "Server=srv"}},
                          Caso{"2", {"Protocol=SPX", "Server=srv"}}, Caso{"-1", {"Server=srv"}}}) {
        s.protocolo = c.protocolo;
        EXPECT_EQ(
            s.listaParametros("/d/e.fdb"),
            QStringList({"Database=/d/e.fdb", "user_name=CAJERO", "password=clave",
                         "RoleName=USUARIO_MICROSIP", "CharacterSet= ISO8859_1", "SQLDialect= 3"}) +
                c.remotas + QStringList{"DriverID=FB"})
            << c.protocolo.toStdString();
    }
    s.protocolo = "TCP";
    EXPECT_THROW(s.listaParametros("/d/e.fdb"), std::invalid_argument);

    // The System and Config.fdb parts follow the separator the folder ends with, a backslash in
    // the first case and a slash in the second. The last case pins the result for a folder with no
    // final separator.
    EXPECT_EQ(ValoresSesion::rutaSistemaPara("D:\\Datos\\"), "D:\\Datos\\System\\Config.fdb");
    EXPECT_EQ(ValoresSesion::rutaSistemaPara("/srv/datos/"), "/srv/datos/System/Config.fdb");
    EXPECT_EQ(ValoresSesion::rutaSistemaPara("D:\\Datos"), "D:\\DatosSystemsConfig.fdb");
}

TEST_F(IngresoTest, SysdbaEnMinusculasVeTodasLasEmpresas) {
    carpetaLocal();
    TfrmLogear dlg(dm.sesion, dm.config(), dm.fdConexion, dm.ui());
    // The lower-case name is accepted and stored upper-case in the session, and it gets SYSDBA's
    // parameters without a role.
    ingresar(dlg, "sysdba", "");
    ASSERT_EQ(dlg.result(), QDialog::Accepted) << ui.cajas.value(0).texto.toStdString();
    EXPECT_EQ(dm.sesion.usuario, "SYSDBA");
    EXPECT_TRUE(dm.sesion.conectado);
    EXPECT_FALSE(dm.fdConexion.parametros().join('\n').contains("RoleName"));
    EXPECT_EQ(control<QLabel>(dlg, "lblVersion")->text(), "Zelvan Etiquetado 2025  v3.6.1");

    TfrmEmpresa emp(dm.sesion, dm.config(), dm.ui());
    EXPECT_EQ(empresas(emp), (QStringList{"EMPRESA_A", "EMPRESA_B"}));
    control<QListWidget>(emp, "LT")->setCurrentRow(1);
    QTest::mouseClick(control<QPushButton>(emp, "btnAceptar"), Qt::LeftButton);
    EXPECT_EQ(emp.result(), QDialog::Accepted);
    EXPECT_EQ(dm.sesion.empresa, "EMPRESA_B");
    // The remembered company is the chosen row's index, 1 for EMPRESA_B, not its name.
    EXPECT_EQ(ArchivoConfig().leerEntero("Conexion", "Empresa", -1), 1);
    EXPECT_EQ(ArchivoConfig().leerTexto("Conexion", "Usuario", ""), "sysdba");  // as typed

    Barra barra;
    dm.setBarraEstado(&barra);
    // An empty string from Conexion means the reopen on the company worked; afterwards the bar
    // shows the file, the user and the server state.
    EXPECT_EQ(dm.Conexion(), "");
    EXPECT_EQ(barra.paneles[0], carpeta->carpetaDatos() + "EMPRESA_B.fdb");
    EXPECT_EQ(barra.paneles[1], "Usuario: SYSDBA");
    EXPECT_EQ(barra.paneles[2], "Sin servidor: motor embebido");  // none on the port set
    EXPECT_TRUE(dm.fdTrans.active());
    // The engine itself confirms that the attachment is on EMPRESA_B's file.
    EXPECT_EQ(valor(dm.fdConexion, "select mon$database_name from mon$database")
                  .toString()
                  .endsWith("EMPRESA_B.fdb"),
              true);
}

TEST_F(IngresoTest, UsuarioConSusEmpresasEntraConElRol) {
    carpetaLocal();
    TfrmLogear dlg(dm.sesion, dm.config(), dm.fdConexion, dm.ui());
    ingresar(dlg, "cajero", "secreta");
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dm.fdConexion.parametros().contains("RoleName=USUARIO_MICROSIP"));
    EXPECT_EQ(dm.sesion.contrasena, "secreta");
    // The password stays in the session but is never written to config.xml.
    EXPECT_FALSE(contenido("config.xml").contains("secreta"));

    TfrmEmpresa emp(dm.sesion, dm.config(), dm.ui());
    // CAJERO sees only EMPRESA_A, the one company the default system data grants it.
    EXPECT_EQ(empresas(emp), QStringList{"EMPRESA_A"});
    control<QListWidget>(emp, "LT")->setCurrentRow(0);
    // Return on the list accepts just as the button does.
    QTest::keyClick(control<QListWidget>(emp, "LT"), Qt::Key_Return);
    EXPECT_EQ(emp.result(), QDialog::Accepted);
    dm.Conexion();
    // The engine reports the role and the upper-cased user, so the role parameter also took effect
    // on the company database.
    EXPECT_EQ(valor(dm.fdConexion, "select current_role from rdb$database").toString(),
              "USUARIO_MICROSIP");
    EXPECT_EQ(valor(dm.fdConexion, "select current_user from rdb$database").toString(), "CAJERO");
}

// An empty list says why: the user may enter none of the companies, or the profile's folder
// holds none; "Aceptar" is off and Enter only beeps.
TEST_F(IngresoTest, SinEmpresasDicePorQueYSoloQuedaCancelar) {
    carpetaLocal();
    // Two routes lead to an empty list. VISITA has no company rights, and sysdba sees nothing once
    // every company row is deleted from the system database.
    const struct {
        const char* usuario;
        bool carpetaVacia;
        QString indicacion;
    } casos[] = {
        {"visita", false, TfrmEmpresa::kSinAcceso.arg("VISITA")},
        {"sysdba", true,
         TfrmEmpresa::kCarpetaSinEmpresas.arg(QDir::toNativeSeparators(carpeta->carpetaDatos()))},
    };
    // The order of the cases matters: running the deletion first would also empty VISITA's list
    // and hide why it is empty.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.usuario);
        if (c.carpetaVacia) {
            // The rows are removed through a direct local connection to the system database before
            // the sign-in.
            fb::Conexion cx(prueba::parametrosLocales(carpeta->rutaSistema()));
            fb::Transaccion t(cx);
            fb::Consulta q(cx, t);
            for (const char* sql : {"delete from empresas_usuarios", "delete from empresas"}) {
                q.setSql(sql);
                q.execSql();
            }
            t.commit();
        }
        TfrmLogear dlg(dm.sesion, dm.config(), dm.fdConexion, dm.ui());
        ingresar(dlg, c.usuario, "");
        ASSERT_EQ(dlg.result(), QDialog::Accepted);
        TfrmEmpresa emp(dm.sesion, dm.config(), dm.ui());
        EXPECT_TRUE(empresas(emp).isEmpty());
        EXPECT_EQ(control<QLabel>(emp, "lblIndicacion")->text(), c.indicacion);
        EXPECT_FALSE(control<QPushButton>(emp, "btnAceptar")->isEnabled());
        // The beep is counted by ui.pitidos: Enter on an empty list must add exactly one beep and
        // leave the dialog open, and Escape then rejects it.
        const int pitidos = ui.pitidos;
        QTest::keyClick(control<QListWidget>(emp, "LT"), Qt::Key_Return);
        EXPECT_EQ(ui.pitidos, pitidos + 1);
        EXPECT_TRUE(emp.isVisible());
        QTest::keyClick(&emp, Qt::Key_Escape);
        EXPECT_EQ(emp.result(), QDialog::Rejected);
        EXPECT_FALSE(dm.sesion.empresaElegida);
    }
}

// A user name holding "_" must not reach another user's companies through LIKE.
TEST_F(IngresoTest, LaEmpresaSeBuscaPorElNombreExacto) {
    QTemporaryDir scripts;
    const QString usuarios = scripts.filePath("usuarios.sql");
    QFile f(usuarios);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // JUANX1 is granted only EMPRESA_B and JUAN_1 only EMPRESA_A. Matched with LIKE, the
    // underscore would also match the X, and JUAN_1 would wrongly see EMPRESA_B.
    f.write(
        "INSERT INTO EMPRESAS (EMPRESA_ID, NOMBRE_CORTO) VALUES (1, 'EMPRESA_A');\n"
        "INSERT INTO EMPRESAS (EMPRESA_ID, NOMBRE_CORTO) VALUES (2, 'EMPRESA_B');\n"
        "INSERT INTO USUARIOS (USUARIO_ID, NOMBRE, ACCESO_EMPRESAS) VALUES (1, 'JUANX1', 'N');\n"
        "INSERT INTO USUARIOS (USUARIO_ID, NOMBRE, ACCESO_EMPRESAS) VALUES (2, 'JUAN_1', 'N');\n"
        "INSERT INTO EMPRESAS_USUARIOS (USUARIO_ID, EMPRESA_ID) VALUES (1, 2);\n"
        "INSERT INTO EMPRESAS_USUARIOS (USUARIO_ID, EMPRESA_ID) VALUES (2, 1);\n");
    f.close();
    // The standard schema script runs first, followed by this script in place of the default data.
    carpetaLocal({erp::kEsquemaSistema, usuarios});
    TfrmLogear dlg(dm.sesion, dm.config(), dm.fdConexion, dm.ui());
    ingresar(dlg, "juan_1", "");
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    TfrmEmpresa emp(dm.sesion, dm.config(), dm.ui());
    EXPECT_EQ(empresas(emp), QStringList{"EMPRESA_A"});
}

TEST_F(IngresoTest, ArchivoDelErpConSuDeclaracionSeLeeSinCambiarlo) {
    const erp::CarpetaErp& c = carpetaLocal();
    const QString ruta = ArchivoPerfiles::rutaPredeterminada();
    // The ERP's own declaration, with standalone before encoding, must come through a full sign-in
    // unchanged; afterwards the file is compared byte for byte.
    const QByteArray original =
        "<?xml version=\"1.0\" standalone=\"no\" encoding=\"utf-8\"?>\n"
        "<ProgramData><LocalMachine><Software><Microsip><Conexiones>"
        "<Remoto><Tipo_de_acceso>0</Tipo_de_acceso><Nombre_del_servidor>lejos"
        "</Nombre_del_servidor><Protocolo>0</Protocolo><Directorio_de_datos>C:\\Datos\\"
        "</Directorio_de_datos></Remoto>"
        "<Oficina><Tipo_de_acceso>1</Tipo_de_acceso><Nombre_del_servidor/><Protocolo>0"
        "</Protocolo><Directorio_de_datos>" +
        c.carpetaDatos().toUtf8() +
        "</Directorio_de_datos></Oficina>"
        "</Conexiones></Microsip></Software></LocalMachine></ProgramData>\n";
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    TfrmLogear dlg(dm.sesion, dm.config(), dm.fdConexion, dm.ui());
    ingresar(dlg, "SYSDBA", "", "Oficina");
    // Both profiles in the file appear in the combo.
    EXPECT_EQ(control<QComboBox>(dlg, "cboConexion")->count(), 2);
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(contenido(ruta), original);
    // No message box was raised along the way.
    EXPECT_TRUE(ui.cajas.isEmpty());
}

TEST_F(IngresoTest, ArchivoSinConexionesMuestraElMensajeDeEstructura) {
    const QString ruta = ArchivoPerfiles::rutaPredeterminada();
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The chain stops before Conexiones. The dialog must show the structure message once, as a
    // warning, and leave the combo empty.
    f.write(
        "<ProgramData><LocalMachine><Software><Microsip/></Software></LocalMachine>"
        "</ProgramData>");
    f.close();
    TfrmLogear dlg(dm.sesion, dm.config(), dm.fdConexion, dm.ui());
    dlg.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(control<QComboBox>(dlg, "cboConexion")->count(), 0);
    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(ui.cajas[0].texto, "El XML no cuenta con la estructura de conexión Microsip");
    EXPECT_EQ(ui.cajas[0].titulo, "Zelvan");
    EXPECT_EQ(ui.cajas[0].icono, Icono::Advertencia);
}

TEST_F(IngresoTest, CarpetaSinSeparadorFinalFallaConElMensaje) {
    carpetaLocal();
    // chopped(1) drops the final separator, so the system path is the folder run together with the
    // System part, and no such file exists.
    const QString sinSeparador = carpeta->carpetaDatos().chopped(1);
    ArchivoPerfiles(ArchivoPerfiles::rutaPredeterminada())
        .modificar("Local", {"1", "", "0", sinSeparador});
    TfrmLogear dlg(dm.sesion, dm.config(), dm.fdConexion, dm.ui());
    ingresar(dlg, "SYSDBA", "");
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(ui.cajas[0].icono, Icono::Error);
    EXPECT_EQ(ui.cajas[0].titulo, "");
    // Then the engine's own reason (here, no such file).
    EXPECT_TRUE(
        ui.cajas[0].texto.startsWith("Error al tratar de realizar la conexión\n"
                                     "Verifique su conexion,Nombre de usuario y "
                                     "contraseña.\n" +
                                     sinSeparador + "System\\Config.fdb\n"))
        << ui.cajas[0].texto.toStdString();
    // After the failed sign-in, the connection is closed and keeps no parameters from the attempt.
    EXPECT_FALSE(dm.fdConexion.conectada());
    EXPECT_TRUE(dm.fdConexion.parametros().isEmpty());
}

// The workstation number is drawn from the ERP's document generator like any document number:
// the generator only moves forward, and a cashier without rights to alter it gets one.
// The sign-in shows in the middle of the screen.
TEST_F(IngresoTest, ElIngresoSeMuestraAlCentroDeLaPantalla) {
    carpetaLocal();
    // A small parent at the top-left corner would pull a parent-centred dialog away from the
    // middle; the dialog must still land within 40 pixels of the screen's centre.
    QWidget ventana;
    ventana.setGeometry(0, 0, 300, 200);
    ventana.show();
    TfrmLogear dlg(dm.sesion, dm.config(), dm.fdConexion, dm.ui(), &ventana);
    dlg.show();
    // Frame geometry is only final once the window has been exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    const QPoint centro = dlg.screen()->availableGeometry().center();
    EXPECT_LE((dlg.frameGeometry().center() - centro).manhattanLength(), 40)
        << dlg.frameGeometry().center().x() << "," << dlg.frameGeometry().center().y();
    dlg.reject();
}

TEST_F(IngresoTest, GenerarIdSoloAvanzaElGenerador) {
    carpetaLocal();
    {
        // As the ERP has it: its users may draw document numbers.
        fb::Conexion cx(prueba::parametrosLocales(carpeta->rutaEmpresa("EMPRESA_A")));
        fb::Transaccion t(cx);
        fb::Consulta q(cx, t);
        // The grant is made on EMPRESA_A before any session opens, so the role-based CAJERO run
        // can draw a number just as SYSDBA does.
        q.setSql("GRANT USAGE ON SEQUENCE ID_DOCTOS TO ROLE USUARIO_MICROSIP");
        q.execSql();
        t.commit();
    }
    struct Caso {
        const char* usuario;
        int esperado;  // the fixture leaves the generator at 100
    };
    // Both runs share one database, so the expectations follow each other: 100 becomes 101 for
    // SYSDBA, then 102 for CAJERO.
    for (const Caso& c : {Caso{"SYSDBA", 101}, Caso{"CAJERO", 102}}) {
        SCOPED_TRACE(c.usuario);
        // Each user gets a fresh TDM whose session fields are set by hand instead of through the
        // dialogs.
        TDM otro(ui);
        otro.sesion.usuario = c.usuario;
        otro.sesion.tipoAcceso = "1";
        otro.sesion.carpetaDatos = carpeta->carpetaDatos();
        otro.sesion.empresa = "EMPRESA_A";
        otro.Conexion();
        EXPECT_EQ(otro.GenerarID("ID_DOCTOS"), c.esperado);
        // An increment of 0 reads the generator without moving it, which shows the generator
        // itself advanced and not just the returned value.
        EXPECT_EQ(valor(otro.fdConexion, "select gen_id(ID_DOCTOS, 0) from rdb$database").toInt(),
                  c.esperado);
        // GenerarID leaves fdTransOnLine inactive afterwards.
        EXPECT_FALSE(otro.fdTransOnLine.active());
    }
    dm.sesion.usuario = "SYSDBA";
    dm.sesion.tipoAcceso = "1";
    dm.sesion.carpetaDatos = carpeta->carpetaDatos();
    dm.sesion.empresa = "EMPRESA_A";
    dm.Conexion();
    // Both an unknown generator and a name carrying extra SQL text end in ErrorBD.
    EXPECT_THROW(dm.GenerarID("NO_EXISTE"), fb::ErrorBD);
    EXPECT_THROW(dm.GenerarID("ID_DOCTOS,1) from rdb$database --"), fb::ErrorBD);
}

// The server that scripts/test starts on 127.0.0.1, which checks passwords, with the test
// companies in a folder open to it behind the remote profile "Central".
struct Central {
    // Reads the server, SYSDBA's password and a root folder from the environment. If the server or
    // the root is unset, the constructor returns early and remota stays null, so callers check
    // disponible() first.
    Central()
        : servidor(qEnvironmentVariable("ETIQUETADO_FB_SERVIDOR")),
          clave(qEnvironmentVariable("ETIQUETADO_FB_CLAVE")),
          raiz(qEnvironmentVariable("ETIQUETADO_FB_CARPETA")) {
        if (!disponible())
            return;
        // The server runs as its own user: the files must be open to it.
        datos = std::make_unique<QTemporaryDir>(QDir(raiz).filePath("ingresoXXXXXX"));
        remota = std::make_unique<erp::CarpetaErp>(datos->path());
        remota->crearSistema();
        remota->crearEmpresa("EMPRESA_A");
        for (const QString& ruta : {datos->path(), datos->path() + "/System", remota->rutaSistema(),
                                    remota->rutaEmpresa("EMPRESA_A")})
            QFile::setPermissions(ruta, QFileDevice::Permissions(0x7777));
        ArchivoPerfiles perfiles(ArchivoPerfiles::rutaPredeterminada());
        perfiles.crear();
        // Central is a remote profile naming the server, with protocol code 1.
        perfiles.agregar("Central", {"0", servidor, "1", remota->carpetaDatos()});
    }
    // Only the server and the folder are required; the password may be empty.
    bool disponible() const { return !servidor.isEmpty() && !raiz.isEmpty(); }
    // A statement of SYSDBA's on the system database.
    void ejecutar(const QString& sql) const {
        // SYSDBA connects straight to the remote system database with the given password,
        // bypassing the dialogs.
        fb::Conexion cx({"Database=" + remota->rutaSistema(), "user_name=SYSDBA",
                         "password=" + clave, "CharacterSet=ISO8859_1", "SQLDialect=3",
                         "Server=" + servidor, "DriverID=FB"});
        fb::Transaccion t(cx);
        fb::Consulta q(cx, t);
        q.setSql(sql);
        q.execSql();
        t.commit();
    }

    const QString servidor;
    const QString clave;
    const QString raiz;
    std::unique_ptr<QTemporaryDir> datos;
    std::unique_ptr<erp::CarpetaErp> remota;
};

TEST_F(IngresoTest, PerfilRemotoPorElServidor) {
    const Central central;
    if (!central.disponible())
        GTEST_SKIP() << "no Firebird server given";
    const QString& servidor = central.servidor;
    const QString& clave = central.clave;
    const erp::CarpetaErp& remota = *central.remota;

    {
        TfrmLogear dlg(dm.sesion, dm.config(), dm.fdConexion, dm.ui());
        // First a wrong password: the dialog stays open and shows the engine's reason. The reason
        // mentions the password without revealing it.
        ingresar(dlg, "sysdba", clave + "-mala", "Central");
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        EXPECT_TRUE(dlg.isVisible());
        ASSERT_EQ(ui.cajas.size(), 1);
        EXPECT_TRUE(ui.cajas[0].texto.startsWith(
            "Error al tratar de realizar la conexión\n"
            "Verifique su conexion,Nombre de usuario y contraseña.\n" +
            servidor + ":" + remota.carpetaDatos() + "System\\Config.fdb\n"))
            << ui.cajas[0].texto.toStdString();
        EXPECT_TRUE(ui.cajas[0].texto.contains("password")) << ui.cajas[0].texto.toStdString();
        EXPECT_FALSE(ui.cajas[0].texto.contains(clave));
        // The typed name and profile index 0 are remembered even though this sign-in failed.
        EXPECT_EQ(ArchivoConfig().leerTexto("Conexion", "Usuario", ""), "sysdba");
        EXPECT_EQ(ArchivoConfig().leerEntero("Conexion", "Conexion", -1), 0);

        // In the same dialog, the right password now succeeds without reopening the dialog.
        control<QLineEdit>(dlg, "edPass")->setText(clave);
        QTest::mouseClick(control<QPushButton>(dlg, "btnAceptar"), Qt::LeftButton);
        ASSERT_EQ(dlg.result(), QDialog::Accepted) << ui.cajas.last().texto.toStdString();
    }
    const QStringList lista = dm.fdConexion.parametros();
    // Everything after SQLDialect is the remote part of the list, in a fixed order.
    const int dialecto = static_cast<int>(lista.indexOf("SQLDialect= 3"));
    EXPECT_EQ(lista.mid(dialecto + 1),
              (QStringList{"Protocol=NetBEUI", "Server=" + servidor, "DriverID=FB"}));
    // Although Protocol says NetBEUI, the engine reports the attachment as TCP.
    EXPECT_TRUE(valor(dm.fdConexion,
                      "select mon$remote_protocol from mon$attachments "
                      "where mon$attachment_id = current_connection")
                    .toString()
                    .startsWith("TCP"));

    TfrmEmpresa emp(dm.sesion, dm.config(), dm.ui());
    EXPECT_EQ(empresas(emp), (QStringList{"EMPRESA_A", "EMPRESA_B"}));
    control<QListWidget>(emp, "LT")->setCurrentRow(0);
    QTest::mouseClick(control<QPushButton>(emp, "btnAceptar"), Qt::LeftButton);
    EXPECT_EQ(dm.Conexion(), "");
    EXPECT_TRUE(dm.fdTrans.active());
}

// A Firebird user name has at most 31 characters; the server of Debian 12 aborts on a longer
// one, taking every other session with it.
TEST_F(IngresoTest, ElNombreDeUsuarioNoPasaDeLoQueFirebirdAdmite) {
    carpetaLocal();
    TfrmLogear dlg(dm.sesion, dm.config(), dm.fdConexion, dm.ui());
    dlg.show();
    QCoreApplication::processEvents();
    auto* usuario = control<QLineEdit>(dlg, "edUsuario");
    // Ctrl+A selects any remembered name so the typing replaces it; of the 40 characters typed,
    // only 31 remain.
    QTest::keyClick(usuario, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(usuario, QString(40, 'x'));
    EXPECT_EQ(usuario->text(), QString(31, 'x'));
}

// The server gets the password exactly as it was typed: blanks at both ends, "=", ";", both
// quotes and letters outside ASCII; one blank less is refused.
TEST_F(IngresoTest, LaContrasenaLlegaAlServidorTalCualSeEscribio) {
    const Central central;
    if (!central.disponible())
        GTEST_SKIP() << "no Firebird server given";
    const QString clave = QStringLiteral("  a=1; \"b\" 'c' ñú  ");
    QString literal = clave;
    // Single quotes are doubled so the password can sit inside an SQL string literal, and the user
    // is created with it through the Srp plugin.
    literal.replace("'", "''");
    central.ejecutar("create or alter user CLAVE_RARA password '" + literal + "' using plugin Srp");
    struct Intento {
        QString tecleada;
        bool entra;
    };
    // trimmed() loses both outer blanks and chopped(1) only the last one. Both variants must be
    // refused, and only the exact text is accepted.
    for (const Intento& i : {Intento{clave.trimmed(), false}, Intento{clave.chopped(1), false},
                             Intento{clave, true}}) {
        SCOPED_TRACE(i.tecleada.toStdString());
        // Boxes are cleared before each attempt, so the emptiness check reflects that attempt
        // alone.
        ui.cajas.clear();
        TfrmLogear dlg(dm.sesion, dm.config(), dm.fdConexion, dm.ui());
        dlg.show();
        QCoreApplication::processEvents();
        auto* usuario = control<QLineEdit>(dlg, "edUsuario");
        QTest::keyClick(usuario, Qt::Key_A, Qt::ControlModifier);  // over the name remembered
        QTest::keyClicks(usuario, "clave_rara");
        auto* perfiles = control<QComboBox>(dlg, "cboConexion");
        perfiles->setCurrentIndex(perfiles->findText("Central"));
        auto* pass = control<QLineEdit>(dlg, "edPass");
        pass->setFocus();
        for (const QChar letra : i.tecleada)  // one key each, letters outside ASCII too
            QTest::sendKeyEvent(QTest::Click, pass, Qt::Key_unknown, QString(letra),
                                Qt::NoModifier);
        // The field must hold exactly what was typed before the click, so any refusal comes from
        // the sign-in and not from the typing.
        ASSERT_EQ(pass->text(), i.tecleada);
        QTest::mouseClick(control<QPushButton>(dlg, "btnAceptar"), Qt::LeftButton);
        EXPECT_EQ(dlg.result() == QDialog::Accepted, i.entra)
            << ui.cajas.value(0).texto.toStdString();
        EXPECT_EQ(ui.cajas.isEmpty(), i.entra);
        // Closing the connection lets the next attempt start from an unconnected state.
        dm.fdConexion.cerrar();
    }
    central.ejecutar("drop user CLAVE_RARA using plugin Srp");
}

TEST_F(IngresoTest, PrimeraVezSinArchivoSeCreaElPerfil) {
    const QString ruta = ArchivoPerfiles::rutaPredeterminada();
    ASSERT_FALSE(QFile::exists(ruta));
    prueba::Modales modales;
    // The handler registered for TfrmNewConexion fills in the name and folder and accepts once
    // that dialog is opened modally.
    modales.luego<TfrmNewConexion>([](TfrmNewConexion* d) {
        control<QLineEdit>(*d, "edNombre")->setText("Mi Tienda");
        control<QLineEdit>(*d, "edCarpeta")->setText("/srv/datos/");
        QTest::mouseClick(control<QPushButton>(*d, "btnAceptar"), Qt::LeftButton);
    });
    TfrmLogear dlg(dm.sesion, dm.config(), dm.fdConexion, dm.ui());
    dlg.show();
    QCoreApplication::processEvents();
    // With no pending handlers left, the new-profile dialog was opened and handled while the login
    // dialog was being shown with no file present.
    EXPECT_EQ(modales.pendientes(), 0);
    EXPECT_TRUE(QFile::exists(ruta));
    // The profile is saved as Mi_Tienda, with its blank turned into an underscore, and it is the
    // only entry.
    EXPECT_EQ(ArchivoPerfiles(ruta).listar(), QStringList{"Mi_Tienda"});
    auto* perfiles = control<QComboBox>(dlg, "cboConexion");
    ASSERT_EQ(perfiles->count(), 1);
    EXPECT_EQ(perfiles->itemText(0), "Mi_Tienda");
    EXPECT_TRUE(ui.cajas.isEmpty());
}
