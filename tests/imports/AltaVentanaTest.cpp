#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include "TfrmEtiquetado.h"
#include "database/EmpresaInstalada.h"
#include "fb/Conexion.h"
#include "fb/Transaccion.h"
#include "platform/Sistema.h"
#include "platform/UiPrueba.h"
#include "session/ArchivoPerfiles.h"
#include "session/DM.h"
#include "support/BaseErp.h"
#include "support/BaseTemporal.h"
#include "support/EquipoLocal.h"
#include "support/Ingreso.h"
#include "support/Modales.h"
#include "support/ServidorPropio.h"

using plataforma::Boton;
using plataforma::Icono;
using prueba::control;

// "Alta de Artículos" inside the main window: its buttons, the footer's "Cancelar", and a
// server lost in the middle of a run.

namespace {

struct Programa {
    explicit Programa(plataforma::Ui& ui) : dm(ui), w(dm) {}
    sesion::TDM dm;
    TfrmEtiquetado w;
};

// Row 1: a new line and a key of 25 characters, whose question gives the test its moment in the
// middle of the run; row 2: an ordinary article.
QString libroDosFilas(const QString& carpeta) {
    const QString texto = QDir(carpeta).filePath("filas.txt");
    const QString ruta = QDir(carpeta).filePath("alta.xlsx");
    QFile f(texto);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "ABCDEFGHIJKLMNOPQRSTUVWXY\t\tVentana uno\tPZA\tPZA\t1\t\tS\t\t\tN\tLinea ventana\t\t\t\t"
        "\t\t\tIVA 16%\t10\n"
        "VEN-2\t\tVentana dos\tPZA\tPZA\t1\t\tS\t\t\tN\t\t\t\t\t\t\t\t16\t20\n");
    f.close();
    EXPECT_EQ(QProcess::execute(ETIQUETADO_ESCRIBIR_LIBROS, {"--texto", texto, ruta}), 0);
    return ruta;
}

class AltaVentanaTest : public ::testing::Test {
protected:
    void TearDown() override { QDir::setCurrent(anterior); }

    void iniciar(TfrmEtiquetado& w, const QString& perfil, const QString& clave) {
        ASSERT_TRUE(prueba::ingresar(w, modales, ui, {perfil, QStringLiteral("SYSDBA"), clave}));
        auto* principal = control<QTabWidget>(w, "Principal");
        QWidget* alta = control<QWidget>(w, "tbAlta");
        ASSERT_TRUE(principal->isTabVisible(principal->indexOf(alta)));
        principal->setCurrentWidget(alta);
    }

    // "Examinar" fills the path from the file dialog; "Cargar Artículos" starts the run.
    void cargar(TfrmEtiquetado& w, const QString& libro) {
        ui.archivos.enqueue(libro);
        QTest::mouseClick(control<QPushButton>(w, "btnExaminar"), Qt::LeftButton);
        ASSERT_EQ(control<QLineEdit>(w, "edRuta")->text(), libro);
        EXPECT_EQ(ui.titulosDialogo.value(0), "Abrir archivo");
        QTest::mouseClick(control<QPushButton>(w, "btnCargarArticulos"), Qt::LeftButton);
    }

    QTemporaryDir dir;
    QString anterior = QDir::currentPath();
    plataforma::UiPrueba ui;
    prueba::Modales modales;
};

}  // namespace

// The footer shows "Cancelar" while the run goes; pressed, the run stops before the next row,
// stores nothing and saves its log; the window is busy meanwhile and free afterwards.
TEST_F(AltaVentanaTest, CancelarDelPieDetieneLaCorrida) {
    erp::CarpetaErp erp(QDir(dir.path()).filePath("datos"));
    anterior = prueba::prepararEquipo(dir.path(), erp);
    const QString empresa = erp.rutaEmpresa("EMPRESA_A");
    prueba::crearEmpresaInstalada(empresa);
    Programa p(ui);
    iniciar(p.w, "Local", "");

    bool ocupadaDurante = false;
    ui.alMostrar = [&](const plataforma::UiPrueba::Caja& caja) {
        if (!caja.texto.startsWith("La clave es mayor"))
            return;
        auto* cancelar = control<QPushButton>(p.w, "btnCancelar");
        ASSERT_TRUE(cancelar->isVisible());
        ocupadaDurante = !p.w.ocupado().Idle();
        QTest::mouseClick(cancelar, Qt::LeftButton);
    };
    ui.respuestas.enqueue(Boton::Si);
    cargar(p.w, libroDosFilas(dir.path()));

    EXPECT_TRUE(ocupadaDurante);
    ASSERT_EQ(ui.cajas.size(), 2);
    EXPECT_EQ(ui.cajas[1].titulo, "EXPORTACION");
    EXPECT_EQ(ui.cajas[1].texto, "CANCELADO");
    EXPECT_FALSE(control<QWidget>(p.w, "pPieProgreso")->isVisible());
    EXPECT_TRUE(p.w.ocupado().Idle());
    const QString log = control<QPlainTextEdit>(p.w, "mLog")->toPlainText();
    EXPECT_TRUE(log.contains("SE CANCELO EL PROCESO....\nLOG GUARDADO EN: ")) << log.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(plataforma::carpetaBitacoras()).filePath("LOG_ARTICULOS.TXT")));
    EXPECT_EQ(prueba::leerUno(empresa,
                              "select count(*) from articulos where nombre starting "
                              "'Ventana'")
                  .toInt(),
              0);
}

