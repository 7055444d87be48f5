#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "admin/TfrmReportes.h"
#include "platform/UiPrueba.h"
#include "report/BaseEtiquetas.h"
#include "report/VistaPrevia.h"
#include "report/designer/VentanaDisenador.h"
#include "support/Modales.h"

using plataforma::Icono;
using prueba::control;

namespace {

const QString kReportes = QStringLiteral(ETIQUETADO_REPORTES);

class Reportes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(carpeta_.path()).mkdir("Reportes"));
        copiar("Etiqueta.rtm");
        copiar("EtiquetaSencilla.rtm");
        QFile otro(carpeta_.filePath("Reportes/notas.txt"));
        ASSERT_TRUE(otro.open(QIODevice::WriteOnly));
        ui_.impresorasFijas = QStringList{"Zebra"};
        forma_.setCarpetaReportes(carpeta_.filePath("Reportes"));
        forma_.setEditor([this](const QString& nombre, const QString& nota) {
            editados_.append(nombre + "|" + nota);
        });
        forma_.Actualizar();
    }
    void copiar(const QString& nombre, const QString& como = {}) {
        ASSERT_TRUE(QFile::copy(kReportes + "/" + nombre,
                                carpeta_.filePath("Reportes/" + (como.isEmpty() ? nombre : como))));
    }
    void elegir(int fila) {
        auto* lista = control<QListWidget>(forma_, "ListaArchivos");
        lista->setCurrentRow(fila);
    }
    void modificar() { control<QPushButton>(forma_, "btnModificar")->click(); }

    plataforma::UiPrueba ui_;
    QTemporaryDir carpeta_;
    TfrmReportes forma_{ui_};
    QStringList editados_;
};

TEST_F(Reportes, ListsTheTemplateFilesSortedAndPicksUpNewOnesOnActualizar) {
    EXPECT_EQ(forma_.windowTitle(), "Reportes");
    EXPECT_EQ(forma_.archivos(), (QStringList{"Etiqueta.rtm", "EtiquetaSencilla.rtm"}));

    copiar("Etiqueta.rtm", "Anaquel.rtm");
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
    elegir(1);
    modificar();
    EXPECT_TRUE(ui_.cajas.isEmpty());
    EXPECT_TRUE(editados_.isEmpty());
}

TEST_F(Reportes, ModificarOpensTheSelectedFileWithTheSampleNoteAndRelists) {
    elegir(1);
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
    base.agregar({77, 5, "TORN-14", "TORN0001", "Tornillo", "12.5", "", {}, ""});
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath("Etiqueta.rtm");
    ASSERT_TRUE(QFile::copy(kReportes + "/Etiqueta.rtm", ruta));

    ui.impresorasFijas = QStringList{};
    EXPECT_EQ(ModificarEtiqueta(ui, ruta, "Zebra", base.conexion(), base.transaccion(), "NOTA"),
              nullptr);
    ui.impresorasFijas = QStringList{"Zebra"};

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
    EXPECT_EQ(control<QLineEdit>(*v, "edValor_C_NOTA_MANUAL")->text(), "NOTA DEL ARTICULO");
    ASSERT_TRUE(v->actualizarVistaPrevia());
    EXPECT_EQ(control<reporte::VistaPrevia>(*v, "vistaPrevia")->paginas(), 1);

    v->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(v.isNull()) << "deleted when closed";
    EXPECT_TRUE(ui.cajas.isEmpty()) << "nothing changed, nothing asked";
}

}  // namespace
