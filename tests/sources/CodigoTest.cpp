#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "Herramientas.h"
#include "TfrmEtiquetado.h"
#include "TrabajosCups.h"
#include "database/EmpresaInstalada.h"
#include "fb/Conexion.h"
#include "fb/ScriptSql.h"
#include "fb/Transaccion.h"
#include "labels/ListaEtiquetas.h"
#include "labels/Ocupado.h"
#include "platform/UiPrueba.h"
#include "session/DM.h"
#include "session/SalidaEtiquetas.h"
#include "session/ValoresSesion.h"
#include "sources/ArticuloLocalizado.h"
#include "sources/CodigoComandos.h"
#include "sources/TfrmBusqueda.h"
#include "support/BaseErp.h"
#include "support/BaseTemporal.h"
#include "support/EquipoLocal.h"
#include "support/Ingreso.h"
#include "support/Modales.h"

using fuentes::CodigoComandos;
using plataforma::Icono;
using prueba::control;

namespace {

const QString kReportes = QStringLiteral(ETIQUETADO_REPORTES);

// Bar codes in role 18 (what the reference template prints), and fifty articles whose bar codes
// E001-E050 a scanner reads on the quick-code tab.
const char* const kPreparacion = R"(
UPDATE ZELVAN_ETIQUETADO_CONF SET VALOR_INT = 18 WHERE CONFIGURACION = 'CLAVE_BARRAS';
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 1;
BEGIN
  WHILE (I <= 50) DO BEGIN
    INSERT INTO ARTICULOS (ARTICULO_ID, NOMBRE, UNIDAD_VENTA, ESTATUS)
      VALUES (5000 + :I, 'Escaneo ' || :I, 'PZA', 'A');
    INSERT INTO CLAVES_ARTICULOS (CLAVE_ARTICULO_ID, CLAVE_ARTICULO, ARTICULO_ID, ROL_CLAVE_ART_ID)
      VALUES (6000 + :I, 'E' || LPAD(:I, 3, '0'), 5000 + :I, 18);
    I = I + 1;
  END
END^
SET TERM ; ^
)";

QString claveEscaneo(int i) {
    return QStringLiteral("E%1").arg(i, 3, 10, QLatin1Char('0'));
}

class CodigoTest : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = prueba::prepararEquipo(dir.path(), carpeta);
        prueba::crearEmpresaInstalada(empresa());
        {
            fb::Conexion cx(prueba::parametrosLocales(empresa()));
            fb::Transaccion t(cx);
            const auto r = fb::ScriptSql::ejecutar(QString::fromUtf8(kPreparacion), t, true);
            ASSERT_TRUE(r.exito()) << r.resumen().toStdString();
        }
        cola = qEnvironmentVariable("ETIQUETADO_CUPS_COLA");
        ui.impresorasFijas = QStringList{cola.isEmpty() ? QStringLiteral("Prueba") : cola};
        dm.salida().setCarpetaReportes(kReportes);

        w.emplace(dm);
        ASSERT_TRUE(prueba::ingresar(*w, modales, ui));
        // The first template (Etiqueta.rtm) and the only printer, as the first start leaves them.
        ASSERT_EQ(formatos()->currentItem()->text(), "Etiqueta.rtm");
        ASSERT_EQ(control<QComboBox>(*w, "cbImpresora")->currentIndex(), 0);
        activar();
    }
    // The window manager gives the focus back to the main window when a dialog closes.
    void activar() {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&*w));
    }
    void TearDown() override {
        w.reset();
        QDir::setCurrent(anterior);
    }

    QString empresa() const { return carpeta.rutaEmpresa("EMPRESA_A"); }
    QListWidget* formatos() { return control<QListWidget>(*w, "fReportes"); }
    QLineEdit* edit(const char* nombre) { return control<QLineEdit>(*w, nombre); }
    QPushButton* agregar() { return control<QPushButton>(*w, "btnAgregar"); }
    QCheckBox* imprimirAuto() { return control<QCheckBox>(*w, "cheImprimirAuto"); }
    void mostrar(const char* pagina) {
        auto* paginas = control<QTabWidget>(*w, "Paginas");
        paginas->setCurrentWidget(control<QWidget>(*w, pagina));
    }

    // Typing where the focus is, as a person or a scanner does.
    static void teclear(const QString& texto, Qt::Key final = Qt::Key_Return) {
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        QTest::keyClicks(foco, texto);
        QTest::keyClick(QApplication::focusWidget(), final);
    }
    QString foco() const {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }

    int filas() { return w->lista().modelo().rowCount(); }
    int filasGuardadas() {
        return prueba::leerUno(empresa(), "select count(*) from ZELVAN_ETIQUETADO_DET").toInt();
    }
    QStringList textos() const {
        QStringList l;
        for (const auto& c : ui.cajas) l << c.texto;
        return l;
    }
    // The bar codes each new job printed, job by job.
    QStringList codigosImpresos(int desde, int esperados) {
        QStringList codigos;
        const QVector<prueba::Trabajo> nuevos = prueba::trabajosNuevos(cola, desde, esperados);
        for (const prueba::Trabajo& t : nuevos) {
            const QString pdf = dir.filePath(QStringLiteral("trabajo.pdf"));
            if (!prueba::documentoDe(t.id, pdf))
                return {};
            codigos << prueba::codigosEnPdf(pdf, 1, 300).join('|');
        }
        return codigos;
    }

    QTemporaryDir dir;
    QString anterior;
    QString cola;
    erp::CarpetaErp carpeta{dir.filePath("datos")};
    plataforma::UiPrueba ui;
    sesion::TDM dm{ui};
    prueba::Modales modales;
    std::optional<TfrmEtiquetado> w;
};