// The server goes away while the run waits on a question: the error box, the footer hidden,
// and, with the server back, nothing of the run stored (neither the line nor the articles).
TEST_F(AltaVentanaTest, ServidorPerdidoALaMitadNoDejaNada) {
    prueba::ServidorPropio servidor;
    if (!servidor.disponible())
        GTEST_SKIP() << servidor.motivo().toStdString();
    QTemporaryDir datos(QDir(servidor.carpetaDatos()).filePath("altaXXXXXX"));
    erp::CarpetaErp erp(datos.path());
    anterior = prueba::prepararEquipo(dir.path(), erp);
    const QString empresa = erp.rutaEmpresa("EMPRESA_A");
    prueba::crearEmpresaInstalada(empresa);
    for (const QString& ruta : {datos.path(), datos.path() + "/System", erp.rutaSistema(), empresa})
        prueba::ServidorPropio::abrirAlServidor(ruta);
    sesion::ArchivoPerfiles(sesion::ArchivoPerfiles::rutaPredeterminada())
        .agregar("Central", {"0", servidor.servidor(), "1", erp.carpetaDatos()});
    Programa p(ui);
    iniciar(p.w, "Central", servidor.clave());

    ui.alMostrar = [&](const plataforma::UiPrueba::Caja& caja) {
        if (caja.texto.startsWith("La clave es mayor"))
            servidor.detener();
    };
    ui.respuestas.enqueue(Boton::Si);
    cargar(p.w, libroDosFilas(datos.path()));

    ASSERT_EQ(ui.cajas.size(), 2);
    EXPECT_EQ(ui.cajas[1].icono, Icono::Error);
    EXPECT_EQ(ui.cajas[1].titulo, "Zelvan");
    EXPECT_TRUE(ui.cajas[1].texto.startsWith("Ocurrio un error\r\rError: "))
        << ui.cajas[1].texto.toStdString();
    EXPECT_FALSE(control<QWidget>(p.w, "pPieProgreso")->isVisible());
    EXPECT_TRUE(p.w.ocupado().Idle());
    EXPECT_TRUE(control<QPlainTextEdit>(p.w, "mLog")->toPlainText().contains("NUEVA_LINEA"));

    servidor.reanudar();
    EXPECT_EQ(prueba::leerUno(empresa,
                              "select count(*) from lineas_articulos where nombre = "
                              "'LINEA VENTANA'")
                  .toInt(),
              0);
    EXPECT_EQ(prueba::leerUno(empresa,
                              "select count(*) from articulos where nombre starting "
                              "'Ventana'")
                  .toInt(),
              0);
}

// Both imports open the window's one workbook dialog: cancelled, it gives back the file taken
// last in it, whichever import took it.
TEST_F(AltaVentanaTest, LasImportacionesCompartenElDialogoDeLibros) {
    erp::CarpetaErp erp(QDir(dir.path()).filePath("datos"));
    anterior = prueba::prepararEquipo(dir.path(), erp);
    prueba::crearEmpresaInstalada(erp.rutaEmpresa("EMPRESA_A"));
    Programa p(ui);
    iniciar(p.w, "Local", "");
    const QString libro = QDir(dir.path()).filePath("precios.xlsx");

    control<QTabWidget>(p.w, "Principal")->setCurrentWidget(control<QWidget>(p.w, "CambioPrecios"));
    ui.archivos.enqueue(libro);
    QTest::mouseClick(control<QPushButton>(p.w, "btnExaminaPrecios"), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>(p.w, "edRutaPrecios")->text(), QDir::toNativeSeparators(libro));

    control<QTabWidget>(p.w, "Principal")->setCurrentWidget(control<QWidget>(p.w, "tbAlta"));
    ui.archivos.enqueue(QString());
    QTest::mouseClick(control<QPushButton>(p.w, "btnExaminar"), Qt::LeftButton);
    EXPECT_EQ(control<QLineEdit>(p.w, "edRuta")->text(), libro);
    EXPECT_EQ(ui.titulosDialogo, (QVector<QString>{"Abrir archivo", "Abrir archivo"}));
}
