/*
 * Exercises the article search dialog against a company database freshly built in a temporary
 * folder. Each test creates a session, points its connection at that company and builds the dialog
 * over a shared `localizado` record, which receives the chosen article. Searches run either
 * directly through BuscarClaves/BuscarNombre, or modally: a callback is queued with modales.luego,
 * then CargarClaves/CargarNombre opens the dialog and the callback runs while it is open. Results
 * are read back from the grid's model, where column 0 holds keys and column 1 names.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "platform/UiPrueba.h"
#include "session/ArchivoConfig.h"
#include "session/DM.h"
#include "sources/ArticuloLocalizado.h"
#include "sources/TfrmBusqueda.h"
#include "support/BaseErp.h"
#include "support/BaseTemporal.h"
#include "support/Modales.h"

using fuentes::TfrmBusqueda;
using prueba::control;

namespace {

const QString kCable = QStringLiteral("Cable eléctrico calibre 12");
const QString kMartillo = QStringLiteral("Martillo de uña 16 oz");
const QString kPanuelo = QStringLiteral("Pañuelo Algodón");
const QString kTornillo = QStringLiteral("Tornillo 1/4");
const QString kTuerca = QStringLiteral("Tuerca 1/4");

// A key sent where the keyboard focus is, as typing does.
void teclear(Qt::Key tecla) {
    // An assertion here ends the helper, so the test fails instead of sending a key when no widget
    // has focus.
    QWidget* foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    QTest::keyClick(foco, tecla);
}

class Busqueda : public ::testing::Test {
protected:
    // The working folder changes before the session is created, so config.xml is written under
    // `carpeta`, where LasOpcionesSeRecuerdanEnConfig reads it back.
    void SetUp() override {
        ASSERT_TRUE(carpeta.isValid());
        anterior = QDir::currentPath();
        QDir::setCurrent(carpeta.path());
        // `dm` and `dlg` are optionals so they can be built only after the folder change and torn
        // down in a chosen order.
        dm.emplace(ui);
        erp::CarpetaErp erp(carpeta.path());
        dm->fdConexion.setParametros(prueba::parametrosLocales(erp.crearEmpresa("EMPRESA")));
        // The dialog is given the session's connection, config and ui, plus `localizado`, the
        // record it fills with the chosen article.
        dlg.emplace(dm->fdConexion, dm->config(), dm->ui(), localizado);
    }
    void TearDown() override {
        // The test fails if anything is left in ui.cajas, and the first entry's text is printed.
        EXPECT_TRUE(ui.cajas.isEmpty()) << ui.cajas.value(0).texto.toStdString();
        // The dialog goes before the session it was built from, and the old working folder is
        // restored last.
        dlg.reset();
        dm.reset();
        QDir::setCurrent(anterior);
    }

    QTableView* grid() { return control<QTableView>(*dlg, "grdResultado"); }
    QLineEdit* dato() { return control<QLineEdit>(*dlg, "edDato"); }
    QCheckBox* cualquierPosicion() { return control<QCheckBox>(*dlg, "cheCualquierPosicion"); }
    QCheckBox* mayMin() { return control<QCheckBox>(*dlg, "cheMayMin"); }

    // Every row of column `c` is read as text, in grid order, so whole results can be compared at
    // once.
    QStringList columna(int c) {
        QStringList valores;
        const QAbstractItemModel* m = grid()->model();
        for (int r = 0; r < m->rowCount(); ++r) valores << m->index(r, c).data().toString();
        return valores;
    }
    QStringList nombres() { return columna(1); }

    void opciones(bool cualquier, bool mayusculas) {
        cualquierPosicion()->setChecked(cualquier);
        mayMin()->setChecked(mayusculas);
    }

    QTemporaryDir carpeta;
    QString anterior;
    plataforma::UiPrueba ui;
    std::optional<sesion::TDM> dm;
    fuentes::ArticuloLocalizado localizado;
    std::optional<TfrmBusqueda> dlg;
    prueba::Modales modales;
};

TEST_F(Busqueda, LasOpcionesDecidenDondeYComoCoincideElTexto) {
    using M = TfrmBusqueda::Modo;
    struct Caso {
        M modo;
        const char* texto;
        bool cualquier;
        bool mayusculas;
        QStringList esperados;
    };
    // For example, "1/4" with both boxes unticked finds nothing because no name starts with it;
    // with "anywhere" ticked it finds Tornillo and Tuerca. "R-014" narrows the matching keys to
    // Tornillo alone.
    const Caso casos[] = {
        // Unticked: the start only, case and accents ignored.
        {M::Nombre, "tornillo", false, false, {kTornillo}},
        {M::Nombre, "  TORNILLO ", false, false, {kTornillo}},
        {M::Nombre, "1/4", false, false, {}},
        {M::Nombre, "algodon", false, false, {}},
        {M::Claves, "tor", false, false, {kTornillo}},
        {M::Claves, "014", false, false, {}},
        // Anywhere, case and accents ignored.
        {M::Nombre, "1/4", true, false, {kTornillo, kTuerca}},
        {M::Nombre, "ALGODON", true, false, {kPanuelo}},
        {M::Claves, "014", true, false, {kTornillo, kTuerca}},
        // Case matched: accents count too.
        {M::Nombre, "tornillo", false, true, {}},
        {M::Nombre, "Tornillo", false, true, {kTornillo}},
        {M::Nombre, "Algodón", false, true, {}},
        {M::Nombre, "Algodón", true, true, {kPanuelo}},
        {M::Nombre, "algodón", true, true, {}},
        {M::Nombre, "Algodon", true, true, {}},
        {M::Claves, "tor", false, true, {}},
        {M::Claves, "TOR", false, true, {kTornillo}},
        {M::Claves, "-014", true, true, {kTornillo, kTuerca}},
        {M::Claves, "R-014", true, true, {kTornillo}},
        // Wildcards are plain characters.
        {M::Nombre, "T%", false, false, {}},
        {M::Nombre, "T_rnillo", true, true, {}},
        {M::Claves, "%", true, false, {}},
        // Longer than the key column.
        {M::Claves, "7501000000042-7501000000042", false, false, {}},
        {M::Claves, "7501000000042-7501000000042", true, true, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(::testing::Message()
                     << (c.modo == M::Claves ? "clave " : "nombre ") << c.texto
                     << " cualquier=" << c.cualquier << " mayMin=" << c.mayusculas);
        opciones(c.cualquier, c.mayusculas);
        // A key that matches nothing empties the grid first, so a case expecting no rows cannot
        // pass on the previous case's rows.
        dlg->BuscarClaves("ZZZ-NO-EXISTE");  // empties the grid between cases
        ASSERT_EQ(dlg->resultados(), 0);
        if (c.modo == M::Claves)
            dlg->BuscarClaves(QString::fromUtf8(c.texto));
        else
            dlg->BuscarNombre(QString::fromUtf8(c.texto));
        EXPECT_EQ(nombres(), c.esperados);
    }
}

TEST_F(Busqueda, CadaClaveEsUnaFilaYElNombreTraeUnaClaveDelArticulo) {
    // A key shared by two articles yields one row per article, each showing that key.
    dlg->BuscarClaves("7501000000042");
    EXPECT_EQ(nombres(), (QStringList{kCable, kMartillo}));
    EXPECT_EQ(columna(0), (QStringList{"7501000000042", "7501000000042"}));

    opciones(true, false);
    dlg->BuscarNombre("pañuelo");
    // A name search shows one of the article's keys in column 0.
    EXPECT_EQ(columna(0), QStringList{"7501000000035"});
    // The column widths are fixed values, 125 and 342.
    EXPECT_EQ(grid()->horizontalHeader()->sectionSize(0), 125);
    EXPECT_EQ(grid()->horizontalHeader()->sectionSize(1), 342);
    EXPECT_EQ(grid()->model()->headerData(0, Qt::Horizontal).toString(), "Clave");
    EXPECT_EQ(grid()->model()->headerData(1, Qt::Horizontal).toString(), "Nombre");
}

TEST_F(Busqueda, UnaBusquedaDeBlancosNoHaceNada) {
    // Blank or whitespace-only searches leave the rows of the last real search, here "tor", in
    // place.
    dlg->BuscarClaves("tor");
    dlg->BuscarClaves("   ");
    dlg->BuscarNombre("\t ");
    EXPECT_EQ(nombres(), QStringList{kTornillo});

    // Text set before CargarClaves seeds the field when the dialog opens. Blank text triggers no
    // search, and focus stays in the field.
    dlg->setDato("   ");
    modales.luego<TfrmBusqueda>([&](TfrmBusqueda* d) {
        EXPECT_EQ(nombres(), QStringList{kTornillo});  // untouched
        EXPECT_EQ(QApplication::focusWidget(), dato());
        d->reject();
    });
    // A rejected dialog makes CargarClaves return 0.
    EXPECT_EQ(dlg->CargarClaves(), 0);
}

// Aceptar, a double click and Enter in the grid all hand back the current row.
TEST_F(Busqueda, ElegirUnaFilaLocalizaElArticulo) {
    // Each of the three ways ends on row 1, the second of the two rows, which holds Martillo.
    const std::function<void(TfrmBusqueda*)> formas[] = {
        [&](TfrmBusqueda*) {
            QTest::keyClick(grid(), Qt::Key_Down);
            QTest::mouseClick(control<QPushButton>(*dlg, "btnAceptar"), Qt::LeftButton);
        },
        [&](TfrmBusqueda*) {
            // The press and release select row 1 first; the double click then chooses it.
            const QRect r = grid()->visualRect(grid()->model()->index(1, 1));
            QTest::mousePress(grid()->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseRelease(grid()->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, r.center());
        },
        [&](TfrmBusqueda*) {
            // Focus starts in the grid, so these keys go there.
            teclear(Qt::Key_Down);
            teclear(Qt::Key_Return);
        },
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        dlg->setDato("7501000000042");
        // `i` is captured by value, so the callback uses the way picked for this pass.
        modales.luego<TfrmBusqueda>([&, i](TfrmBusqueda* d) {
            // Opening with text searches at once and hands the grid the focus.
            EXPECT_EQ(d->windowTitle(), "Buscar por clave");
            EXPECT_EQ(control<QLabel>(*d, "lblDato")->text(), "Clave");
            EXPECT_EQ(d->resultados(), 2);
            EXPECT_EQ(QApplication::focusWidget(), grid());
            EXPECT_EQ(localizado.id, 0);
            formas[i](d);
            if (d->isVisible()) {  // a way that fails to choose must not hang the run
                ADD_FAILURE() << "still open";
                d->reject();
            }
        });
        // `localizado` is preset to a different article, so the checks below prove the dialog
        // overwrote it.
        localizado = {1001, "TOR-014", kTornillo};
        // CargarClaves returns the chosen article's id, here 1007 for Martillo. Closing clears the
        // field and the grid.
        EXPECT_EQ(dlg->CargarClaves(), 1007);
        EXPECT_EQ(localizado.clave, "7501000000042");
        EXPECT_EQ(localizado.nombre, kMartillo);
        EXPECT_EQ(dlg->dato(), "");
        EXPECT_EQ(dlg->resultados(), 0);
        EXPECT_FALSE(dlg->isVisible());
    }
}

// Each way closes without a row. CargarClaves then returns 0 and resets `localizado.id` to 0, even
// though it was preset.
TEST_F(Busqueda, CancelarOAceptarSinFilasNoLocalizaNada) {
    const std::function<void(TfrmBusqueda*)> formas[] = {
        [&](TfrmBusqueda* d) {
            QTest::mouseClick(control<QPushButton>(*d, "btnCancelar"), Qt::LeftButton);
        },
        [&](TfrmBusqueda*) { teclear(Qt::Key_Escape); },
        [&](TfrmBusqueda* d) {
            // Searching for text that matches nothing empties the grid, so Aceptar has no row to
            // hand back.
            dato()->setText("no existe");
            QTest::mouseClick(control<QPushButton>(*d, "btnBuscar"), Qt::LeftButton);
            QTest::mouseClick(control<QPushButton>(*d, "btnAceptar"), Qt::LeftButton);
        },
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        localizado = {1001, "TOR-014", kTornillo};
        dlg->setDato("tor");
        modales.luego<TfrmBusqueda>([&, i](TfrmBusqueda* d) { formas[i](d); });
        EXPECT_EQ(dlg->CargarClaves(), 0);
        EXPECT_EQ(localizado.id, 0);
        EXPECT_FALSE(dlg->isVisible());
    }
}

// By name, typed: Enter in the field goes to "Buscar", Enter there searches, Enter in the grid
// chooses.
TEST_F(Busqueda, TecleandoPorNombre) {
    modales.luego<TfrmBusqueda>([&](TfrmBusqueda* d) {
        EXPECT_EQ(d->windowTitle(), "Buscar por nombre del artículo");
        EXPECT_EQ(control<QLabel>(*d, "lblDato")->text(), "Nombre");
        ASSERT_EQ(QApplication::focusWidget(), dato());
        // The first Enter only moves focus to Buscar, with no search yet. The second searches and
        // moves focus to the grid. The third chooses the row.
        QTest::keyClicks(dato(), "tornillo");
        teclear(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), control<QPushButton>(*d, "btnBuscar"));
        EXPECT_EQ(d->resultados(), 0);
        teclear(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), grid());
        EXPECT_EQ(nombres(), QStringList{kTornillo});
        teclear(Qt::Key_Return);
    });
    // 1001 is Tornillo's id, the same pair preset at the top of ElegirUnaFilaLocalizaElArticulo.
    EXPECT_EQ(dlg->CargarNombre(), 1001);
    EXPECT_FALSE(localizado.clave.isEmpty());
    EXPECT_EQ(dlg->modo(), TfrmBusqueda::Modo::Nombre);
}

// The options come from config.xml when the dialog opens, steer the search at once, and go
// back to the file however it closes.
TEST_F(Busqueda, LasOpcionesSeRecuerdanEnConfig) {
    // The option is written before the dialog opens, so the dialog must load it.
    dm->ConfigIni_boolW("Buscar", "CoincidirMayMin", true);
    dlg->setDato("tornillo");
    modales.luego<TfrmBusqueda>([&](TfrmBusqueda* d) {
        EXPECT_TRUE(mayMin()->isChecked());
        EXPECT_FALSE(cualquierPosicion()->isChecked());
        EXPECT_EQ(d->resultados(), 0);  // "tornillo" is not "Tornillo"
        // The option's text is part of the box: a click on it toggles.
        for (QCheckBox* caja : {mayMin(), cualquierPosicion()})
            QTest::mouseClick(caja, Qt::LeftButton, {},
                              QPoint(caja->width() * 3 / 4, caja->height() / 2));
        QTest::mouseClick(control<QPushButton>(*d, "btnBuscar"), Qt::LeftButton);
        EXPECT_EQ(nombres(), QStringList{kTornillo});
        teclear(Qt::Key_Escape);
    });
    // The dialog was closed with Escape, yet both options are saved.
    EXPECT_EQ(dlg->CargarNombre(), 0);

    const sesion::ArchivoConfig archivo(QDir(carpeta.path()).filePath("config.xml"));
    // Each default is the opposite of the expected value, so a missing key fails the check.
    EXPECT_TRUE(archivo.leerBooleano("Buscar", "CualquierPosicion", false));
    EXPECT_FALSE(archivo.leerBooleano("Buscar", "CoincidirMayMin", true));

    // On reopening, the dialog loads the saved options.
    modales.luego<TfrmBusqueda>([&](TfrmBusqueda* d) {
        EXPECT_TRUE(cualquierPosicion()->isChecked());
        EXPECT_FALSE(mayMin()->isChecked());
        d->reject();
    });
    dlg->CargarClaves();
    // Zero pending callbacks means every queued callback ran.
    EXPECT_EQ(modales.pendientes(), 0);
}

}  // namespace