#define REQUIERE_COLA() \
    if (cola.isEmpty()) \
    GTEST_SKIP() << "no print queue: scripts/test starts one (scripts/lib/cups.sh)"

// A key that two articles share locates the first row the database returns; Enter then reaches
// "Agregar", which adds it and readies the fields for the next key.
TEST_F(CodigoTest, ClaveCompartidaYAgregarConEnter) {
    EXPECT_EQ(foco(), "edClave");
    teclear("7501000000042");
    EXPECT_EQ(edit("edClave")->text(), "7501000000042");
    EXPECT_EQ(edit("edArticulo")->text(), QStringLiteral("Cable eléctrico calibre 12"));
    EXPECT_EQ(w->localizado().id, 1004);
    EXPECT_TRUE(agregar()->isEnabled());
    EXPECT_EQ(foco(), "btnAgregar");

    QTest::keyClick(agregar(), Qt::Key_Return);
    ASSERT_EQ(filas(), 1);
    EXPECT_EQ(w->lista().modelo().articuloId(0), 1004);
    EXPECT_EQ(w->lista().modelo().numEtiquetas(0), 1);
    EXPECT_EQ(edit("edClave")->text(), "");
    EXPECT_EQ(edit("edArticulo")->text(), "");
    EXPECT_EQ(edit("edNumero")->text(), "1");
    EXPECT_EQ(foco(), "edClave");
    EXPECT_TRUE(ui.cajas.isEmpty());
}

// Enter in the count field looks the key field up again; the count typed is what is added.
TEST_F(CodigoTest, EnterEnLaEtiquetaRepiteLaBusquedaDeLaClave) {
    edit("edClave")->setText("TOR-014");
    edit("edNumero")->setFocus();
    edit("edNumero")->selectAll();
    teclear("3");
    EXPECT_EQ(edit("edArticulo")->text(), QStringLiteral("Tornillo 1/4"));
    EXPECT_EQ(foco(), "btnAgregar");
    QTest::mouseClick(agregar(), Qt::LeftButton);
    ASSERT_EQ(filas(), 1);
    EXPECT_EQ(w->lista().modelo().numEtiquetas(0), 3);

    // Empty key: Enter only moves on.
    edit("edClave")->setFocus();
    teclear("");
    EXPECT_EQ(foco(), "edArticulo");
    EXPECT_TRUE(ui.cajas.isEmpty());
}

