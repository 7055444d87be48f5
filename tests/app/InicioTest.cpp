/*
 * Drives the labelling program's start-up and main window end to end, each test against a real
 * local company database built inside a temporary workstation folder. A test installs or builds
 * the company, constructs a Programa and calls FormShow through `iniciar`, with the sign-in
 * answered in advance by `prueba::Modales`. While the program runs, `plataforma::UiPrueba` records
 * every message box in `ui.cajas`, answers questions from `ui.respuestas`, offers fixed printers
 * and collects opened links, and `modales.luego` callbacks act on named dialogs as they open.
 * Assertions read those recorded texts, the tab widgets' visible pages, the configuration file and
 * database rows. Tests that check what persists run a second Programa after the first one's scope
 * has closed, on the same folder and database.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include "Recursos.h"
#include "TfrmAyudaInfo.h"
#include "TfrmEtiquetado.h"
#include "admin/TfrmCP.h"
#include "admin/TfrmConfigModulo.h"
#include "admin/TfrmReportes.h"
#include "database/EmpresaInstalada.h"
#include "fb/Conexion.h"
#include "fb/ScriptSql.h"
#include "fb/Transaccion.h"
#include "historial/EscritorHistorial.h"
#include "historial/TfrmHistorial.h"
#include "labels/GridEtiquetas.h"
#include "labels/ListaEtiquetas.h"
#include "labels/Ocupado.h"
#include "labels/TfrmCalibracion.h"
#include "platform/UiPrueba.h"
#include "platform/UiQt.h"
#include "report/designer/VentanaDisenador.h"
#include "session/ArchivoConfig.h"
#include "session/BarraEstado.h"
#include "session/DM.h"
#include "session/SalidaEtiquetas.h"
#include "session/TfrmEmpresa.h"
#include "session/TfrmLogear.h"
#include "session/ValoresSesion.h"
#include "sources/TabColectora.h"
#include "support/BaseErp.h"
#include "support/BaseTemporal.h"
#include "support/EquipoLocal.h"
#include "support/ImpresionQt.h"
#include "support/Ingreso.h"
#include "support/Menus.h"
#include "support/Modales.h"

using plataforma::Boton;
using plataforma::Icono;

namespace {

// Runs an SQL script on the database at `ruta` in one transaction. Because ASSERT_TRUE sits in a
// void helper, a failing script ends only this helper, not the calling test; the test then carries
// on and reports its own failures.
void ejecutar(const QString& ruta, const QString& sql) {
    fb::Conexion cx(prueba::parametrosLocales(ruta));
    fb::Transaccion t(cx);
    const auto r = fb::ScriptSql::ejecutar(sql, t, true);
    // On failure the script's summary is printed so the failing statement can be found.
    ASSERT_TRUE(r.exito()) << r.resumen().toStdString();
}

// One run of the program: its data module and its main window.
struct Programa {
    // `dm` is declared before `w`, so the data module is built first and handed to the window, and
    // the window is destroyed before the data module it uses.
    explicit Programa(plataforma::Ui& ui) : dm(ui), w(dm) {}
    sesion::TDM dm;
    TfrmEtiquetado w;
};

// Fixture shared by every TEST_F here: a fresh temporary workstation folder per test, a recording
// UI and a queue of dialog callbacks.
class InicioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // `prepararEquipo` returns the working directory it replaces; TearDown puts it back. Tests
        // that write "Reportes" or read the config file use relative paths, so they depend on this
        // working directory.
        anterior = prueba::prepararEquipo(dir.path(), carpeta);
        // Two fixed printers by default; the printer-index tests count on exactly two entries
        // unless a case overrides the list.
        ui.impresorasFijas = QStringList{"Zebra", "Oficina"};
    }
    void TearDown() override { QDir::setCurrent(anterior); }

    // Path of the EMPRESA_A database inside the workstation folder.
    QString empresa() const { return carpeta.rutaEmpresa("EMPRESA_A"); }
    // Leaves a company database in which the module's user and permission tables already exist,
    // which the INSERTs of later tests rely on.
    void empresaInstalada() { prueba::crearEmpresaInstalada(empresa()); }

    // Signs in and chooses EMPRESA_A, then runs the start-up sequence to its end.
    void iniciar(TfrmEtiquetado& w, const QString& usuario = "SYSDBA") {
        // Queues the sign-in answer: the "Local" connection, the given user and an empty third
        // field.
        prueba::responderIngreso(modales, {QStringLiteral("Local"), usuario, {}});
        // FormShow runs the whole start-up before it returns, so `terminado()` can be checked
        // straight after.
        w.FormShow();
    }

    // Texts of all message boxes recorded so far, in the order they were shown.
    QStringList textos() const {
        QStringList l;
        for (const auto& c : ui.cajas) l << c.texto;
        return l;
    }

    // Object names of the pages whose tab is visible, in tab order, so tests compare lists of
    // pages rather than indexes.
    static QStringList tabsVisibles(const TfrmEtiquetado& w, const char* nombre) {
        auto* tabs = w.findChild<QTabWidget*>(nombre);
        QStringList l;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i))
                l << tabs->widget(i)->objectName();
        return l;
    }

    // Declared before `carpeta`, whose initializer reads `dir.filePath`; members are built in this
    // order.
    QTemporaryDir dir;
    QString anterior;
    // The ERP folder sits under "datos" in the temporary directory.
    erp::CarpetaErp carpeta{dir.filePath("datos")};
    plataforma::UiPrueba ui;
    prueba::Modales modales;
};

}  // namespace

// Cancelling the sign-in ends start-up at once: the company dialog callback would fail the test if
// that dialog ever opened.
TEST_F(InicioTest, CancelarElIngresoTerminaSinMas) {
    empresaInstalada();
    Programa p(ui);
    TfrmEtiquetado& w = p.w;
    // Clicks the sign-in dialog's own Cancel button rather than rejecting it, so the button's
    // handler path is what runs.
    modales.luego<sesion::TfrmLogear>([](sesion::TfrmLogear* d) {
        QTest::mouseClick(prueba::control<QPushButton>(*d, "btnCancel"), Qt::LeftButton);
    });
    modales.luego<sesion::TfrmEmpresa>([](sesion::TfrmEmpresa*) { FAIL() << "company dialog"; });
    w.FormShow();
    EXPECT_TRUE(w.terminado());
    // One callback left means the company dialog callback never ran.
    EXPECT_EQ(modales.pendientes(), 1);
    // No message box at all: cancelling is silent.
    EXPECT_TRUE(ui.cajas.isEmpty());
}

// Four versions probe the accepted range from both sides: 1235 and 1242 pass, their neighbours
// 1234 and 1243 end the program with the incompatibility notice.
TEST_F(InicioTest, VersionDelErp) {
    struct Caso {
        int version;
        bool aceptada;
    };
    for (const Caso& c :
         {Caso{1234, false}, Caso{1235, true}, Caso{1242, true}, Caso{1243, false}}) {
        // Each case reinstalls the company, then replaces its version table with exactly one row
        // holding the case's version.
        empresaInstalada();
        ejecutar(empresa(), QStringLiteral("delete from versiones_db;\n"
                                           "insert into versiones_db (version_db) values (%1);")
                                .arg(c.version));
        // Cleared so `textos()` holds only this case's boxes.
        ui.cajas.clear();
        Programa p(ui);
        TfrmEtiquetado& w = p.w;
        iniciar(w);
        // The version number is streamed so a failing case can be told apart.
        EXPECT_EQ(w.terminado(), !c.aceptada) << c.version;
        EXPECT_EQ(textos().contains("Versión no compatible con su base de datos."), !c.aceptada)
            << c.version;
    }
}

// A company built with only the ERP scripts lacks the module's own schema; signing in as SYSDBA
// installs it, shows one information box and ends the program.
TEST_F(InicioTest, SinEsquemaPropioSysdbaLoInstalaYTermina) {
    erp::crearBase(empresa(), prueba::scriptsEmpresa());
    Programa p(ui);
    TfrmEtiquetado& w = p.w;
    // The module configuration dialog that opens after the install is rejected; `pendientes() ==
    // 0` below proves it did open.
    modales.luego<admin::TfrmConfigModulo>([](admin::TfrmConfigModulo* d) { d->reject(); });
    iniciar(w);
    EXPECT_TRUE(w.terminado());
    ASSERT_EQ(ui.cajas.size(), 1);  // no question without the table
    EXPECT_EQ(ui.cajas[0].texto, "Metadatos cargado...");
    // The box carries the program's name as its title and an information icon.
    EXPECT_EQ(ui.cajas[0].titulo, "Zelvan");
    EXPECT_EQ(ui.cajas[0].icono, Icono::Informacion);
    EXPECT_EQ(modales.pendientes(), 0);
}

// The schema stops at step 6, so each start-up moves it forward and then ends; the runs below
// follow that chain until a start-up finally stays open.
TEST_F(InicioTest, EsquemaAnteriorPreguntaAntesDeActualizar) {
    erp::crearBase(empresa(),
                   prueba::scriptsEmpresa() +
                       QStringList{erp::kPropioV3, erp::kPropioV4, erp::kPropioV5, erp::kPropioV6});
    {
        Programa p(ui);
        TfrmEtiquetado& w = p.w;
        // The answer is queued before start-up; the recording UI hands it to the upgrade question.
        ui.respuestas.enqueue(Boton::No);
        iniciar(w);
        EXPECT_TRUE(w.terminado());
        ASSERT_EQ(ui.cajas.size(), 1);
        EXPECT_TRUE(ui.cajas[0].texto.startsWith("Usted cuenta con una versión anterior"));
        // The upgrade question offers exactly Yes and No.
        EXPECT_EQ(ui.cajas[0].botones, Boton::Si | Boton::No);
    }
    {
        // The database is still at step 6, since the previous run answered No.
        ui.cajas.clear();
        Programa p(ui);
        TfrmEtiquetado& w = p.w;
        ui.respuestas.enqueue(Boton::Si);
        iniciar(w);
        EXPECT_TRUE(w.terminado());
        // Only the last box is checked; earlier boxes of this run are not pinned down.
        EXPECT_EQ(textos().last(), "Actualización de Metadatos cargado...");
    }
    // At 7 the templates are current: the steps to 8 and to 9 ask nothing.
    for (int paso = 8; paso <= 9; ++paso) {
        // Each pass starts a new Programa on the database the previous pass upgraded one step
        // further.
        ui.cajas.clear();
        Programa p(ui);
        TfrmEtiquetado& w = p.w;
        iniciar(w);
        EXPECT_TRUE(w.terminado());
        EXPECT_EQ(textos(), QStringList{"Actualización de Metadatos cargado..."}) << paso;
    }
    // With the schema current, start-up neither asks nor ends.
    ui.cajas.clear();
    Programa p(ui);
    TfrmEtiquetado& w = p.w;
    iniciar(w);
    EXPECT_FALSE(w.terminado());
    EXPECT_TRUE(ui.cajas.isEmpty());
}

// A user absent from the module's user table is told so and the program ends.
TEST_F(InicioTest, UsuarioNoRegistradoTermina) {
    empresaInstalada();
    Programa p(ui);
    TfrmEtiquetado& w = p.w;
    iniciar(w, "cajero");
    EXPECT_TRUE(w.terminado());
    EXPECT_EQ(textos(), QStringList{"El usuario no esta registrado, para utilizar la aplicación."});
}

// The cashier's single grant, 15, opens "Ventas" and the always-shown "AppColectora" only; SYSDBA,
// who is not on the user list, gets 11 source tabs and 3 main tabs.
TEST_F(InicioTest, LasPestanasSiguenLosPermisos) {
    empresaInstalada();
    // The row holds the name in upper case while the sign-in uses "cajero"; the start-up still
    // finds the user.
    ejecutar(
        empresa(),
        "insert into zelvan_etiquetado_user (usuario_id, nombre) values (900, 'CAJERO');\n"
        "insert into zelvan_etiquetado_user_priv (usuario_id, id_permiso) values (900, 15);\n");
    {
        Programa p(ui);
        TfrmEtiquetado& w = p.w;
        iniciar(w, "cajero");
        // On failure, every recorded box text is printed joined by '|'.
        ASSERT_FALSE(w.terminado()) << textos().join('|').toStdString();
        EXPECT_EQ(tabsVisibles(w, "Paginas"), (QStringList{"Ventas", "AppColectora"}));
        EXPECT_EQ(tabsVisibles(w, "Principal"), QStringList{"tbEtiqueta"});
        EXPECT_TRUE(ui.cajas.isEmpty());  // no route table: no question about routes
    }
    Programa p(ui);
    TfrmEtiquetado& w = p.w;
    iniciar(w);
    // Without a route table the "Ruta" tab stays hidden even for SYSDBA.
    EXPECT_EQ(tabsVisibles(w, "Paginas").size(), 11);
    EXPECT_FALSE(tabsVisibles(w, "Paginas").contains("Ruta"));
    EXPECT_EQ(tabsVisibles(w, "Principal").size(), 3);
}

// Every key that walks tabs, pressed from every tab the user can stand on, as often as the tab
// widget has tabs (so a full turn would pass every tab of the window): none lands on a tab the
// user may not use. The start-up does not leave the design's first tab showing either, and the
// controls behind a closed tab take no input. A cashier with one grant, and a user with none.
TEST_F(InicioTest, ElTecladoNoLlegaAUnaPestanaSinPermiso) {
    // A cashier with grant 15 and a manager with no grants at all; both sign in under lower-case
    // names.
    empresaInstalada();
    ejecutar(empresa(),
             "insert into zelvan_etiquetado_user (usuario_id, nombre) values (900, 'CAJERO');\n"
             "insert into zelvan_etiquetado_user_priv (usuario_id, id_permiso) values (900, 15);\n"
             "insert into zelvan_etiquetado_user (usuario_id, nombre) values (901, 'GERENTE');\n");
    // One key to press, with its modifiers and its target.
    struct Tecla {
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
        bool enLaBarra;  // pressed on the tab bar; otherwise on the page showing
    };
    // The first four are sent to the page showing (the tab widget's shortcuts), the rest to the
    // tab bar (its own key handling); Ctrl+Tab is tried both ways.
    const Tecla teclas[] = {
        {Qt::Key_Tab, Qt::ControlModifier, false},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, false},
        {Qt::Key_PageDown, Qt::ControlModifier, false},
        {Qt::Key_PageUp, Qt::ControlModifier, false},
        {Qt::Key_Tab, Qt::ControlModifier, true},
        {Qt::Key_Right, Qt::NoModifier, true},
        {Qt::Key_Left, Qt::NoModifier, true},
        {Qt::Key_Down, Qt::NoModifier, true},
        {Qt::Key_Up, Qt::NoModifier, true},
        {Qt::Key_End, Qt::NoModifier, true},
        {Qt::Key_Home, Qt::NoModifier, true},
    };
    struct Caso {
        QString usuario;
        QStringList fuentes;  // the source tabs it may use
    };
    for (const Caso& c :
         {Caso{"cajero", {"Ventas", "AppColectora"}}, Caso{"gerente", {"AppColectora"}}}) {
        // Names the user in every failure raised in this loop.
        SCOPED_TRACE(c.usuario.toStdString());
        ui.cajas.clear();
        Programa p(ui);
        iniciar(p.w, c.usuario);
        ASSERT_FALSE(p.w.terminado()) << textos().join('|').toStdString();
        // The window must be active for key clicks to reach the tab widgets as a user's keys
        // would.
        p.w.show();
        p.w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&p.w));
        auto* principal = prueba::control<QTabWidget>(p.w, "Principal");
        auto* paginas = prueba::control<QTabWidget>(p.w, "Paginas");
        // Start-up lands on the first permitted tab of each widget, not on the design's first tab.
        EXPECT_EQ(principal->currentWidget()->objectName(), "tbEtiqueta");
        EXPECT_EQ(paginas->currentWidget()->objectName(), c.fuentes.first());

        int pulsaciones = 0;
        QStringList fuera;
        // Presses each key `count()` times per tab widget, so even a key that moves one tab per
        // press could go all the way round. Every landing on a page outside `permitidas` is logged
        // as "key -> page".
        const auto recorrer = [&](QTabWidget* tabs, const QStringList& permitidas) {
            for (const Tecla& t : teclas)
                for (int i = 0; i < tabs->count(); ++i) {
                    QWidget* destino =
                        t.enLaBarra ? static_cast<QWidget*>(tabs->tabBar()) : tabs->currentWidget();
                    QTest::keyClick(destino, t.tecla, t.modificadores);
                    ++pulsaciones;
                    const QString mostrada = tabs->currentWidget()->objectName();
                    if (!permitidas.contains(mostrada))
                        fuera << QKeySequence(t.tecla | t.modificadores).toString() + " -> " +
                                     mostrada;
                }
        };
        recorrer(paginas, c.fuentes);
        recorrer(principal, {"tbEtiqueta"});
        // 11 keys, each pressed `count()` times on both widgets: e.g. 12 and 3 pages give 165
        // presses.
        EXPECT_GE(pulsaciones, 11 * (paginas->count() + principal->count()));
        EXPECT_TRUE(fuera.isEmpty()) << fuera.join(", ").toStdString();

        // Each page is checked both ways: a permitted page has a visible tab and is enabled, a
        // forbidden one is hidden and disabled, and every push button on it is disabled.
        for (QTabWidget* tabs : {paginas, principal})
            for (int i = 0; i < tabs->count(); ++i) {
                QWidget* pagina = tabs->widget(i);
                const bool permitida = c.fuentes.contains(pagina->objectName()) ||
                                       pagina->objectName() == "tbEtiqueta";
                EXPECT_EQ(tabs->isTabVisible(i), permitida) << pagina->objectName().toStdString();
                EXPECT_EQ(pagina->isEnabled(), permitida) << pagina->objectName().toStdString();
                if (!permitida) {
                    for (auto* boton : pagina->findChildren<QPushButton*>())
                        EXPECT_FALSE(boton->isEnabled()) << boton->objectName().toStdString();
                }
            }
        // No box at all during the walk: a refusal notice would mean some key tried a forbidden
        // tab.
        EXPECT_TRUE(ui.cajas.isEmpty()) << textos().join('|').toStdString();
    }
}

// A grant taken away while the user works closes its tab at once: walking onto it is refused
// (with the permission's refusal, back where the user was, the list untouched), and so is acting
// on the page showing, whose tab then closes.
TEST_F(InicioTest, UnPermisoRetiradoCierraSuPestanaSinReiniciar) {
    // Grants 14 and 15 open "Compras" and "Ventas"; start-up shows "Compras".
    empresaInstalada();
    ejecutar(
        empresa(),
        "insert into zelvan_etiquetado_user (usuario_id, nombre) values (900, 'CAJERO');\n"
        "insert into zelvan_etiquetado_user_priv (usuario_id, id_permiso) values (900, 14);\n"
        "insert into zelvan_etiquetado_user_priv (usuario_id, id_permiso) values (900, 15);\n");
    Programa p(ui);
    iniciar(p.w, "cajero");
    ASSERT_FALSE(p.w.terminado()) << textos().join('|').toStdString();
    p.w.show();
    p.w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p.w));
    auto* paginas = prueba::control<QTabWidget>(p.w, "Paginas");
    ASSERT_EQ(paginas->currentWidget()->objectName(), "Compras");
    // Ctrl+Tab from "Compras" moves on to "Ventas" while both grants stand.
    QTest::keyClick(paginas->currentWidget(), Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(paginas->currentWidget()->objectName(), "Ventas");
    // A row in the list serves as a probe: a source tab's show handler empties the list, so a row
    // still there means no show handler ran.
    ASSERT_GT(p.w.lista().AgregarArticulo(1001, 2, "", "", "", QDate::currentDate()), 0);
    p.w.lista().ActualizarListado();
    auto* grid = prueba::control<etiquetas::GridEtiquetas>(p.w, "wdgDatos");
    ASSERT_EQ(grid->model()->rowCount(), 1);

    // The grant is removed in the database while the window stays open; the next move toward
    // "Compras" reads it afresh.
    ejecutar(empresa(), "delete from zelvan_etiquetado_user_priv where id_permiso = 14;");
    QTest::keyClick(paginas->currentWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(paginas->currentWidget()->objectName(), "Ventas");
    // The refusal names the permission; the only box is that one, and the page stays on "Ventas".
    EXPECT_EQ(textos(), QStringList{"No tiene autorizado la acción: Compras"});
    EXPECT_EQ(grid->model()->rowCount(), 1);  // no show handler ran, neither Compras' nor Ventas'
    EXPECT_FALSE(tabsVisibles(p.w, "Paginas").contains("Compras"));
    // The page itself is disabled, not only its tab hidden.
    EXPECT_FALSE(prueba::control<QWidget>(p.w, "Compras")->isEnabled());

    // With grant 15 removed, acting on the page showing is refused as well.
    ejecutar(empresa(), "delete from zelvan_etiquetado_user_priv where id_permiso = 15;");
    auto* cargar = prueba::control<QPushButton>(p.w, "btnCargaVT");
    int cargas = 0;
    // Counts emissions of `clicked`; zero below means the press was stopped before the button
    // emitted it.
    QObject::connect(cargar, &QPushButton::clicked, [&cargas] { ++cargas; });
    QTest::mouseClick(cargar, Qt::LeftButton);
    EXPECT_EQ(cargas, 0);
    EXPECT_EQ(textos().last(), "No tiene autorizado la acción: Venta");
    // Its tab closed, the widget falls back to the one source tab left, "AppColectora".
    EXPECT_EQ(paginas->currentWidget()->objectName(), "AppColectora");
    EXPECT_EQ(tabsVisibles(p.w, "Paginas"), QStringList{"AppColectora"});
    EXPECT_FALSE(prueba::control<QWidget>(p.w, "Ventas")->isEnabled());
}

// Assistive tools (and the collector app's installer, which reads it aloud) get the workstation
// number itself from the "App" tab, under its caption "Id. Equipo".
TEST_F(InicioTest, ElNumeroDeEquipoSeLeeConHerramientasDeAccesibilidad) {
    // The label's accessible name must be the number the session holds, and its one label relation
    // must carry the caption.
    empresaInstalada();
    Programa p(ui);
    iniciar(p.w);
    ASSERT_FALSE(p.w.terminado()) << textos().join('|').toStdString();
    p.w.show();
    auto* paginas = prueba::control<QTabWidget>(p.w, "Paginas");
    QTabBar* barra = paginas->tabBar();
    // Clicks the centre of the "AppColectora" tab on the bar, as a user would, rather than setting
    // the index.
    QTest::mouseClick(
        barra, Qt::LeftButton, {},
        barra->tabRect(paginas->indexOf(p.w.findChild<QWidget*>("AppColectora"))).center());
    ASSERT_EQ(paginas->currentWidget()->objectName(), "AppColectora");
    auto* numero = prueba::control<QLabel>(p.w, "lblEquipo");
    QAccessibleInterface* accesible = QAccessible::queryAccessibleInterface(numero);
    // Qt gives null when the widget has no accessible interface.
    ASSERT_NE(accesible, nullptr);
    EXPECT_EQ(accesible->text(QAccessible::Name), QString::number(p.dm.sesion.idEquipo));
    // `relations(QAccessible::Label)` lists the widgets that label this one; exactly one is
    // expected.
    const auto etiquetas = accesible->relations(QAccessible::Label);
    ASSERT_EQ(etiquetas.size(), 1);
    EXPECT_EQ(etiquetas[0].first->text(QAccessible::Name), "Id. Equipo");
}

// SYSDBA reaches "Usuarios" without being on the list, adds a user in lower case and grants it
// "Venta" (its group "Etiquetas" comes along and shows nothing); that user then starts the
// program with only the "Ventas" source tab.
TEST_F(InicioTest, UnUsuarioDadoDeAltaEnPermisosEntraConSusPestanas) {
    // The first block works as SYSDBA in the user administration dialog; the second checks the
    // stored rows; the last signs in as the new user.
    empresaInstalada();
    {
        Programa p(ui);
        iniciar(p.w);
        ASSERT_FALSE(p.w.terminado());
        p.w.show();
        bool atendido = false;
        // The callback runs when the dialog opens: the user grid starts empty, Insert adds a row
        // with a line editor, the name is typed, saved, "Venta" is toggled with Space and the
        // permissions are saved.
        modales.luego<admin::TfrmCP>([&](admin::TfrmCP* d) {
            auto* grid = prueba::control<QTableView>(*d, "wdbUsuario");
            ASSERT_EQ(grid->model()->rowCount(), 0);
            QTest::keyClick(grid, Qt::Key_Insert);
            // The editor is taken from the index widget at the current cell; null would mean
            // Insert opened no editor there.
            auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
            ASSERT_NE(editor, nullptr);
            QTest::keyClicks(editor, "gerente");
            QTest::mouseClick(prueba::control<QPushButton>(*d, "btnGuardarUsuarios"),
                              Qt::LeftButton);
            auto* arbol = prueba::control<QTreeWidget>(*d, "tvPermisos");
            arbol->setCurrentItem(
                arbol->findItems("Venta", Qt::MatchExactly | Qt::MatchRecursive).value(0));
            QTest::keyClick(arbol, Qt::Key_Space);
            QTest::mouseClick(prueba::control<QPushButton>(*d, "btnGrabarPermisos"),
                              Qt::LeftButton);
            atendido = true;
            d->reject();
        });
        // The dialog may open from the event loop, so the test waits up to 10 s for the callback
        // to have run.
        prueba::elegirMenu(p.w, "Archivo1", "Usuarios1");
        ASSERT_TRUE(QTest::qWaitFor([&] { return atendido; }, 10000));
        // Saving user and permissions raises no box.
        EXPECT_TRUE(ui.cajas.isEmpty()) << textos().join('|').toStdString();
    }
    // Reads back what the dialog stored, joining each user to its permission rows ordered by
    // permission id.
    fb::Conexion cx(prueba::parametrosLocales(empresa()));
    fb::Transaccion t(cx);
    fb::Consulta q(cx, t);
    q.setSql(
        "select u.nombre, p.id_permiso, u.usuario_id from zelvan_etiquetado_user u "
        "join zelvan_etiquetado_user_priv p on p.usuario_id = u.usuario_id order by 2");
    q.open();
    // Two rows: "Venta" and its group "Etiquetas", which came along.
    ASSERT_EQ(q.recordCount(), 2);
    // Typed in lower case, the name is stored in upper case.
    EXPECT_EQ(q.fieldByName("NOMBRE"), "GERENTE");
    EXPECT_GT(q.fieldByName("USUARIO_ID").toInt(), 0);  // drawn from ID_CATALOGOS
    q.close();
    // Closed before the next Programa opens the same database.
    cx.cerrar();

    Programa p(ui);
    iniciar(p.w, "gerente");
    ASSERT_FALSE(p.w.terminado()) << textos().join('|').toStdString();
    // Grant of "Venta" gives the same tabs as grant 15 gave the cashier above.
    EXPECT_EQ(tabsVisibles(p.w, "Paginas"), (QStringList{"Ventas", "AppColectora"}));
    EXPECT_EQ(tabsVisibles(p.w, "Principal"), QStringList{"tbEtiqueta"});
}

// Creating the route table makes start-up check the route permission; the cashier lacks it, so one
// refusal is shown and the tab stays hidden.
TEST_F(InicioTest, ConTablaDeRutasSinPermisoSeAvisa) {
    empresaInstalada();
    ejecutar(empresa(),
             "insert into zelvan_etiquetado_user (usuario_id, nombre) values (900, "
             "'CAJERO');\n"
             "create table zelvan_vendedores_conf (zelvan_vendedor_id integer);\n");
    Programa p(ui);
    TfrmEtiquetado& w = p.w;
    iniciar(w, "cajero");
    EXPECT_EQ(textos(), QStringList{"No tiene autorizado la acción: Ruta"});
    EXPECT_FALSE(tabsVisibles(w, "Paginas").contains("Ruta"));
}

// Config values written before start-up: a workstation id that is not a number, a scale of -2 and
// a printer index past the two printers.
TEST_F(InicioTest, EquipoEscalaImpresoraYTitulo) {
    empresaInstalada();
    sesion::ArchivoConfig config;
    config.escribirTexto("Equipo", "idEquipo", "x12");
    config.escribirEntero("ventana", "Scalada", -2);
    config.escribirEntero("Conexion", "idImpresora", 5);
    int equipo = 0;
    {
        Programa p(ui);
        TfrmEtiquetado& w = p.w;
        iniciar(w);
        ASSERT_FALSE(w.terminado()) << textos().join('|').toStdString();
        // Read after start-up: the non-numeric id was replaced by a positive integer, the same one
        // the session uses.
        equipo = config.leerEntero("Equipo", "idEquipo", 0);
        EXPECT_GT(equipo, 0);
        EXPECT_EQ(p.dm.sesion.idEquipo, equipo);
        EXPECT_EQ(w.windowTitle(), "Zelvan Etiquetado v3.6.1 2025");
        EXPECT_EQ(prueba::control<QComboBox>(w, "cbImpresora")->count(), 2);
        // Index 5 fits neither of the two printers, so nothing is chosen.
        EXPECT_EQ(prueba::control<QComboBox>(w, "cbImpresora")->currentIndex(), -1);
        // Each click raises the stored scale by one step and writes it: -2 becomes 0 after two
        // clicks.
        w.Mas1Click();
        w.Mas1Click();
        EXPECT_EQ(config.leerEntero("ventana", "Scalada", 99), 0);
    }
    Programa p(ui);
    TfrmEtiquetado& w = p.w;
    iniciar(w);
    // A second run reads the id written by the first and does not draw a new one.
    EXPECT_EQ(config.leerEntero("Equipo", "idEquipo", 0), equipo);  // drawn once, then kept
}

// A stored index that points at no printer leaves nothing chosen, unless there is only one
// printer to choose.
TEST_F(InicioTest, ConUnaSolaImpresoraSeEligeSinIndiceValido) {
    // Each case sets the printer list and the stored index, then starts a new Programa.
    empresaInstalada();
    struct Caso {
        QStringList impresoras;
        int guardado;
        int elegido;
    };
    // A single printer is chosen whatever the index (-1 or 5); with two, -1 leaves nothing chosen
    // while a valid 1 is kept; with none, index 0 still leaves -1.
    const Caso casos[] = {{{"Zebra"}, -1, 0},
                          {{"Zebra"}, 5, 0},
                          {{"Zebra", "Oficina"}, -1, -1},
                          {{"Zebra", "Oficina"}, 1, 1},
                          {{}, 0, -1}};
    // One config object writes the index before each case's Programa reads it.
    sesion::ArchivoConfig config;
    for (const Caso& c : casos) {
        ui.impresorasFijas = c.impresoras;
        config.escribirEntero("Conexion", "idImpresora", c.guardado);
        Programa p(ui);
        iniciar(p.w);
        ASSERT_FALSE(p.w.terminado()) << textos().join('|').toStdString();
        EXPECT_EQ(prueba::control<QComboBox>(p.w, "cbImpresora")->currentIndex(), c.elegido)
            << c.impresoras.join(',').toStdString() << " " << c.guardado;
    }
}

// "Mas" and "Menos" scale the grid with the rest: its rows and its columns, a column the user
// widened by hand keeping its share.
TEST_F(InicioTest, EscalarPantallaAlcanzaFilasYColumnasDelListado) {
    // Column 1 is widened by hand to 300 px before scaling, to show it keeps its own share.
    empresaInstalada();
    Programa p(ui);
    TfrmEtiquetado& w = p.w;
    iniciar(w);
    ASSERT_FALSE(w.terminado()) << textos().join('|').toStdString();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* grid = w.findChild<etiquetas::GridEtiquetas*>("wdgDatos");
    QHeaderView* columnas = grid->horizontalHeader();
    columnas->resizeSection(1, 300);
    // Row height and the first column's width before any scaling.
    const int fila = grid->verticalHeader()->defaultSectionSize();
    const int primera = columnas->sectionSize(0);
    QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
    EXPECT_GT(grid->verticalHeader()->defaultSectionSize(), fila);
    EXPECT_NEAR(columnas->sectionSize(1), 360, 30);
    EXPECT_NEAR(columnas->sectionSize(0), primera * 1.2, primera * 0.1);
    // Ctrl+O steps back: row height returns exactly, the widened column within 6 px of 300, as
    // rounding allows.
    QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), fila);
    EXPECT_NEAR(columnas->sectionSize(1), 300, 6);
}

// The busy flag is set before start-up to show that start-up clears it.
TEST_F(InicioTest, LaListaTrabajaEnLaVentana) {
    empresaInstalada();
    Programa p(ui);
    TfrmEtiquetado& w = p.w;
    w.ocupado().cargando = true;
    iniciar(w);
    ASSERT_FALSE(w.terminado()) << textos().join('|').toStdString();
    EXPECT_TRUE(w.ocupado().Idle());  // start-up clears the busy flags
    auto* imprimir = prueba::control<QPushButton>(w, "btnImprimirCod");
    // With the list empty the print button is disabled; one added row enables it after the list
    // refreshes.
    EXPECT_FALSE(imprimir->isEnabled());
    const int id = w.lista().AgregarArticulo(1001, 2, "", "", "", QDate::currentDate());
    EXPECT_GT(id, 0);
    w.lista().ActualizarListado();
    EXPECT_TRUE(imprimir->isEnabled());
    auto* grid = prueba::control<etiquetas::GridEtiquetas>(w, "wdgDatos");
    EXPECT_EQ(grid->model()->rowCount(), 1);
    // The footer's first cell counts the rows: "Reg." followed by the count.
    EXPECT_EQ(grid->textoPie(0), "Reg.1");
    // The footer shows right under the grid, inside the window.
    w.resize(1000, 700);
    w.show();
    auto* pie = prueba::control<QWidget>(w, "pieListado");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_TRUE(pie->isVisible());
    EXPECT_GT(pie->height(), 5);
    // Footer and grid in window coordinates: the footer lies inside the window and starts at most
    // 10 px below the grid's bottom edge.
    const QRect enVentana(pie->mapTo(&w, QPoint(0, 0)), pie->size());
    const QRect delGrid(grid->mapTo(&w, QPoint(0, 0)), grid->size());
    EXPECT_TRUE(w.rect().contains(enVentana)) << enVentana.y() << " " << w.height();
    EXPECT_GE(enVentana.top(), delGrid.bottom());
    EXPECT_LE(enVentana.top() - delGrid.bottom(), 10);
}

// The rows left from the last run are in the grid before anything is printed.
TEST_F(InicioTest, LaListaGuardadaSeMuestraAlIniciar) {
    // The first run adds a row and closes; the second shows it at start-up with printing enabled.
    empresaInstalada();
    {
        Programa p(ui);
        iniciar(p.w);
        ASSERT_FALSE(p.w.terminado()) << textos().join('|').toStdString();
        ASSERT_GT(p.w.lista().AgregarArticulo(1001, 3, "", "", "", QDate::currentDate()), 0);
    }
    Programa p(ui);
    iniciar(p.w);
    ASSERT_FALSE(p.w.terminado()) << textos().join('|').toStdString();
    auto* grid = prueba::control<etiquetas::GridEtiquetas>(p.w, "wdgDatos");
    EXPECT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->textoPie(0), "Reg.1");
    EXPECT_TRUE(prueba::control<QPushButton>(p.w, "btnImprimirCod")->isEnabled());
}

// "Editar Formatos de etiqueta" opens the template list without blocking the window, and the
// designer it opens comes up in front and takes input while the list stays open; the list
// shows the folder the output loads from, and the template chosen stays chosen.
TEST_F(InicioTest, ElDisenadorTomaLaEntradaConLaListaDePlantillasAbierta) {
    // Two templates are copied into "Reportes" under the working directory, and the output is
    // pointed there before start-up.
    empresaInstalada();
    QDir().mkpath("Reportes");
    for (const char* n : {"Etiqueta.rtm", "EtiquetaSencilla.rtm"})
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(ETIQUETADO_REPORTES "/") + n, QString("Reportes/") + n));
    Programa p(ui);
    p.dm.salida().setCarpetaReportes(QDir::current().filePath("Reportes"));
    iniciar(p.w);
    ASSERT_FALSE(p.w.terminado()) << textos().join('|').toStdString();
    p.w.show();
    auto* formatos = prueba::control<QListWidget>(p.w, "fReportes");
    // Reloaded after start-up so the list reads the folder just set; row 1 is then chosen and must
    // survive the designer round trip.
    p.w.recargarFormatos();
    formatos->setCurrentRow(1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p.w));

    QMenuBar* barra = p.w.menuBar();
    auto* archivo = p.w.findChild<QMenu*>("Archivo1");
    // The menu is opened by clicking its title on the bar and the action by clicking inside the
    // open menu, with waits for each to show.
    QTest::mouseClick(barra, Qt::LeftButton, {},
                      barra->actionGeometry(archivo->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([archivo] { return archivo->isVisible(); }, 5000));
    QTest::mouseClick(archivo, Qt::LeftButton, {},
                      archivo->actionGeometry(p.w.findChild<QAction*>("Configuracin1")).center());
    auto* reportes = p.w.findChild<TfrmReportes*>();
    ASSERT_NE(reportes, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([reportes] { return reportes->isVisible(); }, 5000));
    // The list offers exactly the two copied files, in this order.
    EXPECT_EQ(reportes->archivos(), (QStringList{"Etiqueta.rtm", "EtiquetaSencilla.rtm"}));
    auto* lista = prueba::control<QListWidget>(*reportes, "ListaArchivos");
    lista->setCurrentRow(0);
    QTest::mouseClick(prueba::control<QPushButton>(*reportes, "btnModificar"), Qt::LeftButton);

    auto* disenador = p.w.findChild<reporte::VentanaDisenador*>();
    ASSERT_NE(disenador, nullptr);
    // No active modal widget: neither the list nor the designer blocks the main window.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowActive(disenador));
    disenador->close();
    // Closing the list relists the main window's formats.
    reportes->close();
    // Relisted on closing, the chosen template still chosen.
    EXPECT_EQ(formatos->currentItem() ? formatos->currentItem()->text() : QString(),
              "EtiquetaSencilla.rtm");
}

// Closing the window writes the chosen printer index and the chosen format row.
TEST_F(InicioTest, AlCerrarSeGuardanImpresoraYFormato) {
    empresaInstalada();
    sesion::ArchivoConfig config;
    {
        Programa p(ui);
        TfrmEtiquetado& w = p.w;
        iniciar(w);
        ASSERT_FALSE(w.terminado());
        prueba::control<QComboBox>(w, "cbImpresora")->setCurrentIndex(1);
        // Row -1 means no format chosen; it is stored as -1.
        prueba::control<QListWidget>(w, "fReportes")->setCurrentRow(-1);
        w.close();
        EXPECT_TRUE(w.terminado());
    }
    // Default 9 lets a missing entry be told apart from a written one.
    EXPECT_EQ(config.leerEntero("Conexion", "idImpresora", 9), 1);
    EXPECT_EQ(config.leerEntero("Conexion", "Formato", 9), -1);
}

// A sheet template remembered from the last session offers its start position ("Empezar en
// fila / columna") as soon as the window is up, as a click on it would.
TEST_F(InicioTest, LaHojaRecordadaMuestraDondeEmpezar) {
    // Stored format 1 is the second file of the folder's listing; the start position fields must
    // be offered without any click.
    empresaInstalada();
    QDir().mkpath("Reportes");
    for (const char* n : {"Etiqueta.rtm", "Hoja3x10Carta.rtm"})
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(ETIQUETADO_REPORTES "/") + n, QString("Reportes/") + n));
    sesion::ArchivoConfig().escribirEntero("Conexion", "Formato", 1);
    Programa p(ui);
    p.dm.salida().setCarpetaReportes(QDir::current().filePath("Reportes"));
    // Here formats are loaded before start-up, so start-up finds the remembered row in the list.
    p.w.recargarFormatos();
    iniciar(p.w);
    ASSERT_FALSE(p.w.terminado()) << textos().join('|').toStdString();
    EXPECT_EQ(p.w.formatoSeleccionado(), "Hoja3x10Carta.rtm");
    auto* columna = p.w.findChild<QWidget*>("edColumnaInicio");
    ASSERT_NE(columna, nullptr);
    // `isHidden` rather than `isVisible`, since the window is never shown and an unshown widget
    // never counts as visible.
    EXPECT_FALSE(columna->isHidden());
}

// The look travels inside the program.
TEST(Recursos, HojaDeEstiloEstaEnElPrograma) {
    // On failure the first 200 characters of the style sheet are printed.
    EXPECT_TRUE(hojaDeEstilo().contains("QMainWindow")) << hojaDeEstilo().left(200).toStdString();
}

// The support link is read from the about box's config section and shown on its label.
TEST_F(InicioTest, AcercaDeSeCierraConUnClicYAbreElEnlace) {
    const sesion::ArchivoConfig config;
    config.escribirTexto(TfrmAyudaInfo::kSeccion, "soporteRemoto", "https://ayuda.tienda.mx");
    TfrmAyudaInfo acerca(ui, config);
    acerca.show();
    EXPECT_EQ(acerca.windowTitle(), "Ayuda");
    auto* enlace = prueba::control<QLabel>(acerca, "lblEnlace");
    EXPECT_EQ(enlace->text(), "https://ayuda.tienda.mx");
    // A click on the link closes the box and opens the URL once through the recording UI.
    QTest::mouseClick(enlace, Qt::LeftButton);
    EXPECT_FALSE(acerca.isVisible());
    ASSERT_EQ(ui.enlaces.size(), 1);
    EXPECT_EQ(ui.enlaces[0], QUrl("https://ayuda.tienda.mx"));

    TfrmAyudaInfo otra(ui, config);
    otra.show();
    // A click elsewhere, on the product label, closes a second box without opening any link.
    QTest::mouseClick(prueba::control<QLabel>(otra, "lblProducto"), Qt::LeftButton);
    EXPECT_FALSE(otra.isVisible());
    EXPECT_EQ(ui.enlaces.size(), 1);
}

// Texts read whole, each as its window shows it under the program's style: the row names what
// is cut, crowded or wrong, empty when nothing is.
TEST_F(InicioTest, TextosCompletos) {
    // The program's style sheet is applied to the whole application for these measurements and
    // cleared at the end so later tests are not affected.
    qApp->setStyleSheet(hojaDeEstilo());
    // Each case returns an empty string when the text shows whole, else what went wrong.
    const struct {
        const char* caso;
        std::function<QString()> falla;
    } casos[] = {
        {"adelgazar barras, en singular y en plural",
         [] {
             // The spin box must say "punto" for one and "puntos" for zero and two.
             etiquetas::TfrmCalibracion d("Zebra", {}, [](const sesion::Calibracion&) {});
             d.show();
             auto* puntos = prueba::control<QSpinBox>(d, "edReduccionBarras");
             QStringList vistos{puntos->text()};
             for (int i = 0; i < 2; ++i) {
                 QTest::keyClick(puntos, Qt::Key_Up);
                 vistos << puntos->text();
             }
             return vistos == QStringList{"0 puntos", "1 punto", "2 puntos"} ? QString()
                                                                             : vistos.join('|');
         }},
        {"zoom del diseñador",
         [this] {
             reporte::VentanaDisenador v(ui);
             v.show();
             auto* zoom = prueba::control<QComboBox>(v, "cboZoom");
             zoom->setCurrentIndex(zoom->findText("Página completa"));
             // Builds the style option the way the combo paints itself, then compares the edit
             // field's width with the width of the text it shows.
             QStyleOptionComboBox o;
             o.initFrom(zoom);
             o.currentText = zoom->currentText();
             const QRect campo = zoom->style()->subControlRect(QStyle::CC_ComboBox, &o,
                                                               QStyle::SC_ComboBoxEditField, zoom);
             const int texto = zoom->fontMetrics().horizontalAdvance(o.currentText);
             return campo.width() >= texto
                        ? QString()
                        : QStringLiteral("%1 px para %2").arg(campo.width()).arg(texto);
         }},
        {"título de un aviso corto",
         [] {
             int ancho = 0;
             // Zero-delay timer fires inside the message box's own event loop: it reads the box's
             // width and closes it, letting `mensaje` return.
             QTimer::singleShot(0, [&ancho] {
                 QWidget* caja = QApplication::activeModalWidget();
                 ancho = caja->width();
                 caja->close();
             });
             plataforma::UiQt().mensaje(Icono::Informacion, "EXPORTACION", "Terminado", Boton::Ok,
                                        nullptr);
             QFont negrita;
             negrita.setBold(true);
             // Bold title width plus a fixed 140 px is the least width the box must reach.
             const int titulo = QFontMetrics(negrita).horizontalAdvance("EXPORTACION") + 140;
             return ancho >= titulo ? QString()
                                    : QStringLiteral("%1 px para %2").arg(ancho).arg(titulo);
         }},
        {"número de equipo y temporizador",
         [] {
             fuentes::TabColectora t;
             t.lblEquipo()->setText("123456");
             t.show();
             // Short wait so layout has placed both widgets.
             QTest::qWait(10);
             const int fin =
                 t.lblEquipo()->x() + t.lblEquipo()->fontMetrics().horizontalAdvance("123456");
             // Gap from the end of the drawn digits to the timer field; under 16 px counts as
             // crowded.
             const int hueco = t.edTemporizador()->x() - fin;
             return hueco >= 16 ? QString() : QStringLiteral("%1 px entre ambos").arg(hueco);
         }},
        {"contactos del acerca de, de config.xml",
         [this] {
             // The config file in the working directory must already carry the sample phone, both
             // as read raw and through `datos`; the case then writes a new phone and checks the
             // about box shows it.
             const sesion::ArchivoConfig config;
             const TfrmAyudaInfo::Datos antes = TfrmAyudaInfo::datos(config);
             if (antes.telefono != "Tel. 000 000 0000" ||
                 config.leerTexto(TfrmAyudaInfo::kSeccion, "telefono", "") != antes.telefono)
                 return QStringLiteral("sin el teléfono de ejemplo en config.xml: ") +
                        antes.telefono;
             config.escribirTexto(TfrmAyudaInfo::kSeccion, "telefono", "Tel. 55 1234 5678");
             TfrmAyudaInfo acerca(ui, config);
             const QString visto = prueba::control<QLabel>(acerca, "lblTelefono")->text();
             return visto == "Tel. 55 1234 5678" ? QString() : visto;
         }},
    };
    // Each case runs in order; a non-empty return fails with the case's name beside it.
    for (const auto& c : casos) EXPECT_EQ(c.falla(), QString()) << c.caso;
    qApp->setStyleSheet(QString());
}

namespace {

// Rows the grid shows whole. A source tab empties the list as it shows: the room counts.
int filasVisibles(const QTableView& grid) {
    // Integer division counts whole rows only: a 250 px viewport with 24 px rows holds 10.
    return grid.viewport()->height() / grid.verticalHeader()->defaultSectionSize();
}

// What of `pagina` a user cannot reach at the window's size: a control outside the window and
// not inside a scroll area that would bring it in.
QStringList fueraDeAlcance(const QWidget& ventana, const QWidget& pagina) {
    QStringList fuera;
    // `findChildren` searches every level below the page; hidden widgets, separate windows and
    // zero-size widgets are skipped.
    for (const QWidget* c : pagina.findChildren<QWidget*>()) {
        if (!c->isVisible() || c->isWindow() || c->size().isEmpty())
            continue;
        bool desplazable = false;
        // Walks the ancestors up to the page: any scroll area among them can bring the control
        // into view.
        for (const QWidget* a = c->parentWidget(); a && a != &pagina; a = a->parentWidget())
            desplazable = desplazable || qobject_cast<const QAbstractScrollArea*>(a);
        const QRect enVentana(c->mapTo(&ventana, QPoint(0, 0)), c->size());
        // Each out-of-reach control is listed by object name or class name, with its position and
        // size in the window.
        if (!desplazable && !ventana.rect().contains(enVentana))
            fuera << QStringLiteral("%1 %2,%3 %4x%5")
                         .arg(c->objectName().isEmpty() ? c->metaObject()->className()
                                                        : c->objectName())
                         .arg(enVentana.x())
                         .arg(enVentana.y())
                         .arg(enVentana.width())
                         .arg(enVentana.height());
    }
    return fuera;
}

}  // namespace

// On the small screens of a shop counter the working list keeps ten rows in view whatever
// source tab shows, every source tab shows whole in its bar, and every tab keeps its controls
// in reach; the output panel goes beside the list only where it cannot stay below it. The sizes
// are those of the whole window a screen gives (a restored window's frame: 8 px each side and a
// 31 px title bar).
TEST_F(InicioTest, ElListadoTomaElEspacioEnPantallasChicas) {
    // Applies the program's style sheet so sizes match what users see; cleared at the end.
    empresaInstalada();
    qApp->setStyleSheet(hojaDeEstilo());
    Programa p(ui);
    TfrmEtiquetado& w = p.w;
    iniciar(w);
    ASSERT_FALSE(w.terminado()) << textos().join('|').toStdString();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* grid = prueba::control<etiquetas::GridEtiquetas>(w, "wdgDatos");
    auto* salida = prueba::control<QWidget>(w, "pGeneracion");
    auto* principal = prueba::control<QTabWidget>(w, "Principal");
    auto* paginas = prueba::control<QTabWidget>(w, "Paginas");
    // Selects a tab by clicking its centre on the bar, then waits briefly for the page to lay out.
    const auto elegir = [](QTabWidget* tabs, int i) {
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
        QTest::qWait(20);
    };
    const struct {
        QSize pantalla;
        bool salidaAlLado;  // with "Código" showing, the shortest source tab
    } casos[] = {{{1024, 600}, true}, {{1366, 700}, false}, {{1920, 1080}, false}};
    for (const auto& c : casos) {
        // Subtracts the frame: 8 px each side and 31 + 8 px tall, e.g. 1024 x 600 asks for 1008 x
        // 561.
        const QSize pedido = c.pantalla - QSize(16, 39);
        w.resize(pedido);
        // Every visible main tab is checked; under the labelling tab each visible source tab,
        // other main tabs once.
        for (int i = 0; i < principal->count(); ++i) {
            if (!principal->isTabVisible(i))
                continue;
            elegir(principal, i);
            const bool etiquetas = principal->widget(i)->objectName() == "tbEtiqueta";
            for (int j = 0; j < (etiquetas ? paginas->count() : 1); ++j) {
                if (etiquetas && !paginas->isTabVisible(j))
                    continue;
                if (etiquetas) {
                    // The tab's rectangle must lie inside the bar, i.e. not scrolled off.
                    EXPECT_TRUE(paginas->tabBar()->rect().contains(paginas->tabBar()->tabRect(j)))
                        << c.pantalla.width() << " " << paginas->tabText(j).toStdString();
                    elegir(paginas, j);
                }
                const std::string caso =
                    QStringLiteral("%1x%2 %3")
                        .arg(c.pantalla.width())
                        .arg(c.pantalla.height())
                        .arg((etiquetas ? paginas->currentWidget() : principal->currentWidget())
                                 ->objectName())
                        .toStdString();
                // A window whose minimum size exceeds the request would grow past it; the failure
                // shows that minimum.
                EXPECT_EQ(w.size(), pedido)
                    << caso << ", the least it takes " << w.minimumSizeHint().width() << "x"
                    << w.minimumSizeHint().height();
                EXPECT_EQ(fueraDeAlcance(w, *principal->widget(i)), QStringList()) << caso;
                if (!etiquetas)
                    continue;
                // The row count applies only with the labelling tab showing, where the list is.
                EXPECT_GE(filasVisibles(*grid), 10) << caso;
                // Panel placement is pinned only on "CodigoFast", the shortest source tab: wholly
                // right of the grid, or wholly below it.
                if (paginas->currentWidget()->objectName() == "CodigoFast") {
                    const QRect g(grid->mapTo(&w, QPoint()), grid->size());
                    const QRect s(salida->mapTo(&w, QPoint()), salida->size());
                    EXPECT_EQ(s.left() > g.right(), c.salidaAlLado) << caso;
                    EXPECT_EQ(s.top() > g.bottom(), !c.salidaAlLado) << caso;
                }
            }
        }
    }
    qApp->setStyleSheet(QString());
}

namespace {

// A print run of another workstation, written by the program's own history writer.
void escribirCorrida(const QString& ruta, const QDateTime& inicio,
                     const QVector<etiquetas::FilaImpresa>& filas) {
    // Any status panel text fails the test, so the writer's errors cannot pass unseen.
    struct SinBarra : sesion::BarraEstado {
        void textoPanel(int, const QString& texto) override {
            ADD_FAILURE() << texto.toStdString();
        }
    } barra;
    sesion::ValoresSesion sesion;
    sesion.usuario = "ALMACEN";
    sesion.idEquipo = 77;
    fb::Conexion cx(prueba::parametrosLocales(ruta));
    // Written under another user and workstation, so the history shows it as "BODEGA (77)".
    historial::EscritorHistorial escritor(cx, sesion, barra, "BODEGA");
    etiquetas::CorridaImpresa c;
    c.inicio = inicio;
    c.formato = "Etiqueta.rtm";
    c.impresora = "Zebra";
    c.filas = filas;
    // Total labels and pages both come from the rows' label counts.
    c.totalEtiquetas = c.etiquetas();
    c.paginas = c.etiquetas();
    escritor.registrar(c);
    // Waits for the writer, then handles pending events so a queued notice would reach the failing
    // panel.
    escritor.esperar();
    QCoreApplication::processEvents();  // a notice would fail the test
}

// Three rows: 1002 has empty notes and lot and a null date, which the reprint test shows as
// blanks.
const QVector<etiquetas::FilaImpresa> kTresFilas{
    {1001, "", "", "", "", 2, "Pasillo 3", "S-0042", "S", QDate(2025, 6, 30)},
    {1002, "", "", "", "", 1, "", "", "", QDate()},
    {1004, "", "", "", "", 5, "Oferta", "L-2401", "L", QDate(2026, 1, 31)}};

}  // namespace

// The history opens only with its permission, from its keys as from the menu; granted, the same
// keys open it, and taken away again, the menu is refused.
TEST_F(InicioTest, ElHistorialPideSuPermisoPorTeclasYMenu) {
    // Grant 8 alone does not give the history; grant 21 does, as the steps below show.
    empresaInstalada();
    ejecutar(empresa(),
             "insert into zelvan_etiquetado_user (usuario_id, nombre) values (900, 'CAJERO');\n"
             "insert into zelvan_etiquetado_user_priv (usuario_id, id_permiso) values (900, 8);\n");
    Programa p(ui);
    iniciar(p.w, "cajero");
    ASSERT_FALSE(p.w.terminado()) << textos().join('|').toStdString();
    p.w.show();
    p.w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p.w));
    int abierto = 0;
    // Ctrl+Shift+H opens the history.
    const auto teclas = [&p] {
        QTest::keyClick(&p.w, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    };
    const QString kNegado = "No tiene autorizado la acción: Historial de impresión";

    teclas();
    EXPECT_EQ(textos(), QStringList{kNegado});

    ejecutar(
        empresa(),
        "insert into zelvan_etiquetado_user_priv (usuario_id, id_permiso) values (900, 21);\n");
    // Counts each opening of the history dialog and rejects it.
    modales.luego<historial::TfrmHistorial>([&](historial::TfrmHistorial* d) {
        ++abierto;
        d->reject();
    });
    teclas();
    EXPECT_TRUE(QTest::qWaitFor([&] { return abierto == 1; }, 5000));

    // After the grant is removed, the second callback must stay unused and the menu shows the
    // refusal again.
    ejecutar(empresa(), "delete from zelvan_etiquetado_user_priv where id_permiso = 21;\n");
    modales.luego<historial::TfrmHistorial>([&](historial::TfrmHistorial* d) {
        ++abierto;
        d->reject();
    });
    prueba::elegirMenu(p.w, "Archivo1", "Historial1");
    // Handles pending events so a history opened from the event loop would have counted before the
    // checks.
    QCoreApplication::processEvents();
    EXPECT_EQ(textos(), QStringList(2, kNegado));
    EXPECT_EQ(abierto, 1);
}

// "Reimprimir" with two rows chosen puts those two into the list, in the order they printed,
// with their counts, notes, lots and expiry dates; with none chosen, every row of the run.
TEST_F(InicioTest, ReimprimirPoneLasFilasDeLaCorridaEnElListado) {
    // A run from a day earlier, written as another workstation, is in the history when the program
    // starts.
    empresaInstalada();
    escribirCorrida(empresa(), QDateTime::currentDateTime().addDays(-1), kTresFilas);
    Programa p(ui);
    iniciar(p.w);
    ASSERT_FALSE(p.w.terminado()) << textos().join('|').toStdString();
    p.w.show();
    p.w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p.w));
    // Formats each list row as id, count, note, lot, type and ISO date, so both order and fields
    // can be compared.
    const auto listado = [&p] {
        QStringList r;
        const etiquetas::ModeloListado& m = p.w.lista().modelo();
        for (int f = 0; f < m.rowCount(); ++f) {
            const etiquetas::FilaImpresa i = etiquetas::filaImpresa(m, f);
            r << QStringLiteral("%1 x%2 %3 %4 %5 %6")
                     .arg(i.articuloId)
                     .arg(i.etiquetas)
                     .arg(i.nota, i.serieLote, i.tipo, i.caducidad.toString(Qt::ISODate));
        }
        return r;
    };
    // Opens the history through the menu; the callback checks the one run and its three rows,
    // Ctrl-clicks each listed row into the selection and presses "Reimprimir".
    const auto reimprimir = [&](const QVector<int>& elegidas) {
        bool hecho = false;
        modales.luego<historial::TfrmHistorial>([&](historial::TfrmHistorial* d) {
            auto* corridas = prueba::control<QTableView>(*d, "tvCorridas");
            ASSERT_EQ(corridas->model()->rowCount(), 1);
            EXPECT_EQ(corridas->model()->index(0, historial::ModeloCorridas::Equipo).data(),
                      "BODEGA (77)");
            auto* filas = prueba::control<QTableView>(*d, "tvFilas");
            ASSERT_EQ(filas->model()->rowCount(), 3);
            for (int f : elegidas)
                QTest::mouseClick(filas->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                  filas->visualRect(filas->model()->index(f, 0)).center());
            QTest::mouseClick(prueba::control<QPushButton>(*d, "btnReimprimir"), Qt::LeftButton);
            hecho = true;
        });
        prueba::elegirMenu(p.w, "Archivo1", "Historial1");
        ASSERT_TRUE(QTest::qWaitFor([&] { return hecho; }, 10000));
    };

    // Rows chosen in the order 2 then 0 come back in printed order: 1001 before 1004.
    reimprimir({2, 0});
    EXPECT_EQ(listado(), QStringList({"1001 x2 Pasillo 3 S-0042 S 2025-06-30",
                                      "1004 x5 Oferta L-2401 L 2026-01-31"}));
    // One box reports how many rows were added.
    EXPECT_EQ(textos(), QStringList{historial::TfrmHistorial::kAgregadas.arg(2)});
    // Emptied so the second reprint's rows stand alone.
    p.w.lista().LimpiarLista();
    reimprimir({});
    // With none chosen every row comes back; 1002's empty fields and null date leave four trailing
    // spaces.
    EXPECT_EQ(listado(), QStringList({"1001 x2 Pasillo 3 S-0042 S 2025-06-30", "1002 x1    ",
                                      "1004 x5 Oferta L-2401 L 2026-01-31"}));
}

// Runs older than the days the module settings keep go, with their rows, when SYSDBA starts the
// program, and only then.
TEST_F(InicioTest, LaRetencionBorraLasCorridasViejasAlEntrarSysdba) {
    // Run 1 is 40 days old with three rows, run 2 20 days old with two; retention is set to 30
    // days.
    empresaInstalada();
    const QDateTime ahora = QDateTime::currentDateTime();
    escribirCorrida(empresa(), ahora.addDays(-40), kTresFilas);
    escribirCorrida(empresa(), ahora.addDays(-20), kTresFilas.mid(1));
    ejecutar(empresa(),
             "update zelvan_etiquetado_conf set valor_int = 30 where configuracion = "
             "'DIAS_HISTORIAL';\n"
             "insert into zelvan_etiquetado_user (usuario_id, nombre) values (900, 'CAJERO');\n");
    // Reads run ids in order and the detail row count, e.g. "1,2 / 5", from the one row of
    // RDB$DATABASE.
    const auto quedan = [this] {
        fb::Conexion cx(prueba::parametrosLocales(empresa()));
        fb::Transaccion t(cx);
        fb::Consulta q(cx, t);
        q.setSql(
            "select (select list(ID_CORRIDA) from (select ID_CORRIDA from ZELVAN_ETIQUETADO_HIST "
            "order by 1)) || ' / ' || (select count(*) from ZELVAN_ETIQUETADO_HIST_DET) as R "
            "from RDB$DATABASE");
        q.open();
        return q.fieldByName("R").toString();
    };
    struct Caso {
        const char* usuario;
        const char* quedan;
    };
    // The cashier goes first, so its run proves nothing is deleted; SYSDBA then leaves only run 2
    // and its two rows.
    for (const Caso& c : {Caso{"cajero", "1,2 / 5"}, Caso{"SYSDBA", "2 / 2"}}) {
        Programa p(ui);
        iniciar(p.w, c.usuario);
        ASSERT_FALSE(p.w.terminado()) << textos().join('|').toStdString();
        EXPECT_EQ(quedan(), c.quedan) << c.usuario;
    }
}
