/*
 * Tests the template-file form TfrmReportes and the ModificarEtiqueta function that opens the
 * label designer. The Reportes fixture builds a Reportes folder holding two templates and one
 * non-template file, points the form at it and swaps the form's editor for a lambda that records
 * "name|note" in editados_. The ModificarEtiqueta tests open the designer on a live connection and
 * transaction and check its window. They then drive its preview through parameter fields, the row
 * combo and the refresh button, reading the rendered document back.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "admin/TfrmReportes.h"
#include "database/EmpresaInstalada.h"
#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/Transaccion.h"
#include "platform/UiPrueba.h"
#include "report/BaseEtiquetas.h"
#include "report/VistaPrevia.h"
#include "report/designer/VentanaDisenador.h"
#include "support/BaseTemporal.h"
#include "support/Modales.h"

using plataforma::Icono;
using prueba::control;

namespace {

// The folder of template files, from a string-literal macro; QStringLiteral accepts only a
// literal.
const QString kReportes = QStringLiteral(ETIQUETADO_REPORTES);

class Reportes : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion in SetUp stops the test before its body runs.
        ASSERT_TRUE(QDir(carpeta_.path()).mkdir("Reportes"));
        copiar("Etiqueta.rtm");
        copiar("EtiquetaSencilla.rtm");
        // Opened only to create an empty file; the listing test leaves it out, so only .rtm files
        // are listed.
        QFile otro(carpeta_.filePath("Reportes/notas.txt"));
        ASSERT_TRUE(otro.open(QIODevice::WriteOnly));
        // One printer is offered; the no-printer test empties this to show an edit needs one.
        ui_.impresorasFijas = QStringList{"Zebra"};
        forma_.setCarpetaReportes(carpeta_.filePath("Reportes"));
        // The editor records each request instead of opening a designer, so tests read what would
        // have been opened.
        forma_.setEditor([this](const QString& nombre, const QString& nota) {
            editados_.append(nombre + "|" + nota);
        });
        // Lists the folder once; files copied later only appear after another Actualizar, as the
        // first test checks.
        forma_.Actualizar();
    }
    // An empty como keeps the file's own name; QFile::copy fails when the target already exists,
    // so each name is copied once.
    void copiar(const QString& nombre, const QString& como = {}) {
        ASSERT_TRUE(QFile::copy(kReportes + "/" + nombre,
                                carpeta_.filePath("Reportes/" + (como.isEmpty() ? nombre : como))));
    }
    // Rows follow the sorted list, so row 1 is EtiquetaSencilla.rtm.
    void elegir(int fila) {
        auto* lista = control<QListWidget>(forma_, "ListaArchivos");
        lista->setCurrentRow(fila);
    }
    void modificar() { control<QPushButton>(forma_, "btnModificar")->click(); }

    plataforma::UiPrueba ui_;
    QTemporaryDir carpeta_;
    // Declared after ui_, so it is constructed with ui_ already built.
    TfrmReportes forma_{ui_};
    QStringList editados_;
};

TEST_F(Reportes, ListsTheTemplateFilesSortedAndPicksUpNewOnesOnActualizar) {
    EXPECT_EQ(forma_.windowTitle(), "Reportes");
    EXPECT_EQ(forma_.archivos(), (QStringList{"Etiqueta.rtm", "EtiquetaSencilla.rtm"}));

    copiar("Etiqueta.rtm", "Anaquel.rtm");
    // The copy is not seen until the list is refreshed.
    EXPECT_EQ(forma_.archivos().size(), 2) << "listed before Actualizar";
    control<QPushButton>(forma_, "btnActualizar")->click();
    EXPECT_EQ(forma_.archivos(),
              (QStringList{"Anaquel.rtm", "Etiqueta.rtm", "EtiquetaSencilla.rtm"}));
}

TEST_F(Reportes, ModificarWithoutASelectionWarns) {
    modificar();
    ASSERT_EQ(ui_.cajas.size(), 1);
    EXPECT_EQ(ui_.cajas[0].icono, Icono::Advertencia);
    EXPECT_EQ(ui_.cajas[0].titulo, "Etiquetado");
    EXPECT_EQ(ui_.cajas[0].texto, "Seleccione un formato");
    EXPECT_TRUE(editados_.isEmpty());
}

TEST_F(Reportes, ModificarWithoutPrintersDoesNothing) {
    ui_.impresorasFijas = QStringList{};
    // A row is selected, so the missing printer is the only reason nothing happens, and no warning
    // is shown for it.
    elegir(1);
    modificar();
    EXPECT_TRUE(ui_.cajas.isEmpty());
    EXPECT_TRUE(editados_.isEmpty());
}

TEST_F(Reportes, ModificarOpensTheSelectedFileWithTheSampleNoteAndRelists) {
    elegir(1);
    // Copied before modificar; a count of three afterwards shows the folder is listed again after
    // editing.
    copiar("Etiqueta.rtm", "Nueva.rtm");
    modificar();
    EXPECT_EQ(editados_, QStringList{"EtiquetaSencilla.rtm|NOTA DEL ARTICULO"});
    EXPECT_EQ(forma_.archivos().size(), 3);
}

// The designer opened the way the data module opens it, on a live connection.
TEST(ModificarEtiqueta, RestartsTheReportTransactionAndOpensTheDesignerMaximised) {
    plataforma::UiPrueba ui;
    ui.impresorasFijas = QStringList{"Zebra"};
    prueba::BaseEtiquetas base;
    // The values 77 and 5 are the ones typed into the preview's parameters below to pick this row.
    base.agregar({77, 5, "TORN-14", "TORN0001", "Tornillo", "12.5", "", {}, ""});
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath("Etiqueta.rtm");
    ASSERT_TRUE(QFile::copy(kReportes + "/Etiqueta.rtm", ruta));

    // With no printer, ModificarEtiqueta returns null and opens nothing.
    ui.impresorasFijas = QStringList{};
    EXPECT_EQ(ModificarEtiqueta(ui, ruta, "Zebra", base.conexion(), base.transaccion(), "NOTA"),
              nullptr);
    ui.impresorasFijas = QStringList{"Zebra"};

    // Started before the call; it is expected to be active again once the designer is open.
    base.transaccion().start();
    QPointer<reporte::VentanaDisenador> v = ModificarEtiqueta(
        ui, ruta, "Zebra", base.conexion(), base.transaccion(), "NOTA DEL ARTICULO");
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(base.transaccion().active());
    EXPECT_EQ(v->windowTitle(), "Etiquetado");
    EXPECT_TRUE(v->isMaximized() || v->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->impresora(), "Zebra");
    EXPECT_EQ(v->referencia(), ruta);

    // The preview runs the template's own query for the row typed in.
    control<QLineEdit>(*v, "edValor_N_TRANSACCION_ID")->setText("77");
    control<QLineEdit>(*v, "edValor_N_ZELVAN_ETIQ_DET_ID")->setText("5");
    // The note argument fills C_NOTA_MANUAL before anything is typed.
    EXPECT_EQ(control<QLineEdit>(*v, "edValor_C_NOTA_MANUAL")->text(), "NOTA DEL ARTICULO");
    ASSERT_TRUE(v->actualizarVistaPrevia());
    EXPECT_EQ(control<reporte::VistaPrevia>(*v, "vistaPrevia")->paginas(), 1);

    v->close();
    // close schedules deletion; delivering deferred deletes now destroys the window, which turns
    // the QPointer null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(v.isNull()) << "deleted when closed";
    EXPECT_TRUE(ui.cajas.isEmpty()) << "nothing changed, nothing asked";
}

// The designer as the main window opens it on a company's database: its preview offers the
// rows of this workstation's list, in the list's order, and shows the one chosen; with the list
// emptied it says so and goes back to the sample values.
TEST(ModificarEtiqueta, ThePreviewOffersTheRowsOfTheWorkingListAndShowsTheChosenOne) {
    // Workstation id whose list the preview offers; rows for kEquipo + 1 must not appear.
    constexpr int kEquipo = 4711;
    QTemporaryDir dir;
    // Points XDG_DATA_HOME into the temporary folder, so data the program writes under the user's
    // data folder stays inside the test's folder.
    qputenv("XDG_DATA_HOME", dir.filePath("datos").toUtf8());
    const QString empresa = dir.filePath("EMPRESA.fdb");
    prueba::crearEmpresaInstalada(empresa);
    fb::Conexion conexion(prueba::parametrosLocales(empresa));
    conexion.abrir();
    fb::Transaccion transaccionReporte(conexion);
    // Binds values by position as :p0, :p1, …, and each statement runs in its own committed
    // transaction.
    auto ejecutar = [&conexion](const QString& sql, const QVariantList& valores = {}) {
        fb::Transaccion t(conexion);
        fb::Consulta q(conexion, t);
        q.setSql(sql);
        for (int i = 0; i < valores.size(); ++i)
            q.setParam(QStringLiteral("p%1").arg(i), valores[i]);
        q.execSql();
        t.commit();
    };
    const QString insertar = QStringLiteral(
        "insert into ZELVAN_ETIQUETADO_DET (ZELVAN_ETIQ_DET_ID, ID_TRANSACCION, ARTICULO_ID, "
        "NUM_ETIQUTA, CLAVE_TEXTO, CLAVE_BARRAS, NOMBRE_ARTICULO, UNIDAD_VENTA, NOTA_MANUAL) "
        "values (-1, :p0, :p1, 1, :p2, :p3, :p4, 'PZA', :p5)");
    ejecutar(insertar, {kEquipo, 1001, "TOR-014", "7501000000011", "Tornillo 1/4", ""});
    // Same article on another workstation; it must not show up among the preview's rows.
    ejecutar(insertar, {kEquipo + 1, 1001, "TOR-014", "7501000000011", "Otro equipo", ""});
    ejecutar(insertar, {kEquipo, 1002, "TUE-014", "7501000000028", "Tuerca 1/4", "CAJA CERRADA"});
    const QString ruta = dir.filePath("Etiqueta.rtm");
    ASSERT_TRUE(QFile::copy(kReportes + "/Etiqueta.rtm", ruta));

    plataforma::UiPrueba ui;
    ui.impresorasFijas = QStringList{"Zebra"};
    std::unique_ptr<reporte::VentanaDisenador> v(
        ModificarEtiqueta(ui, ruta, "Zebra", conexion, transaccionReporte, "NOTA DEL ARTICULO",
                          filasDeLista(conexion, transaccionReporte, kEquipo)));
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v.get()));
    auto* fila = control<QComboBox>(*v, "cboFila");
    auto valor = [&v](const char* parametro) {
        return control<QLineEdit>(*v, QByteArray("edValor_") + parametro)->text();
    };
    // Text of the dbNombreArticulo element on the first page; "<sin etiqueta>" when nothing was
    // rendered, "<sin nombre>" when the element is absent.
    auto nombreMostrado = [&v]() -> QString {
        const reporte::Documento* d = control<reporte::VistaPrevia>(*v, "vistaPrevia")->documento();
        if (!d || d->paginas.isEmpty())
            return QStringLiteral("<sin etiqueta>");
        for (const reporte::Elemento& e : d->paginas[0].elementos)
            if (e.objeto && e.objeto->nombre == "dbNombreArticulo")
                return e.texto;
        return QStringLiteral("<sin nombre>");
    };

    // Opening the preview's tab shows the first row, with the sample note it has none of its own.
    QTabBar* pestanas = control<QTabWidget>(*v, "pestanas")->tabBar();
    // Clicks the fourth tab's rectangle as a user would, rather than setting the index.
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(3).center());
    ASSERT_EQ(pestanas->currentIndex(), 3);
    // Only the two kEquipo rows, numbered from 1 as "N. key  name".
    ASSERT_EQ(fila->count(), 2);
    EXPECT_EQ(fila->itemText(0), "1. TOR-014  Tornillo 1/4");
    EXPECT_EQ(fila->itemText(1), "2. TUE-014  Tuerca 1/4");
    EXPECT_EQ(fila->currentIndex(), 0);
    EXPECT_EQ(nombreMostrado(), "Tornillo 1/4");
    EXPECT_EQ(valor("N_TRANSACCION_ID"), QString::number(kEquipo));
    // The first row's note is empty, so the sample note passed in is used.
    EXPECT_EQ(valor("C_NOTA_MANUAL"), "NOTA DEL ARTICULO");

    // Moving the combo down renders the second row at once, with that row's own note.
    QTest::keyClick(fila, Qt::Key_Down);
    EXPECT_EQ(nombreMostrado(), "Tuerca 1/4");
    EXPECT_EQ(valor("C_NOTA_MANUAL"), "CAJA CERRADA");
    // Shown again, the chosen row stays chosen.
    QTest::mouseClick(control<QPushButton>(*v, "btnActualizarVista"), Qt::LeftButton);
    EXPECT_EQ(fila->currentIndex(), 1);
    EXPECT_EQ(nombreMostrado(), "Tuerca 1/4");

    // Empties this workstation's list under the open designer before refreshing.
    ejecutar("delete from ZELVAN_ETIQUETADO_DET where ID_TRANSACCION = :p0", {kEquipo});
    QTest::mouseClick(control<QPushButton>(*v, "btnActualizarVista"), Qt::LeftButton);
    EXPECT_EQ(fila->count(), 0);
    EXPECT_FALSE(fila->isEnabled());
    const QString vacia = QStringLiteral(
        "La lista de etiquetas está vacía: la vista previa usa los valores de abajo.");
    EXPECT_EQ(fila->placeholderText(), vacia);
    EXPECT_TRUE(control<QLabel>(*v, "lblErrorVista")->text().startsWith(vacia))
        << control<QLabel>(*v, "lblErrorVista")->text().toStdString();
    // With no rows, the detail id and note return to the sample values and no label renders.
    EXPECT_EQ(valor("N_ZELVAN_ETIQ_DET_ID"), "0");
    EXPECT_EQ(valor("C_NOTA_MANUAL"), "NOTA DEL ARTICULO");
    EXPECT_EQ(nombreMostrado(), "<sin etiqueta>");
}

}  // namespace