// The messages, and what each leaves behind.
TEST_F(CodigoTest, MensajesDeLaBusquedaYDeAgregar) {
    // No exact match: warned, nothing located, the text selected for the next key.
    teclear("TOR-01");
    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(ui.cajas[0].icono, Icono::Advertencia);
    EXPECT_EQ(ui.cajas[0].titulo, "Zelvan Etiquetado");
    EXPECT_EQ(ui.cajas[0].texto, "El artículo no fue encontrado presione F4.");
    EXPECT_FALSE(agregar()->isEnabled());
    EXPECT_EQ(w->localizado().id, 0);
    EXPECT_EQ(edit("edClave")->selectedText(), "TOR-01");
    EXPECT_EQ(foco(), "edClave");

    // "Agregar" with nothing located; its empty count becomes 1 first.
    ui.cajas.clear();
    edit("edNumero")->clear();
    w->codigo().btnAgregarClick();
    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(ui.cajas[0].icono, Icono::Informacion);
    EXPECT_EQ(ui.cajas[0].titulo, "Zelvan Etiquetado");
    EXPECT_EQ(ui.cajas[0].texto, "Localice un artículo antes.");
    EXPECT_EQ(edit("edNumero")->text(), "1");

    // A count that is no whole number: the conversion error, nothing added.
    ui.cajas.clear();
    w->BuscarClave("TOR-014");
    edit("edNumero")->setText("2,5");
    w->codigo().btnAgregarClick();
    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(ui.cajas[0].icono, Icono::Error);
    EXPECT_EQ(ui.cajas[0].texto, "'2,5' no es un valor entero válido.");
    EXPECT_EQ(filasGuardadas(), 0);

    // No template selected: nothing is looked up.
    ui.cajas.clear();
    formatos()->setCurrentRow(-1);
    w->localizado().limpiar();
    w->BuscarClave("TOR-014");
    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(ui.cajas[0].icono, Icono::Advertencia);
    EXPECT_EQ(ui.cajas[0].titulo, "Zelvan");
    EXPECT_EQ(ui.cajas[0].texto, "Seleccione un formato");
    EXPECT_EQ(w->localizado().id, 0);
}

// Enter in the article field needs the whole name; F4 there finds it by a part of it, case and
// accents aside, and brings key, name and a count of 1 back.
TEST_F(CodigoTest, NombreExactoConEnterYParteDelNombreConF4) {
    edit("edArticulo")->setFocus();
    teclear("tornillo");
    EXPECT_EQ(textos(), QStringList{"El artículo no fue encontrado presione F4."});
    EXPECT_EQ(edit("edClave")->selectedText(), "");  // the key field was empty

    ui.cajas.clear();
    edit("edNumero")->setText("7");
    QStringList hallados;
    modales.luego<fuentes::TfrmBusqueda>([&hallados](fuentes::TfrmBusqueda* d) {
        auto* grid = control<QTableView>(*d, "grdResultado");
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            hallados << grid->model()->index(r, 1).data().toString();
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Buscar por nombre del artículo"));
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QTest::mouseClick(control<QPushButton>(*d, "btnAceptar"), Qt::LeftButton);
    });
    edit("edArticulo")->setFocus();
    QTest::keyClick(edit("edArticulo"), Qt::Key_F4);
    EXPECT_EQ(modales.pendientes(), 0);
    activar();
    EXPECT_EQ(foco(), "edArticulo");  // back where F4 was pressed
    EXPECT_EQ(hallados, QStringList{QStringLiteral("Tornillo 1/4")});
    EXPECT_EQ(edit("edClave")->text(), "TOR-014");
    EXPECT_EQ(edit("edArticulo")->text(), QStringLiteral("Tornillo 1/4"));
    EXPECT_EQ(edit("edNumero")->text(), "1");
    EXPECT_TRUE(agregar()->isEnabled());

    // The whole name with Enter.
    edit("edArticulo")->setFocus();
    teclear("");  // non-empty field: looked up, not moved on
    EXPECT_EQ(w->localizado().id, 1001);
    EXPECT_EQ(foco(), "btnAgregar");
    EXPECT_TRUE(ui.cajas.isEmpty());
}

// A key search of blanks finds nothing, and cancelling leaves the fields as they were with
// "Agregar" disabled, even after an article had been located.
TEST_F(CodigoTest, BlancosYCancelarEnElDialogo) {
    w->BuscarClave("TUE-014");
    ASSERT_TRUE(agregar()->isEnabled());
    edit("edClave")->setText("   ");
    int resultados = -1;
    modales.luego<fuentes::TfrmBusqueda>([&resultados](fuentes::TfrmBusqueda* d) {
        EXPECT_EQ(d->windowTitle(), "Buscar por clave");
        d->btnBuscarClick();
        resultados = d->resultados();
        QTest::keyClick(d, Qt::Key_Escape);
    });
    edit("edClave")->setFocus();
    QTest::keyClick(edit("edClave"), Qt::Key_F4);
    EXPECT_EQ(modales.pendientes(), 0);
    EXPECT_EQ(resultados, 0);
    EXPECT_EQ(edit("edClave")->text(), "   ");
    EXPECT_EQ(edit("edArticulo")->text(), QStringLiteral("Tuerca 1/4"));
    EXPECT_FALSE(agregar()->isEnabled());
    EXPECT_EQ(w->localizado().id, 0);
    EXPECT_TRUE(ui.cajas.isEmpty());
}

