// The seven load tabs inside the main window, driven with real clicks and keys: what each tab
// shows when it comes into view, its refusals and messages, and a load from a click to the grid.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "TfrmEtiquetado.h"
#include "database/EmpresaInstalada.h"
#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/Transaccion.h"
#include "labels/GridEtiquetas.h"
#include "labels/ListaEtiquetas.h"
#include "platform/UiPrueba.h"
#include "session/DM.h"
#include "sources/Carga.h"
#include "sources/Cargas.h"
#include "support/BaseErp.h"
#include "support/BaseTemporal.h"
#include "support/EquipoLocal.h"
#include "support/Ingreso.h"
#include "support/Modales.h"

using plataforma::Icono;
using prueba::control;

namespace {

// Each test prepares a local machine in a temporary directory, creates company EMPRESA_A and
// builds the main window on a data module that reports through ui. It then logs in through the
// modal helper. The window must be active so that real clicks and keys reach it. Boxes raised
// during login are cleared, so each test sees only its own.
class CargasVentanaTest : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = prueba::prepararEquipo(dir.path(), carpeta);
        prueba::crearEmpresaInstalada(carpeta.rutaEmpresa("EMPRESA_A"));
        w.emplace(dm);
        // Room for every control of the tallest tab.
        w->resize(1280, 960);
        ASSERT_TRUE(prueba::ingresar(*w, modales, ui));
        ASSERT_FALSE(w->terminado());
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&*w));
        ui.cajas.clear();
    }
    // The window is destroyed before the saved working directory is restored.
    void TearDown() override {
        w.reset();
        QDir::setCurrent(anterior);
    }

    // Switches tabs by object name. Coming into view is what triggers each tab's behaviour under
    // test.
    void mostrar(const char* pagina) {
        auto* paginas = control<QTabWidget>(*w, "Paginas");
        paginas->setCurrentWidget(control<QWidget>(*w, pagina));
    }
    template <class T>
    T* c(const char* nombre) {
        return control<T>(*w, nombre);
    }
    // Near the left edge, where a check box's box and caption are however wide its column is.
    void clic(const char* boton) {
        auto* b = c<QAbstractButton>(boton);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
    }
    static QStringList textos(const QComboBox* combo) {
        QStringList l;
        for (int i = 0; i < combo->count(); ++i) l << combo->itemText(i);
        return l;
    }
    int filas() { return w->lista().modelo().rowCount(); }
    QVector<int> articulos() {
        QVector<int> v;
        for (int i = 0; i < filas(); ++i) v << w->lista().modelo().articuloId(i);
        return v;
    }
    // The single box shown since the last look, and forget it.
    plataforma::UiPrueba::Caja unaCaja() {
        EXPECT_EQ(ui.cajas.size(), 1);
        const auto caja = ui.cajas.value(0);
        ui.cajas.clear();
        return caja;
    }
    QString foco() const {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }
    // Something in the list, so that a show's clear can be seen.
    void algoEnLaLista() {
        w->lista().AgregarArticulo(1001, 1, "", "", "", QDate::currentDate());
        w->lista().ActualizarListado();
        ASSERT_GT(filas(), 0);
    }

    QTemporaryDir dir;
    QString anterior;
    erp::CarpetaErp carpeta{dir.filePath("datos")};
    plataforma::UiPrueba ui;
    sesion::TDM dm{ui};
    prueba::Modales modales;
    std::optional<TfrmEtiquetado> w;
};

}  // namespace

