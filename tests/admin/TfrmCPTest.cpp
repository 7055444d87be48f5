/*
 * Drives the permissions dialog through its own widgets on a fresh company database. Helpers press
 * keys and click where a user would, so the dialog's own signal handling runs. What saving wrote
 * is read back through a second connection, which sees only committed rows. The fixture adds two
 * users, one holding two grants, before the dialog is shown.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "admin/TfrmCP.h"
#include "database/EmpresaInstalada.h"
#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/ScriptSql.h"
#include "fb/Transaccion.h"
#include "platform/UiPrueba.h"
#include "support/BaseTemporal.h"
#include "support/Modales.h"

using admin::TfrmCP;
using prueba::control;

namespace {

// The children of "Etiquetas" in the order the tree must list them; ticking the parent is expected
// to tick exactly these.
const QStringList kHijosEtiquetas{"Listado de códigos", "Códigos", "Línea/Grupos",
                                  "Clasificadores",     "Inventarios", "Compras",
                                  "Venta",              "Punto de venta", "Existencias",
                                  "Ruta",               "Personalizadas", "App"};

class TfrmCPTest : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::crearEmpresaInstalada(ruta);
        // CAJERO holds nothing; GERENTE holds "Etiquetas" and "Venta".
        fb::Transaccion t(cx);
        // The tests read these grants back as "Etiquetas" (8) and "Venta" (15), so both ids must
        // match the dialog's catalogue.
        const auto r = fb::ScriptSql::ejecutar(
            "insert into zelvan_etiquetado_user (usuario_id, nombre) values (900, 'CAJERO');\n"
            "insert into zelvan_etiquetado_user (usuario_id, nombre) values (901, 'GERENTE');\n"
            "insert into zelvan_etiquetado_user_priv (usuario_id, id_permiso) values (901, 8);\n"
            "insert into zelvan_etiquetado_user_priv (usuario_id, id_permiso) values (901, 15);\n",
            t, true);
        ASSERT_TRUE(r.exito()) << r.resumen().toStdString();
        dlg.show();
    }

    QTreeWidget* arbol() { return control<QTreeWidget>(dlg, "tvPermisos"); }
    QTableView* grid() { return control<QTableView>(dlg, "wdbUsuario"); }

    QTreeWidgetItem* nodo(const QString& texto) {
        // Searches nested nodes too; a text on no node or on several fails the test, and value(0)
        // then gives null instead of reading past the list.
        const auto l = arbol()->findItems(texto, Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(l.size(), 1) << texto.toStdString();
        return l.value(0);
    }
    // Space on the selected node, as at the keyboard.
    void espacio(const QString& texto) {
        // Space acts on the current item, so the node is made current first.
        arbol()->setCurrentItem(nodo(texto));
        QTest::keyClick(arbol(), Qt::Key_Space);
    }
    // A click on the node's state image.
    void clicImagen(const QString& texto) {
        QTreeWidget* t = arbol();
        const QRect r = t->visualItemRect(nodo(texto));
        // The click lands mid-indicator: the row's left edge, plus the focus margin and one pixel,
        // plus half the indicator width; a margin of 1 and a width of 13 give 2 + 6 = 8 pixels in.
        const int margen = t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
        const int ancho = t->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, t);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                          QPoint(r.left() + margen + ancho / 2, r.center().y()));
    }
    // The texts of the nodes in state `estado` (1 granted, 2 not), in tree order.
    QStringList enEstado(int estado) {
        QStringList r;
        // The iterator visits nested nodes too, parents before children; anything not fully
        // Checked, partly checked included, counts as state 2.
        for (QTreeWidgetItemIterator it(arbol()); *it; ++it)
            if (((*it)->checkState(0) == Qt::Checked ? 1 : 2) == estado)
                r << (*it)->text(0);
        return r;
    }
    void elegirUsuario(const QString& nombre) {
        QTableView* g = grid();
        for (int f = 0; f < g->model()->rowCount(); ++f)
            if (g->model()->index(f, 0).data().toString() == nombre) {
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                                  g->visualRect(g->model()->index(f, 0)).center());
                return;
            }
        ADD_FAILURE() << "no row " << nombre.toStdString();
    }
    void pulsar(const char* boton) {
        QTest::mouseClick(control<QPushButton>(dlg, boton), Qt::LeftButton);
    }
    // What a second connection sees committed.
    QStringList leer(const QString& sql) {
        // A connection and transaction of its own, so nothing left uncommitted in the dialog's
        // transaction can show here.
        fb::Conexion otra(prueba::parametrosLocales(ruta));
        fb::Transaccion t(otra);
        fb::Consulta q(otra, t);
        q.setSql(sql);
        q.open();
        QStringList r;
        for (q.first(); !q.eof(); q.next()) r << q.filas().valor(q.fila(), 0).toString();
        return r;
    }
    QStringList grants(int usuario) {
        // The query sorts by the column, so 8 comes before 15, though as text "15" would sort
        // first.
        return leer(QStringLiteral("select id_permiso from zelvan_etiquetado_user_priv where "
                                   "usuario_id = %1 order by id_permiso")
                        .arg(usuario));
    }

    QTemporaryDir dir;
    QString ruta = dir.filePath("EMPRESA.fdb");
    // Members are built in this order: the path needs the directory, the connection the path, the
    // dialog the transaction and the counter; the database file itself appears only in SetUp.
    fb::Conexion cx{prueba::parametrosLocales(ruta)};
    fb::Transaccion fdTrans{cx};
    plataforma::UiPrueba ui;
    int siguienteId = 5000;
    // Each call hands out the next id, 5000 first, which the saving test expects for the one user
    // it adds.
    TfrmCP dlg{fdTrans, ui, [this] { return siguienteId++; }};
};

}  // namespace

TEST_F(TfrmCPTest, ElArbolSigueElCatalogoYSusReglas) {
    EXPECT_EQ(dlg.windowTitle(), "Permisos");
    EXPECT_FALSE(control<QWidget>(dlg, "pOtrosUsuario")->isVisible());
    QTreeWidget* t = arbol();
    ASSERT_EQ(t->topLevelItemCount(), 3);
    EXPECT_EQ(t->topLevelItem(0)->text(0), "Configuración");
    EXPECT_EQ(t->topLevelItem(0)->childCount(), 3);
    QStringList hijos;
    for (int i = 0; i < nodo("Etiquetas")->childCount(); ++i)
        hijos << nodo("Etiquetas")->child(i)->text(0);
    EXPECT_EQ(hijos, kHijosEtiquetas);
    EXPECT_EQ(grid()->model()->index(0, 0).data(), "CAJERO");  // the first user, no grants
    EXPECT_TRUE(enEstado(1).isEmpty());

    // Space and a click on the image both toggle: ticking the parent ticks every child, and
    // unticking it clears them all.
    espacio("Etiquetas");
    EXPECT_EQ(enEstado(1), QStringList{"Etiquetas"} + kHijosEtiquetas);
    clicImagen("Etiquetas");
    EXPECT_TRUE(enEstado(1).isEmpty());

    clicImagen("Ruta");  // a child grants its parent, not its siblings
    EXPECT_EQ(enEstado(1), (QStringList{"Etiquetas", "Ruta"}));
    espacio("Ruta");  // revoking it leaves the parent
    EXPECT_EQ(enEstado(1), QStringList{"Etiquetas"});
    espacio("App");
    espacio("Modificar formatos");
    // A child pulls in only its own parent: "Configuración" comes with "Modificar formatos" alone,
    // and the list follows tree order, not the order of the presses.
    EXPECT_EQ(enEstado(1), (QStringList{"Configuración", "Modificar formatos", "Etiquetas", "App"}));
    EXPECT_TRUE(ui.cajas.isEmpty());
}

TEST_F(TfrmCPTest, MoverseEnElGridRecargaLosPermisosYDescartaLoNoGrabado) {
    elegirUsuario("GERENTE");
    EXPECT_EQ(enEstado(1), (QStringList{"Etiquetas", "Venta"}));
    // "Compras" is ticked but never saved, so leaving the user drops it, as the reload shows.
    espacio("Compras");
    elegirUsuario("CAJERO");
    EXPECT_TRUE(enEstado(1).isEmpty());
    elegirUsuario("GERENTE");
    EXPECT_EQ(enEstado(1), (QStringList{"Etiquetas", "Venta"}));

    // The title button turns the order round; the current user stays current.
    QHeaderView* titulo = grid()->horizontalHeader();
    QTest::mouseClick(titulo->viewport(), Qt::LeftButton, {},
                      QPoint(titulo->sectionViewportPosition(0) + 10, titulo->height() / 2));
    EXPECT_EQ(grid()->model()->index(0, 0).data(), "GERENTE");
    EXPECT_EQ(grid()->currentIndex().data(), "GERENTE");
    EXPECT_EQ(enEstado(1), (QStringList{"Etiquetas", "Venta"}));
}

TEST_F(TfrmCPTest, GrabarReemplazaLosPermisosYVuelveAlPrimerUsuario) {
    espacio("Venta");  // its group comes with it
    pulsar("btnGrabarPermisos");
    // CAJERO now holds 8 and 15: "Venta" and the "Etiquetas" group it brought along.
    EXPECT_EQ(grants(900), (QStringList{"8", "15"}));

    // One row per ticked node: "Venta" alone, as a tree set by the program can have it.
    elegirUsuario("GERENTE");
    {
        // With the tree's signals blocked, the dialog does not react to the parent being unticked,
        // so "Venta" stays ticked alone.
        const QSignalBlocker quieto(arbol());
        nodo("Etiquetas")->setCheckState(0, Qt::Unchecked);
    }
    pulsar("btnGrabarPermisos");
    // Only the ticked node is written; saving adds no row for its unticked parent.
    EXPECT_EQ(grants(901), QStringList{"15"});
    // After saving, the grid returns to its first row and the tree shows that user's grants
    // afresh.
    EXPECT_EQ(grid()->currentIndex().row(), 0);
    EXPECT_EQ(enEstado(1), (QStringList{"Etiquetas", "Venta"}));  // CAJERO's again
}

TEST_F(TfrmCPTest, GrabarSinNadaRevocaTodoEnElActo) {
    elegirUsuario("GERENTE");
    espacio("Etiquetas");
    ASSERT_TRUE(enEstado(1).isEmpty());
    pulsar("btnGrabarPermisos");
    EXPECT_TRUE(grants(901).isEmpty());  // committed: another connection sees it
    EXPECT_EQ(grid()->currentIndex().data(), "CAJERO");
}

TEST_F(TfrmCPTest, CopiarDeUnUsuarioSinPermisosDejaAlDestinoSinNinguno) {
    elegirUsuario("GERENTE");
    pulsar("btnCopiarPermisos");
    auto* panel = control<QWidget>(dlg, "pOtrosUsuario");
    auto* otros = control<QComboBox>(dlg, "dbOtroUsuario");
    EXPECT_TRUE(panel->isVisible());
    // The list offers every user but the current one, which leaves only CAJERO.
    ASSERT_EQ(otros->count(), 1);
    EXPECT_EQ(otros->itemText(0), "CAJERO");
    pulsar("btnCopiar");  // nobody chosen: nothing happens
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(grants(901), (QStringList{"8", "15"}));
    pulsar("btnCancelar");
    EXPECT_FALSE(panel->isVisible());

    pulsar("btnCopiarPermisos");
    otros->setCurrentIndex(0);
    // Copying from a user who holds nothing empties the target's grants and closes the panel.
    pulsar("btnCopiar");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(grants(901).isEmpty());
    EXPECT_EQ(grid()->currentIndex().data(), "CAJERO");
}

TEST_F(TfrmCPTest, UsuariosDelGridEnMayusculasSinRepetirYAlGuardar) {
    QTableView* g = grid();
    g->setFocus();
    elegirUsuario("GERENTE");
    // Insert appends a blank user after the last row and makes it current.
    QTest::keyClick(g, Qt::Key_Insert);
    ASSERT_EQ(g->model()->rowCount(), 3);
    EXPECT_EQ(g->currentIndex().row(), 2);
    EXPECT_TRUE(enEstado(1).isEmpty());  // the new user holds nothing
    auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->setText("cajero");  // present already, in another case
    QTest::keyClick(editor, Qt::Key_Return);
    // The warning may come only after the key has been handled, so the test waits up to two
    // seconds for a message box.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !ui.cajas.isEmpty(); }, 2000));
    EXPECT_EQ(ui.cajas[0].icono, plataforma::Icono::Advertencia);
    EXPECT_EQ(ui.cajas[0].texto, "El usuario CAJERO ya existe; escriba otro nombre.");
    EXPECT_EQ(g->model()->index(2, 0).data(), "");

    g->edit(g->model()->index(2, 0));
    editor = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->setText("almacen");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the grid commits an edit after the key
    ASSERT_EQ(g->model()->rowCount(), 3);
    EXPECT_EQ(g->model()->index(2, 0).data(), "ALMACEN");
    QTest::keyClick(g, Qt::Key_Down);  // a second new row, left without a name
    ASSERT_EQ(g->model()->rowCount(), 4);
    elegirUsuario("GERENTE");
    QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier);
    // Ctrl+Delete takes GERENTE off the grid, so four rows become three.
    EXPECT_EQ(g->model()->rowCount(), 3);
    EXPECT_EQ(leer("select nombre from zelvan_etiquetado_user order by nombre"),
              (QStringList{"CAJERO", "GERENTE"}));  // nothing written yet
    pulsar("btnGrabarPermisos");  // would show the list afresh and drop the edits
    ASSERT_EQ(ui.cajas.size(), 2);
    EXPECT_TRUE(ui.cajas[1].texto.startsWith("Hay cambios en los usuarios sin guardar."));
    EXPECT_EQ(g->model()->rowCount(), 3);

    elegirUsuario("CAJERO");
    g->edit(g->currentIndex());
    editor = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
    ASSERT_NE(editor, nullptr);
    editor->setText("caja");  // left open: saving takes it all the same

    pulsar("btnGuardarUsuarios");
    // Saving writes the renamed CAJERO under its old id 900, adds ALMACEN under the counter's
    // first id and removes GERENTE; the blank row is not written.
    EXPECT_EQ(leer("select usuario_id || ' ' || nombre from zelvan_etiquetado_user "
                   "order by nombre"),
              (QStringList{"5000 ALMACEN", "900 CAJA"}));
    EXPECT_EQ(g->model()->rowCount(), 2);
    EXPECT_EQ(grants(901), (QStringList{"8", "15"}));  // a deleted user's grants stay
    EXPECT_EQ(ui.cajas.size(), 2);
}