// Showing a key tab empties the list; on "Código" the box is ticked again and Escape empties
// the list, while elsewhere it does not.
TEST_F(CodigoTest, PestanasYEscape) {
    w->BuscarClave("TOR-014");
    w->codigo().btnAgregarClick();
    ASSERT_EQ(filas(), 1);
    QTest::keyClick(edit("edClave"), Qt::Key_Escape);
    EXPECT_EQ(filas(), 1);

    mostrar("CodigoFast");
    EXPECT_EQ(filasGuardadas(), 0);
    EXPECT_TRUE(imprimirAuto()->isChecked());
    EXPECT_EQ(foco(), "edClaveF");

    imprimirAuto()->setChecked(false);
    teclear("TOR-014");
    teclear("TUE-014");
    ASSERT_EQ(filas(), 2);
    // In an open cell editor Escape undoes the edit only.
    auto* grid = control<QTableView>(*w, "wdgDatos");
    const QModelIndex cuenta = w->lista().modelo().index(0, etiquetas::ModeloListado::NumEtiquta);
    grid->setFocus();
    grid->setCurrentIndex(cuenta);  // the current editable cell opens its editor
    auto* editor = grid->viewport()->findChild<QSpinBox*>();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QTest::keyClicks(editor, "9");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(filas(), 2);
    EXPECT_EQ(w->lista().modelo().numEtiquetas(0), 1);
    edit("edClaveF")->setFocus();
    edit("edClaveF")->selectAll();  // leaving a field drops its selection
    QTest::keyClick(edit("edClaveF"), Qt::Key_Escape);
    EXPECT_EQ(filasGuardadas(), 0);
    EXPECT_EQ(filas(), 0);

    imprimirAuto()->setChecked(false);
    teclear("TOR-014");
    mostrar("pLinGrp");
    mostrar("CodigoFast");
    EXPECT_EQ(filasGuardadas(), 0);
    EXPECT_TRUE(imprimirAuto()->isChecked());
    teclear("TOR-014", Qt::Key_Escape);  // no Enter: nothing looked up
    mostrar("pCodigo");
    EXPECT_EQ(foco(), "edClave");
    EXPECT_EQ(textos(), QStringList());
}

// Three scans with automatic printing: three labels through the queue, each its own article,
// and an empty list. Unticked: three rows, nothing printed, each scan replacing the last key;
// ticked again, the next scan prints its own label, not the first row's.
TEST_F(CodigoTest, TresLecturasConYSinImpresionAutomatica) {
    REQUIERE_COLA();
    mostrar("CodigoFast");
    int antes = prueba::ultimoTrabajo(cola);
    for (int i = 1; i <= 3; ++i) {
        teclear(claveEscaneo(i));
        EXPECT_EQ(edit("edClaveF")->selectedText(), claveEscaneo(i));
    }
    EXPECT_EQ(codigosImpresos(antes, 3), QStringList({"E001", "E002", "E003"}));
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(filasGuardadas(), 0);

    imprimirAuto()->setChecked(false);
    antes = prueba::ultimoTrabajo(cola);
    for (int i = 4; i <= 6; ++i) teclear(claveEscaneo(i));
    EXPECT_EQ(filas(), 3);
    EXPECT_EQ(edit("edClaveF")->selectedText(), "E006");
    EXPECT_EQ(prueba::ultimoTrabajo(cola), antes);

    // Ticked again with those rows still listed: the key read is the label printed.
    imprimirAuto()->setChecked(true);
    teclear(claveEscaneo(7));
    EXPECT_EQ(codigosImpresos(antes, 1), QStringList({"E007"}));
    EXPECT_EQ(filasGuardadas(), 0);
    EXPECT_TRUE(ui.cajas.isEmpty());
}