TEST_F(CargasVentanaTest, LineasYGrupos) {
    // The tab's show must empty the list that was just filled.
    algoEnLaLista();
    mostrar("pLinGrp");
    EXPECT_EQ(filas(), 0);
    EXPECT_TRUE(c<QRadioButton>("rLinea")->isChecked());
    EXPECT_EQ(textos(c<QComboBox>("dbDatoLinGrp")),
              (QStringList{"Herramienta", "Material eléctrico", "Textiles", "Tornillería"}));
    EXPECT_FALSE(c<QDateEdit>("dFechaLinGrp")->isEnabled());

    // Clicking with nothing chosen in the combo is refused with a box.
    clic("btnCargarLG");
    EXPECT_EQ(unaCaja().texto, "Seleccione al menos un dato");

    // Switching to groups reloads the combo with group names. The loaded articles are sorted
    // because their order is not checked.
    clic("rGrupo");
    EXPECT_EQ(textos(c<QComboBox>("dbDatoLinGrp")), (QStringList{"Ferretería", "Hogar"}));
    c<QComboBox>("dbDatoLinGrp")->setCurrentIndex(0);
    clic("btnCargarLG");
    EXPECT_TRUE(ui.cajas.isEmpty());
    auto cargados = articulos();
    std::sort(cargados.begin(), cargados.end());
    EXPECT_EQ(cargados, (QVector<int>{1001, 1002, 1004, 1005, 1006, 1007}));
    EXPECT_FALSE(w->ocupado().cargando);

    // Ticking the price-change box enables the date and sets it to today. No price changed today,
    // so the load shows a box with an empty title and leaves no rows.
    clic("cheLinGrp");
    EXPECT_TRUE(c<QDateEdit>("dFechaLinGrp")->isEnabled());
    EXPECT_EQ(c<QDateEdit>("dFechaLinGrp")->date(), QDate::currentDate());
    clic("btnCargarLG");
    const auto caja = unaCaja();
    EXPECT_EQ(caja.texto, "No hay información que mostrar.");
    EXPECT_EQ(caja.titulo, "");
    EXPECT_EQ(filas(), 0);
}

// The value combo stays disabled until its box is ticked, and ticking it prompts for a value.
TEST_F(CargasVentanaTest, Clasificador) {
    mostrar("pClasificado");
    EXPECT_FALSE(c<QComboBox>("dbValorClasificador")->isEnabled());
    clic("cheClasificadorValor");
    EXPECT_EQ(unaCaja().texto, "Seleccione un valor");
    EXPECT_TRUE(c<QComboBox>("dbValorClasificador")->isEnabled());
    clic("btnCargarClasificador");
    EXPECT_EQ(unaCaja().texto, "Seleccione al menos un dato");

    c<QComboBox>("dbClasificador")->setCurrentIndex(1);  // Temporada
    clic("btnCargarClasificador");
    EXPECT_EQ(unaCaja().texto, "Seleccione al menos un valor");
    clic("cheClasificadorValor");  // unticked again: the whole classifier
    clic("btnCargarClasificador");
    // The whole classifier gives 1003 twice, one row for each row the classifier query returns.
    EXPECT_EQ(articulos(), (QVector<int>{1003, 1003}));
}

TEST_F(CargasVentanaTest, ExistenciasConAlmacenPreseleccionado) {
    mostrar("Existencias");
    auto* almacen = c<QComboBox>("dbAlmacen");
    EXPECT_EQ(textos(almacen), (QStringList{"Almacén general", "Bodega norte", "Sucursal centro"}));
    // Warehouse 19 is preselected as soon as the tab comes into view.
    EXPECT_EQ(almacen->currentData().toInt(), 19);
    clic("cheLocalizacion");
    EXPECT_EQ(textos(c<QComboBox>("dbLocalizacion")), (QStringList{"A-01", "B-02"}));
    c<QComboBox>("dbLocalizacion")->setCurrentIndex(0);
    clic("btnCargaExistencia");
    auto cargados = articulos();
    std::sort(cargados.begin(), cargados.end());
    EXPECT_EQ(cargados, (QVector<int>{1001, 1002}));
    // The count is read at 1001's position in the grid, since the load order is not fixed.
    EXPECT_EQ(w->lista().modelo().numEtiquetas(articulos().indexOf(1001)), 70);

    // Index -1 leaves no warehouse selected, so the load is refused with its own message and an
    // empty title.
    almacen->setCurrentIndex(-1);
    clic("btnCargaExistencia");
    const auto caja = unaCaja();
    EXPECT_EQ(caja.texto, "Seleccione un almácen");
    EXPECT_EQ(caja.titulo, "");

    // Enter moves on in tab order.
    almacen->setFocus();
    QTest::keyClick(almacen, Qt::Key_Return);
    EXPECT_EQ(foco(), "dFecha");
}

