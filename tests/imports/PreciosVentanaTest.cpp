/*
 * Drives the "Cambio de Precios" tab of TfrmEtiquetado as a person would. SetUp prepares a local
 * installation with a company database, adds one key row, builds the window, logs in and shows the
 * tab. Each test writes its rows with escribirTabla, chooses the workbook through "Examinar",
 * clicks btnCambiarPrecio, and checks the log, the message boxes recorded by UiPrueba and the
 * stored prices.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "LibroTabla.h"
#include "TfrmEtiquetado.h"
#include "database/EmpresaInstalada.h"
#include "fb/Conexion.h"
#include "fb/ScriptSql.h"
#include "fb/Transaccion.h"
#include "imports/CargaPrecios.h"
#include "labels/Ocupado.h"
#include "platform/UiPrueba.h"
#include "session/DM.h"
#include "support/BaseErp.h"
#include "support/BaseTemporal.h"
#include "support/EquipoLocal.h"
#include "support/Ingreso.h"
#include "support/Modales.h"

using plataforma::Icono;
using prueba::control;

namespace {

// "Cambio de Precios" inside the main window, driven with real clicks and keys.
class PreciosVentanaTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The returned previous working folder is restored in TearDown.
        anterior = prueba::prepararEquipo(dir.path(), carpeta);
        prueba::crearEmpresaInstalada(empresa());
        {
            fb::Conexion cx(prueba::parametrosLocales(empresa()));
            fb::Transaccion t(cx);
            // Row 2 of the second test names this key, and the test expects the database to refuse
            // that row with a FOREIGN KEY error.
            const auto r = fb::ScriptSql::ejecutar(
                "INSERT INTO CLAVES_CAT_SEC (CLAVE_CAT_SEC_ID, NOMBRE_TABLA, ELEM_ID, CLAVE) "
                "VALUES (8101, 'PRECIOS_EMPRESA', 9997, 'BORRADA');",
                t, true);
            ASSERT_TRUE(r.exito()) << r.resumen().toStdString();
        }
        // Held in an optional so it is built only after the database is ready and destroyed first
        // in TearDown.
        w.emplace(dm);
        ASSERT_TRUE(prueba::ingresar(*w, modales, ui));
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&*w));
        control<QTabWidget>(*w, "Principal")
            ->setCurrentWidget(control<QWidget>(*w, "CambioPrecios"));
        // Boxes shown while logging in are dropped, so each test counts only its own.
        ui.cajas.clear();
    }
    void TearDown() override {
        w.reset();
        QDir::setCurrent(anterior);
    }

    QString empresa() const { return carpeta.rutaEmpresa("EMPRESA_A"); }
    QVariant uno(const QString& sql) { return prueba::leerUno(empresa(), sql); }
    // Chooses the workbook through "Examinar", as a person would.
    void elegirLibro(const QList<QStringList>& filas) {
        const QString libro = dir.filePath("precios.xlsx");
        prueba::escribirTabla(libro, filas);
        // The queued path is what the click on Examinar must place in edRutaPrecios, in native
        // separators.
        ui.archivos.enqueue(libro);
        QTest::mouseClick(control<QPushButton>(*w, "btnExaminaPrecios"), Qt::LeftButton);
        ASSERT_EQ(control<QLineEdit>(*w, "edRutaPrecios")->text(), QDir::toNativeSeparators(libro));
    }
    QString log() { return control<QPlainTextEdit>(*w, "mLogPrecios")->toPlainText(); }

    QTemporaryDir dir;
    QString anterior;
    erp::CarpetaErp carpeta{dir.filePath("datos")};
    plataforma::UiPrueba ui;
    sesion::TDM dm{ui};
    prueba::Modales modales;
    std::optional<TfrmEtiquetado> w;
};

// "Cancelar" pressed while the first chunk of rows runs: that chunk finishes and is committed,
// the rest is never read. Meanwhile the list's own commands are refused, as during any loop.
TEST_F(PreciosVentanaTest, CancelarEnElPrimerBloqueGuardaHastaSuFin) {
    // The expected progress values and prices below assume chunks of 100 rows.
    static_assert(importaciones::CargaPrecios::kFilasPorBloque == 100);
    const char* const articulos[] = {"Tornillo 1/4", "Tuerca 1/4", "Pañuelo Algodón",
                                     "Cable eléctrico calibre 12", "Pegamento epóxico 25 ml"};
    // Ten article and list pairs, each taken again every ten rows.
    QList<QStringList> filas;
    // Article cycles every 5 rows and list every 5, so a pair recurs every 10: rows 1, 11, 21 are
    // Tornillo 1/4 with Distribuidor, row 6 Tornillo 1/4 with Medio mayoreo; prices run 1001 to
    // 1250.
    for (int n = 1; n <= 250; ++n)
        filas.append({"", articulos[(n - 1) % 5],
                      (n - 1) / 5 % 2 ? "Medio mayoreo" : "Distribuidor",
                      QString::number(1000 + n)});
    elegirLibro(filas);

    // Enter in the path moves on.
    auto* ruta = control<QLineEdit>(*w, "edRutaPrecios");
    ruta->setFocus();
    QTest::keyClick(ruta, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), control<QPushButton>(*w, "btnExaminaPrecios"));

    auto* progreso = control<QProgressBar>(*w, "pProgreso");
    bool pieVisible = false;
    QList<int> avance;
    // At the end of the first chunk it tries a list command, which must be refused, and then
    // cancels.
    QObject::connect(progreso, &QProgressBar::valueChanged, progreso, [&](int fila) {
        avance << fila;
        if (fila == 100) {
            pieVisible = control<QWidget>(*w, "pPieProgreso")->isVisible();
            QTest::mouseClick(control<QPushButton>(*w, "btnEtiquetaTodos"), Qt::LeftButton);
            QTest::mouseClick(control<QPushButton>(*w, "btnCancelar"), Qt::LeftButton);
        }
    });
    QTest::mouseClick(control<QPushButton>(*w, "btnCambiarPrecio"), Qt::LeftButton);

    EXPECT_TRUE(pieVisible);
    // Progress is reported per chunk, so only 0 and 100 appear before the cancel takes effect.
    EXPECT_EQ(avance, (QList<int>{0, 100}));
    const QString rutaLog = QDir(QCoreApplication::applicationDirPath()).filePath("LOG_precio.TXT");
    EXPECT_EQ(log(), "CANCELADO POR EL USUARIO\nTERMINADO\nLOG GUARDADO EN: " +
                         QDir::toNativeSeparators(rutaLog));
    ASSERT_EQ(ui.cajas.size(), 1) << ui.cajas[0].texto.toStdString();
    EXPECT_EQ(ui.cajas[0].icono, Icono::Informacion);
    EXPECT_EQ(ui.cajas[0].titulo, "EXPORTACION");
    EXPECT_EQ(ui.cajas[0].texto, "TERMINADO");
    // Rows 91 to 100 wrote each pair last.
    EXPECT_EQ(uno("select count(*) from precios_articulos where precio between 1001 and 1250"), 10);
    // A minimum of 1091 and a maximum of 1100 show that nothing from row 101 on was stored.
    EXPECT_EQ(uno("select min(precio) from precios_articulos where precio between 1001 and 1250")
                  .toDouble(),
              1091.0);
    EXPECT_EQ(uno("select max(precio) from precios_articulos where precio between 1001 and 1250")
                  .toDouble(),
              1100.0);
    EXPECT_FALSE(control<QWidget>(*w, "pPieProgreso")->isVisible());
    EXPECT_TRUE(w->ocupado().Idle());

    QFile archivo(rutaLog);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    // The file uses CRLF line ends and holds no path line, unlike the on-screen log.
    EXPECT_EQ(archivo.readAll(), "CANCELADO POR EL USUARIO\r\nTERMINADO\r\n");
}

// The database refuses a row: the log ends with the error, the window shows the engine's text
// and is ready for the next command, and no price of the run is stored.
TEST_F(PreciosVentanaTest, UnErrorSeMuestraYNoGuardaNada) {
    // Row 1 is valid on its own, so its price staying unchanged shows that the whole run was
    // rolled back.
    elegirLibro({
        {"TOR-014", "Tornillo 1/4", "Precio de lista", "60"},
        {"", "Tornillo 1/4", "BORRADA", "10"},
    });
    QTest::mouseClick(control<QPushButton>(*w, "btnCambiarPrecio"), Qt::LeftButton);

    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(ui.cajas[0].icono, Icono::Error);
    EXPECT_TRUE(ui.cajas[0].texto.contains("FOREIGN KEY", Qt::CaseInsensitive))
        << ui.cajas[0].texto.toStdString();
    // The error line gives the workbook row counted from 1.
    EXPECT_TRUE(log().split('\n').last().startsWith("ERROR,LINEA: 2,")) << log().toStdString();
    EXPECT_EQ(
        uno("select precio from precios_articulos where precio_articulo_id = 3001").toDouble(),
        50.0);
    // After the error the progress footer is hidden and the busy state is idle again, so the next
    // command can run.
    EXPECT_FALSE(control<QWidget>(*w, "pPieProgreso")->isVisible());
    EXPECT_TRUE(w->ocupado().Idle());
}

}  // namespace