// A label that cannot be printed ends in the engine's message, but the list is emptied all the
// same: a row left behind would be the one printed for the next key.
TEST_F(CodigoTest, SiLaEtiquetaNoSeImprimeLaListaSeVaciaIgual) {
    const QString reportes = dir.filePath("Reportes");
    QDir().mkpath(reportes);
    QFile roto(QDir(reportes).filePath("Rota.rtm"));
    ASSERT_TRUE(roto.open(QIODevice::WriteOnly));
    roto.write("<no es una plantilla");
    roto.close();
    dm.salida().setCarpetaReportes(reportes);
    w->recargarFormatos();
    formatos()->setCurrentRow(0);
    mostrar("CodigoFast");

    teclear("E001");
    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(ui.cajas[0].icono, Icono::Error);
    EXPECT_EQ(filasGuardadas(), 0);
    EXPECT_EQ(edit("edClaveF")->selectedText(), "E001");
}

// With no printer chosen, a scan to print says so in the program's words; the list is emptied
// as after any print.
TEST_F(CodigoTest, SinImpresoraElegidaLoDice) {
    control<QComboBox>(*w, "cbImpresora")->setCurrentIndex(-1);
    mostrar("CodigoFast");
    teclear("E001");
    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(ui.cajas[0].icono, Icono::Advertencia);
    EXPECT_EQ(ui.cajas[0].texto, "Seleccione una impresora.");
    EXPECT_EQ(filasGuardadas(), 0);
}

// F4 on "Código" adds the chosen article and prints that row by its id, without refreshing or
// clearing the list; the next scan still prints its own label.
TEST_F(CodigoTest, F4EnCodigoAgregaEImprimeLaFilaNueva) {
    REQUIERE_COLA();
    mostrar("CodigoFast");
    const int antes = prueba::ultimoTrabajo(cola);
    modales.luego<fuentes::TfrmBusqueda>([](fuentes::TfrmBusqueda* d) {
        ASSERT_EQ(d->resultados(), 1);
        QTest::mouseClick(control<QPushButton>(*d, "btnAceptar"), Qt::LeftButton);
    });
    edit("edClaveF")->setText("7501000000028");
    QTest::keyClick(edit("edClaveF"), Qt::Key_F4);
    EXPECT_EQ(modales.pendientes(), 0);
    activar();
    EXPECT_EQ(codigosImpresos(antes, 1), QStringList({"7501000000028"}));
    EXPECT_EQ(edit("edClaveF")->selectedText(), "7501000000028");
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(filasGuardadas(), 1);

    // The row F4 left behind does not take the place of the next key's label.
    teclear("E001");
    EXPECT_EQ(codigosImpresos(antes, 2), QStringList({"7501000000028", "E001"}));
    EXPECT_EQ(filasGuardadas(), 0);
    EXPECT_TRUE(ui.cajas.isEmpty());
}

// A scanner's fifty keys, each with Enter, queued in the window system as fast as it takes them
// and delivered to whatever has the focus when their turn comes: fifty labels, in order.
TEST_F(CodigoTest, CincuentaLecturasSeguidas) {
    REQUIERE_COLA();
    mostrar("CodigoFast");
    const int antes = prueba::ultimoTrabajo(cola);
    QWindow* ventana = w->windowHandle();
    ASSERT_NE(ventana, nullptr);
    auto tecla = [ventana](int codigo, const QString& texto) {
        for (QEvent::Type tipo : {QEvent::KeyPress, QEvent::KeyRelease})
            QCoreApplication::postEvent(ventana,
                                        new QKeyEvent(tipo, codigo, Qt::NoModifier, texto));
    };
    QStringList esperados;
    for (int i = 1; i <= 50; ++i) {
        esperados << claveEscaneo(i);
        for (QChar c : claveEscaneo(i)) tecla(c.unicode(), QString(c));
        tecla(Qt::Key_Return, QStringLiteral("\r"));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return prueba::ultimoTrabajo(cola) >= antes + 50; }, 60000));
    QTest::qWait(200);  // anything further would have been queued by now
    EXPECT_EQ(codigosImpresos(antes, 50), esperados);
    EXPECT_EQ(edit("edClaveF")->selectedText(), "E050");
    EXPECT_EQ(filasGuardadas(), 0);
    EXPECT_TRUE(ui.cajas.isEmpty());
}

}  // namespace