TEST_F(CargasVentanaTest, DocumentosConLotesYRechazos) {
    // The first concept is listed but not selected, so loading right away asks for one.
    mostrar("dInventario");
    EXPECT_EQ(textos(c<QComboBox>("dbConcepto")).first(), "Entrada por ajuste");
    clic("btnCargar");
    EXPECT_EQ(unaCaja().texto, "Seleccione el concepto.");

    mostrar("Ventas");
    auto* folio = c<QLineEdit>("edFolioVta");
    // An empty folio is refused before any load starts.
    clic("btnCargaVT");
    EXPECT_EQ(unaCaja().texto, "Escriba el folio del documento.");
    // "Pedido" with lots is refused after the list was cleared.
    folio->setText("p1");
    clic("cheLotesSeriesVE");
    clic("btnCargaVT");
    auto caja = unaCaja();
    EXPECT_EQ(caja.icono, Icono::Advertencia);
    EXPECT_EQ(caja.titulo, "Zelvan");
    EXPECT_EQ(caja.texto,
              "Considerar Lotes/Números de serie solo es disponible con Factura o Remisión");
    // After the refusal, the loading flag is clear and the lot columns stay hidden.
    EXPECT_FALSE(w->ocupado().cargando);
    EXPECT_FALSE(w->lista().columnasLotesVisibles());

    // A kind typed by hand counts by its first letter; the folio is justified and upper-cased.
    auto* tipo = c<QComboBox>("cboVenta");
    tipo->setEditText("Fxyz");
    folio->setText("f1");
    clic("btnCargaVT");
    EXPECT_TRUE(ui.cajas.isEmpty());
    // The sale with lots gives one row for 1001, two for 1005 and three for 1006, and shows the
    // lot columns.
    EXPECT_EQ(articulos(), (QVector<int>{1001, 1005, 1005, 1006, 1006, 1006}));
    EXPECT_TRUE(w->lista().columnasLotesVisibles());

    // Enter in the kind box moves to the folio; Escape clears the list.
    tipo->setFocus();
    QTest::keyClick(tipo, Qt::Key_Return);
    EXPECT_EQ(foco(), "edFolioVta");
    QTest::keyClick(folio, Qt::Key_Escape);
    EXPECT_EQ(filas(), 0);
    EXPECT_FALSE(w->lista().columnasLotesVisibles());
}

// The inventory with no lines gives one not-found box with the program's title, no rows and an
// idle busy state.
TEST_F(CargasVentanaTest, DocumentoSinLineasDiceQueFaltaElArticulo) {
    mostrar("dInventario");
    auto* concepto = c<QComboBox>("dbConcepto");
    concepto->setCurrentIndex(concepto->findText("Entrada por ajuste"));
    c<QLineEdit>("edFolio")->setText("e9");
    clic("btnCargar");
    const auto caja = unaCaja();
    EXPECT_EQ(caja.texto, "El artículo no se encuentro.");
    EXPECT_EQ(caja.titulo, "Zelvan Etiquetado");
    EXPECT_EQ(filas(), 0);
    EXPECT_TRUE(w->ocupado().Idle());
}

// "Artículos creados a partir del" takes the whole day chosen, whenever the window was opened:
// an article created today one second after midnight is "created from today".
TEST_F(CargasVentanaTest, CreadosAPartirDeHoyDesdeLaMedianoche) {
    {
        // Sets 1003's creation time to one second after today's midnight and commits it in its own
        // transaction, before the tab is shown.
        fb::Conexion cx(prueba::parametrosLocales(carpeta.rutaEmpresa("EMPRESA_A")));
        fb::Transaccion t(cx);
        fb::Consulta q(cx, t);
        q.setSql("update ARTICULOS set FECHA_HORA_CREACION = :F where ARTICULO_ID = 1003");
        q.setParam("F", QDateTime(QDate::currentDate(), QTime(0, 0, 1)));
        q.execSql();
        t.commit();
    }
    mostrar("Existencias");
    clic("cheNuevos");
    // The "created from" date defaults to today, so only 1003, created after midnight, may load.
    ASSERT_EQ(c<QDateEdit>("dFechaNvo")->date(), QDate::currentDate());
    clic("btnCargaExistencia");
    EXPECT_TRUE(ui.cajas.isEmpty()) << ui.cajas.value(0).texto.toStdString();
    EXPECT_EQ(articulos(), QVector<int>{1003});
}
