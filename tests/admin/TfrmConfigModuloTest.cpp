/*
 * Tests the module configuration dialog against a real company database created in a temporary
 * folder. Each test opens TfrmConfigModulo on a connection, works its eight lookups and the
 * history spin box by object name, and presses btnGuardar. It then reads ZELVAN_ETIQUETADO_CONF
 * back through a connection of its own to see what was committed. UiPrueba collects message boxes
 * in ui.cajas, so tests assert on what was said. One test runs the dialog inside the schema
 * installation's callback instead of the fixture.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "admin/TfrmConfigModulo.h"
#include "database/EmpresaInstalada.h"
#include "database/EsquemaPropio.h"
#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/Transaccion.h"
#include "platform/UiPrueba.h"
#include "support/BaseErp.h"
#include "support/BaseTemporal.h"
#include "support/ImpresionQt.h"

using admin::TfrmConfigModulo;

namespace {

// Object names of the eight lookups; mostrado reports them in this order, so every expected list
// of shown texts follows it.
const char* const kLookups[] = {"dbClaveTexto", "dbClaveBarra", "dbCliente",  "dbPrecios1",
                                "dbPrecios2",   "dbPrecios3",   "dbPrecios4", "dbPrecios5"};

// EXPECT_NE rather than ASSERT_NE because a fatal gtest assertion cannot sit in a function that
// returns a value; the name goes into the failure message.
QComboBox* lookup(QDialog& d, const char* nombre) {
    auto* c = d.findChild<QComboBox*>(nombre);
    EXPECT_NE(c, nullptr) << nombre;
    return c;
}

// What each lookup shows, in the order of kLookups; "" where it shows nothing.
QStringList mostrado(QDialog& d) {
    QStringList r;
    for (const char* n : kLookups) r.append(lookup(d, n)->currentText());
    return r;
}

// Chooses a row by its visible text, so tests name rows as a user sees them.
void elegir(QDialog& d, const char* nombre, const QString& texto) {
    QComboBox* c = lookup(d, nombre);
    const int i = c->findText(texto);
    // A fatal assertion here returns only from this helper; the calling test carries on.
    ASSERT_GE(i, 0) << texto.toStdString();
    c->setCurrentIndex(i);
}

void guardar(QDialog& d) {
    // Clicking runs the dialog's save slot synchronously, so callers can check the database right
    // after.
    d.findChild<QPushButton*>("btnGuardar")->click();
}

// Configuration rows as other sessions see them, by key.
QStringList configuracion(const QString& ruta) {
    fb::Conexion cx(prueba::parametrosLocales(ruta));
    fb::Transaccion t(cx);
    fb::Consulta q(cx, t);
    // VERSION is left out so only the nine settings remain, and ordering by key keeps comparisons
    // against kSembrado stable.
    q.setSql(
        "select CONFIGURACION, VALOR_INT from ZELVAN_ETIQUETADO_CONF "
        "where CONFIGURACION <> 'VERSION' order by CONFIGURACION");
    q.open();
    QStringList r;
    // A NULL VALOR_INT reads as an invalid QVariant and is written as "null", so it is told apart
    // from a stored 0.
    for (q.first(); !q.eof(); q.next())
        r.append(q.fieldByName("CONFIGURACION").toString() + "=" +
                 (q.fieldByName("VALOR_INT").isValid() ? q.fieldByName("VALOR_INT").toString()
                                                       : QStringLiteral("null")));
    return r;
}

// Runs one statement on a separate connection and commits it; used to alter seeded rows before the
// dialog reads them.
void ejecutar(const QString& ruta, const QString& sql) {
    fb::Conexion cx(prueba::parametrosLocales(ruta));
    fb::Transaccion t(cx);
    fb::Consulta q(cx, t);
    q.setSql(sql);
    q.execSql();
    t.commit();
}

// Adds an article to workstation 300's list the way the working list does: its keys in the
// roles configured at that moment.
void agregarALaLista(fb::Conexion& cx, int articulo) {
    fb::Transaccion t(cx);
    fb::Consulta q(cx, t);
    // For the role stored under a given CONFIGURACION key, takes the article's key whose role id
    // equals that setting's VALOR_INT; the condition is spliced into the join's ON clause, and
    // FIRST 1 keeps a single key if several match.
    auto clave = [&](const char* condicionRol) {
        // The one query object is reused for both lookups and the insert, so it is closed and
        // cleared before each new statement.
        q.close();
        q.clear();
        q.add("SELECT FIRST 1 CL.clave_articulo ");
        q.add("FROM CLAVES_ARTICULOS CL ");
        q.add("INNER JOIN zelvan_etiquetado_conf C ");
        q.add("ON C.valor_int = CL.rol_clave_art_id ");
        q.add(condicionRol);
        q.add("WHERE CL.ARTICULO_ID = :v_articulo_id");
        q.setParam("v_articulo_id", articulo);
        q.open();
        return q.fieldByName("CLAVE_ARTICULO").toString();
    };
    // Both keys are read when the row is added, so a row keeps the roles configured at that
    // moment, as the save test relies on.
    const QString texto = clave("AND C.configuracion = 'CLAVE_TEXTO' ");
    const QString barras = clave("AND C.configuracion = 'CLAVE_BARRAS' ");
    q.close();
    q.clear();
    q.add("INSERT INTO ZELVAN_ETIQUETADO_DET (ZELVAN_ETIQ_DET_ID, ID_TRANSACCION, ARTICULO_ID, ");
    q.add("NUM_ETIQUTA, CLAVE_TEXTO, CLAVE_BARRAS) ");
    // 300 is the workstation whose list the save test reads back with ID_TRANSACCION = 300.
    q.add("VALUES (-1, 300, :ARTICULO_ID, 1, :CLAVE_TEXTO, :CLAVE_BARRAS)");
    q.setParam("ARTICULO_ID", articulo);
    q.setParam("CLAVE_TEXTO", texto);
    q.setParam("CLAVE_BARRAS", barras);
    q.execSql();
    t.commit();
}

// Settings as a freshly installed company has them, in the key order configuracion returns; tests
// compare against it to show nothing was written.
const QStringList kSembrado{"CLAVE_BARRAS=17",    "CLAVE_TEXTO=17",  "CLIENTE_EVENTUAL_ID=20571",
                            "DIAS_HISTORIAL=365", "PRECIO1_ID=42",   "PRECIO2_ID=3999",
                            "PRECIO3_ID=3999",    "PRECIO4_ID=3998", "PRECIO5_ID=21882"};

class TfrmConfigModuloTest : public ::testing::Test {
protected:
    // Each test gets a fresh company file in its own temporary folder.
    void SetUp() override { prueba::crearEmpresaInstalada(ruta); }

    plataforma::UiPrueba ui;
    QTemporaryDir dir;
    // Initialised from dir, which works only because dir is declared, and so constructed, before
    // ruta.
    QString ruta = dir.filePath("EMPRESA.fdb");
};

}  // namespace

// The installation opens the dialog on its own connection, once its work is committed.
TEST(TfrmConfigModuloInstalacion, TrasInstalarMuestraLoSembradoYGuarda) {
    plataforma::UiPrueba ui;
    QTemporaryDir dir;
    const QString ruta = dir.filePath("EMPRESA.fdb");
    erp::crearBase(ruta, prueba::scriptsEmpresa());
    fb::Conexion cx(prueba::parametrosLocales(ruta));
    fb::Transaccion t(cx);
    QStringList alAbrir;
    int resultado = -1;
    const QString texto = bd::EsquemaPropio().validarMetadatos(t, "SYSDBA", [&] {
        TfrmConfigModulo dlg(cx, ui);
        // exec blocks until the dialog closes, so the steps are queued to run once its event loop
        // starts; saving accepts the dialog and ends exec.
        QTimer::singleShot(0, &dlg, [&] {
            alAbrir = mostrado(dlg);
            elegir(dlg, "dbClaveBarra", "Código de barras");
            guardar(dlg);
        });
        resultado = dlg.exec();
    });
    EXPECT_EQ(texto, bd::EsquemaPropio::kInstalado);
    EXPECT_EQ(alAbrir, QStringList({"Clave principal", "Clave principal", "Público en general",
                                    "Precio de lista", "Medio mayoreo", "Medio mayoreo", "Mayoreo",
                                    "Distribuidor"}));
    EXPECT_EQ(resultado, QDialog::Accepted);
    cx.cerrar();
    // first() is CLAVE_BARRAS because rows come sorted by key; 18 is the value "Código de barras"
    // writes, as the save test also shows for CLAVE_TEXTO.
    EXPECT_EQ(configuracion(ruta).first(), "CLAVE_BARRAS=18");
    EXPECT_TRUE(ui.cajas.isEmpty());
}

TEST_F(TfrmConfigModuloTest, ListasEnSuOrdenYAlturaDesplegada) {
    fb::Conexion cx(prueba::parametrosLocales(ruta));
    TfrmConfigModulo dlg(cx, ui);
    dlg.show();
    // Collects every item text in the combo's own order.
    auto elementos = [&](const char* nombre) {
        QStringList r;
        QComboBox* c = lookup(dlg, nombre);
        for (int i = 0; i < c->count(); ++i) r.append(c->itemText(i));
        return r;
    };
    EXPECT_EQ(elementos("dbClaveTexto"), QStringList({"Clave principal", "Código de barras"}));
    EXPECT_EQ(elementos("dbPrecios3"), QStringList({"Precio de lista", "Precio mínimo", "Mayoreo",
                                                    "Medio mayoreo", "Distribuidor"}));
    EXPECT_EQ(elementos("dbCliente").first(), "Abarrotes La Esperanza");
    for (const char* n : kLookups)
        EXPECT_EQ(lookup(dlg, n)->maxVisibleItems(), QString(n) == "dbCliente" ? 10 : 5) << n;
    EXPECT_EQ(dlg.windowTitle(), "Configuración del modulo");
    EXPECT_FALSE(dlg.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

TEST_F(TfrmConfigModuloTest, GuardarEscribeLosOchoYLasFilasNuevasTomanLasClavesNuevas) {
    fb::Conexion cx(prueba::parametrosLocales(ruta));
    // Added before the change, to show an existing row keeps its old keys.
    agregarALaLista(cx, 1001);
    TfrmConfigModulo dlg(cx, ui);
    dlg.show();
    elegir(dlg, "dbClaveTexto", "Código de barras");
    elegir(dlg, "dbClaveBarra", "Clave principal");
    elegir(dlg, "dbCliente", "Ferretería El Clavo");
    elegir(dlg, "dbPrecios1", "Precio mínimo");
    elegir(dlg, "dbPrecios2", "Precio de lista");
    elegir(dlg, "dbPrecios3", "Precio mínimo");  // the same list twice is accepted
    elegir(dlg, "dbPrecios4", "Distribuidor");
    elegir(dlg, "dbPrecios5", "Mayoreo");
    auto* dias = dlg.findChild<QSpinBox*>("edDiasHistorial");
    ASSERT_NE(dias, nullptr);
    EXPECT_EQ(dias->value(), 365);
    dias->setFocus();
    // Ctrl+A selects the spin box text so typing "30" replaces 365 instead of appending to it.
    QTest::keyClick(dias, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dias, "30");
    guardar(dlg);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The lists' ids go straight into VALOR_INT: "Código de barras" wrote 18 and "Clave principal"
    // 17, and PRECIO1 and PRECIO3 both hold 43.
    EXPECT_EQ(configuracion(ruta),
              QStringList({"CLAVE_BARRAS=17", "CLAVE_TEXTO=18", "CLIENTE_EVENTUAL_ID=20573",
                           "DIAS_HISTORIAL=30", "PRECIO1_ID=43", "PRECIO2_ID=42", "PRECIO3_ID=43",
                           "PRECIO4_ID=21882", "PRECIO5_ID=3998"}));

    // Added after saving, so it takes the new roles: the bar code as text key and TOR-014 as bar
    // key.
    agregarALaLista(cx, 1001);
    fb::Transaccion t(cx);
    fb::Consulta q(cx, t);
    q.setSql(
        "select CLAVE_TEXTO, CLAVE_BARRAS from ZELVAN_ETIQUETADO_DET "
        "where ID_TRANSACCION = 300 order by ZELVAN_ETIQ_DET_ID");
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    // Row added before the save: both keys TOR-014 under the seeded roles, 17 for each.
    EXPECT_EQ(q.filas().valor(0, 0).toString(), "TOR-014");  // added before: keeps its keys
    EXPECT_EQ(q.filas().valor(0, 1).toString(), "TOR-014");
    EXPECT_EQ(q.filas().valor(1, 0).toString(), "7501000000011");
    EXPECT_EQ(q.filas().valor(1, 1).toString(), "TOR-014");
}

TEST_F(TfrmConfigModuloTest, LaCajaDeCierreNoEscribeNada) {
    fb::Conexion cx(prueba::parametrosLocales(ruta));
    TfrmConfigModulo dlg(cx, ui);
    dlg.show();
    elegir(dlg, "dbPrecios1", "Distribuidor");
    elegir(dlg, "dbCliente", "Cocina Económica Lupita");
    // Closing without saving gives Rejected and leaves every stored row as seeded.
    dlg.close();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(configuracion(ruta), kSembrado);
    // Shown again, the lookups show the stored values, not the choices made before closing.
    dlg.show();
    EXPECT_EQ(lookup(dlg, "dbPrecios1")->currentText(), "Precio de lista");
    EXPECT_EQ(lookup(dlg, "dbCliente")->currentText(), "Público en general");
}

// Values that are not among a lookup's rows show nothing and are written back as they were
// read; a missing row reads as 0 and stays missing.
TEST_F(TfrmConfigModuloTest, ValoresAusentesDeLasListas) {
    // Three kinds of absent value follow: an id no row of dbCliente has, a NULL, and a deleted
    // row.
    ejecutar(ruta,
             "update ZELVAN_ETIQUETADO_CONF set VALOR_INT = 99999 "
             "where CONFIGURACION = 'CLIENTE_EVENTUAL_ID'");
    ejecutar(ruta,
             "update ZELVAN_ETIQUETADO_CONF set VALOR_INT = null "
             "where CONFIGURACION = 'PRECIO2_ID'");
    ejecutar(ruta, "delete from ZELVAN_ETIQUETADO_CONF where CONFIGURACION = 'PRECIO4_ID'");
    fb::Conexion cx(prueba::parametrosLocales(ruta));
    TfrmConfigModulo dlg(cx, ui);
    dlg.show();
    // All three show "", in dbCliente, dbPrecios2 and dbPrecios4 respectively.
    EXPECT_EQ(mostrado(dlg),
              QStringList({"Clave principal", "Clave principal", "", "Precio de lista", "",
                           "Medio mayoreo", "", "Distribuidor"}));
    guardar(dlg);
    // 99999 comes back unchanged, the NULL is written as 0, and PRECIO4_ID is still missing.
    EXPECT_EQ(configuracion(ruta),
              QStringList({"CLAVE_BARRAS=17", "CLAVE_TEXTO=17", "CLIENTE_EVENTUAL_ID=99999",
                           "DIAS_HISTORIAL=365", "PRECIO1_ID=42", "PRECIO2_ID=0", "PRECIO3_ID=3999",
                           "PRECIO5_ID=21882"}));
}

// A user without the ERP role may read nothing: each failure is shown and the dialog stays.
TEST_F(TfrmConfigModuloTest, LosErroresSeMuestranYElDialogoSigueAbierto) {
    // Connects as CAJERO instead of the default user.
    fb::Conexion cx(prueba::parametrosLocales(ruta, "CAJERO"));
    TfrmConfigModulo dlg(cx, ui);
    dlg.show();
    // A single box even though eight lookups are read; its text names the PRECIOS_EMPRESA table
    // the read failed on.
    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(ui.cajas[0].icono, plataforma::Icono::Error);
    EXPECT_EQ(ui.cajas[0].titulo, "Zelvan Etiquetado");
    EXPECT_TRUE(ui.cajas[0].texto.contains("PRECIOS_EMPRESA")) << ui.cajas[0].texto.toStdString();
    // Saving after the failed read shows a second box and does not close the dialog.
    guardar(dlg);
    EXPECT_EQ(ui.cajas.size(), 2);
    EXPECT_TRUE(dlg.isVisible());
}
