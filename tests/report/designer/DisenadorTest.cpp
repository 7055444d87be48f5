/*
 * Drives the template designer window as a user would, through mouse clicks, keys, wheel events
 * and named controls, and checks the template model, the undo stack, the file on disk and the
 * printed result. The Disenador fixture copies Etiqueta.rtm into a temporary folder, points
 * XDG_DATA_HOME inside it and opens the copy, so each test starts from a fresh window and file.
 * Message boxes and file dialogs go through plataforma::UiPrueba, whose answers and file names are
 * queued beforehand and whose shown boxes are recorded; modal dialogs are handled by
 * prueba::Modales callbacks. Positions are given in mm and turned into canvas pixels with
 * aPantalla.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <QWheelEvent>

#include "platform/UiPrueba.h"
#include "report/ArchivoPlantilla.h"
#include "report/BaseEtiquetas.h"
#include "report/Herramientas.h"
#include "report/Reporte.h"
#include "report/Salida.h"
#include "report/designer/EditorPropiedades.h"
#include "report/designer/Lienzo.h"
#include "report/designer/ModeloDisenador.h"
#include "report/designer/VentanaDisenador.h"
#include "support/Modales.h"

using namespace reporte;
using plataforma::Boton;
using prueba::control;

namespace {

const QString kReportes = QStringLiteral(ETIQUETADO_REPORTES);

// Index of the object named nombre in the model's list, or -1; compared with seleccion, which
// holds indices.
int indice(const ModeloDisenador& m, const QString& nombre) {
    for (int i = 0; i < m.objetos().size(); ++i)
        if (m.objetos()[i].nombre == nombre)
            return i;
    return -1;
}

// Triggers the window's QAction with that object name, the path a menu entry or shortcut takes.
void accion(const QWidget& ventana, const char* nombre) {
    control<QAction>(ventana, nombre)->trigger();
}

class Disenador : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the window is made, so whatever the designer keeps under the data folder
        // lands in this test's temporary folder.
        qputenv("XDG_DATA_HOME", carpeta_.filePath("datos").toUtf8());
        ruta_ = carpeta_.filePath("Etiqueta.rtm");
        ASSERT_TRUE(QFile::copy(kReportes + "/Etiqueta.rtm", ruta_));
        // The copy is made writable by its owner so the tests that save can overwrite it.
        QFile::setPermissions(ruta_, QFile::ReadOwner | QFile::WriteOwner);
        v_ = std::make_unique<VentanaDisenador>(ui_);
        ASSERT_TRUE(v_->abrir(ruta_));
    }
    ModeloDisenador& m() { return *v_->modelo(); }
    Lienzo& lienzo() { return *v_->lienzo(); }
    // Where an object's point (in mm from its own top-left corner) is on the canvas.
    QPoint enPantalla(const QString& nombre, QPointF dentro) {
        // Object boxes are measured from the page margins, so the left and top margins are added
        // before converting to canvas pixels.
        const Plantilla& p = m().plantilla();
        const QRectF caja = p.objeto(nombre)->caja;
        return lienzo()
            .aPantalla(caja.topLeft() + dentro +
                       QPointF(p.pagina.margenIzquierdo, p.pagina.margenSuperior))
            .toPoint();
    }
    // The free accion applied to this fixture's window.
    void accion(const char* nombre) { ::accion(*v_, nombre); }

    plataforma::UiPrueba ui_;
    QTemporaryDir carpeta_;
    QString ruta_;
    std::unique_ptr<VentanaDisenador> v_;
};

TEST_F(Disenador, AtZoom100ThePageHasItsRealSize) {
    EXPECT_EQ(v_->windowTitle(), "Etiquetado");
    lienzo().setZoom(100);
    // Pixels per mm at zoom 100: the logical dpi over 25.4 mm per inch; the 53.5 mm page must span
    // 53.5 times that.
    const double ppm = lienzo().logicalDpiX() / 25.4;
    EXPECT_NEAR(lienzo().aPantalla({53.5, 0}).x() - lienzo().aPantalla({0, 0}).x(), 53.5 * ppm,
                1e-6);
    lienzo().setZoom(200);
    // Zoom scales linearly: 200 % doubles the pixels per mm.
    EXPECT_NEAR(lienzo().pixelesPorMm(), 2 * ppm, 1e-9);
}

// The page opens whole, as large as the canvas shows it, and follows the window's size until
// the zoom is chosen by hand.
TEST_F(Disenador, OpensWithThePageFittingTheCanvasUntilZoomedByHand) {
    auto* area = control<QScrollArea>(*v_, "areaLienzo");
    auto* zoom = control<QComboBox>(*v_, "cboZoom");
    const Pagina pg = m().plantilla().pagina;  // 53.5 x 28 mm
    // The page rectangle in viewport coordinates, from its top-left and bottom-right corners in
    // mm.
    auto hoja = [&] {
        return QRect(
            lienzo().mapTo(area->viewport(), lienzo().aPantalla({0, 0}).toPoint()),
            lienzo().mapTo(area->viewport(), lienzo().aPantalla({pg.ancho, pg.alto}).toPoint()));
    };
    // The page, and the canvas around it: no scroll bar is needed.
    auto cabe = [&] {
        const QRect vista = area->viewport()->rect();
        return vista.contains(hoja()) && vista.contains(lienzo().geometry());
    };
    auto redimensionar = [&](int ancho, int alto) {
        // Waits for the viewport to change size, since a resize reaches the layout through events.
        const QSize antes = area->viewport()->size();
        v_->resize(ancho, alto);
        ASSERT_TRUE(QTest::qWaitFor([&] { return area->viewport()->size() != antes; }));
    };
    // One percent larger, the canvas no longer fits: the zoom was the largest that does.
    auto esElMayor = [&] {
        // One percent more must overflow; Home in the zoom box then returns to the whole-page fit,
        // which must give the same zoom back.
        const int z = lienzo().zoom();
        lienzo().setZoom(z + 1);
        const bool seSale = !cabe();
        QTest::keyClick(zoom, Qt::Key_Home);  // back to fitting the page
        return seSale && lienzo().zoom() == z;
    };

    v_->resize(1000, 700);
    v_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v_.get()));
    EXPECT_TRUE(cabe()) << hoja().width() << "x" << hoja().height();
    // At 1000 x 700 the fitted 53.5 mm label is drawn well above 150 %.
    EXPECT_GT(lienzo().zoom(), 150);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("Página completa"));
    EXPECT_TRUE(esElMayor());

    redimensionar(700, 450);
    EXPECT_TRUE(cabe());
    EXPECT_TRUE(esElMayor());
    const int ajustado = lienzo().zoom();

    // Chosen by hand (Ctrl and the wheel), it stays when the window changes size.
    const QPointF centro = lienzo().rect().center();
    // One wheel notch of -120 with Ctrl zooms out by hand, which ends the fit.
    QWheelEvent rueda(centro, lienzo().mapToGlobal(centro), {}, {0, -120}, Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&lienzo(), &rueda);
    const int aMano = lienzo().zoom();
    EXPECT_LT(aMano, ajustado);
    // At this size the fit chose a larger zoom before; the hand-chosen one stays.
    redimensionar(1000, 700);
    EXPECT_EQ(lienzo().zoom(), aMano);
}

// Move with the keyboard, change a property in the editor, undo and redo both, save, read the
// file back: the same template as in the designer.
TEST_F(Disenador, EditUndoRedoSaveAndReloadGiveTheSameTemplate) {
    const Plantilla original = m().plantilla();
    QTest::mouseClick(&lienzo(), Qt::LeftButton, {}, enPantalla("dbPrecio", {5, 2}));
    ASSERT_EQ(m().seleccion(), QList<int>{indice(m(), "dbPrecio")});

    // Each press moves 1 mm, left 27.781 to 25.781, yet the run of presses is one undo step.
    QTest::keyClick(&lienzo(), Qt::Key_Left);
    QTest::keyClick(&lienzo(), Qt::Key_Left);
    EXPECT_NEAR(m().plantilla().objeto("dbPrecio")->caja.left(), 27.781 - 2, 1e-9);
    EXPECT_EQ(m().pila()->count(), 1) << "a run of arrow keys is one step";
    // With Ctrl an arrow moves 0.1 mm: top 19.844 to 19.744.
    QTest::keyClick(&lienzo(), Qt::Key_Up, Qt::ControlModifier);
    EXPECT_NEAR(m().plantilla().objeto("dbPrecio")->caja.top(), 19.844 - 0.1, 1e-9);

    control<QDoubleSpinBox>(*v_->propiedades(), "edPuntos")->setValue(12);
    control<QComboBox>(*v_->propiedades(), "cboAlineacionH")->setCurrentIndex(1);
    const Plantilla editada = m().plantilla();
    EXPECT_EQ(editada.objeto("dbPrecio")->fuente.puntos, 12);
    EXPECT_EQ(editada.objeto("dbPrecio")->alineacionH, AlineacionH::Centro);
    EXPECT_TRUE(m().modificado());
    // The edits live only in the model until saved.
    EXPECT_EQ(leerPlantilla(ruta_), original) << "nothing reaches the file before saving";

    while (m().pila()->canUndo()) accion("actDeshacer");
    EXPECT_EQ(m().plantilla(), original);
    EXPECT_FALSE(m().modificado());
    while (m().pila()->canRedo()) accion("actRehacer");
    EXPECT_EQ(m().plantilla(), editada);

    // Saving clears modificado and writes exactly the edited template; the folder check shows the
    // write left no extra file.
    accion("actGuardar");
    EXPECT_FALSE(m().modificado());
    EXPECT_EQ(leerPlantilla(ruta_), editada);
    EXPECT_TRUE(QDir(carpeta_.path()).entryList(QDir::Files) == QStringList{"Etiqueta.rtm"})
        << "no temporary file left behind";

    // A second window on the same file shows the file alone carries the edits.
    VentanaDisenador otra(ui_);
    ASSERT_TRUE(otra.abrir(ruta_));
    EXPECT_EQ(otra.modelo()->plantilla(), editada);
}

TEST_F(Disenador, DragMovesAndResizesOnTheGrid) {
    const QRectF antes = m().plantilla().objeto("dbClaveTexto")->caja;  // 0, 12.965, 49.477
    // Pixels per mm at the current zoom turn the mm drag distances into pixels.
    const double ppm = lienzo().pixelesPorMm();
    const QPoint desde = enPantalla("dbClaveTexto", {20, 1});
    QTest::mousePress(&lienzo(), Qt::LeftButton, {}, desde);
    // A drag of 3.4 x 2.2 mm from left 0: the left snaps to 3 and the top to the nearest whole mm,
    // and the size is kept.
    QTest::mouseMove(&lienzo(), desde + QPoint(int(3.4 * ppm), int(2.2 * ppm)));
    QTest::mouseRelease(&lienzo(), Qt::LeftButton, {},
                        desde + QPoint(int(3.4 * ppm), int(2.2 * ppm)));
    const QRectF movida = m().plantilla().objeto("dbClaveTexto")->caja;
    EXPECT_NEAR(movida.left(), 3, 1e-6) << "snapped to the 1 mm grid";
    EXPECT_NEAR(movida.top(), std::round(antes.top() + 2.2), 1e-6);
    EXPECT_EQ(movida.size(), antes.size());

    // The bottom-right handle.
    const QPoint asa = enPantalla("dbClaveTexto", {movida.width(), movida.height()});
    // 40.2 x 20.4 mm in object coordinates, shifted into page coordinates as enPantalla does; the
    // grid snaps the corner to right 40 and bottom 20.
    const QPoint hasta = lienzo().aPantalla({40.2 + 1.75, 20.4 + 1.5}).toPoint();
    QTest::mousePress(&lienzo(), Qt::LeftButton, {}, asa);
    QTest::mouseMove(&lienzo(), hasta);
    QTest::mouseRelease(&lienzo(), Qt::LeftButton, {}, hasta);
    const QRectF r = m().plantilla().objeto("dbClaveTexto")->caja;
    EXPECT_NEAR(r.right(), 40, 1e-6);
    EXPECT_NEAR(r.bottom(), 20, 1e-6);
    // Dragging the handle only resizes: the top-left stays where the move left it.
    EXPECT_EQ(r.topLeft(), movida.topLeft());
}

// Saved unchanged (Ctrl+S), a file keeps its comments and gains no element it did not have.
TEST(DisenadorArchivo, SavingUnchangedKeepsTheFileAsItWas) {
    plataforma::UiPrueba ui;
    QTemporaryDir carpeta;
    qputenv("XDG_DATA_HOME", carpeta.filePath("datos").toUtf8());
    // A hand-written file with comments and indentation of its own, never edited in the designer.
    const QByteArray original =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- Price tag 40 x 20 mm, drawn by hand. -->\n"
        "<plantilla formato=\"1\">\n"
        "    <pagina ancho=\"40\" alto=\"20\" margenSuperior=\"1\" margenInferior=\"1\" "
        "margenIzquierdo=\"1\" margenDerecho=\"1\" columnas=\"1\"/>\n"
        "    <detalle alto=\"18\">\n"
        "        <!-- left blank for the price sticker -->\n"
        "        <texto nombre=\"lblVacio\" x=\"0\" y=\"0\" ancho=\"38\" alto=\"4\">\n"
        "            <fuente familia=\"Arial\" puntos=\"8\"/>\n"
        "        </texto>\n"
        "    </detalle>\n"
        "</plantilla>\n";
    const QString ruta = carpeta.filePath("Precio.rtm");
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(original), original.size());
    f.close();

    VentanaDisenador v(ui);
    ASSERT_TRUE(v.abrir(ruta));
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    // The shortcut needs the window active, which the wait above ensures.
    QTest::keyClick(&v, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray guardado = f.readAll();
    EXPECT_NE(guardado, original) << "written again, with its own indentation";
    // Once indentation is stripped the bytes match: comments kept, no element added.
    EXPECT_EQ(prueba::sinSangria(guardado), prueba::sinSangria(original)) << guardado.toStdString();
}

TEST_F(Disenador, MultiSelectAlignAndDistributeAreOneStepEach) {
    QTest::mouseClick(&lienzo(), Qt::LeftButton, {}, enPantalla("dbClaveTexto", {1, 1}));
    // Shift+click adds to the selection in click order, the order seleccion returns.
    QTest::mouseClick(&lienzo(), Qt::LeftButton, Qt::ShiftModifier,
                      enPantalla("lblSerieLote", {1, 1}));
    QTest::mouseClick(&lienzo(), Qt::LeftButton, Qt::ShiftModifier,
                      enPantalla("dbPrecio", {10, 3}));
    QStringList elegidos;
    for (int i : m().seleccion()) elegidos.append(m().objetos()[i].nombre);
    ASSERT_EQ(elegidos, (QStringList{"dbClaveTexto", "lblSerieLote", "dbPrecio"}));

    const int pasos = m().pila()->count();
    // dbClaveTexto's left is 0, so aligning left puts all three at 0.
    v_->alinear(Alineacion::Izquierda);
    for (const char* n : {"dbClaveTexto", "lblSerieLote", "dbPrecio"})
        EXPECT_NEAR(m().plantilla().objeto(n)->caja.left(), 0, 1e-9) << n;
    // Vertical distribution: the gap between each bottom and the next top is the same, as checked
    // below.
    v_->distribuir(false);
    auto top = [this](const char* n) { return m().plantilla().objeto(n)->caja; };
    EXPECT_NEAR(top("lblSerieLote").top() - top("dbClaveTexto").bottom(),
                top("dbPrecio").top() - top("lblSerieLote").bottom(), 1e-9);
    // Align and distribute over three objects add one undo step each.
    EXPECT_EQ(m().pila()->count(), pasos + 2);
}

TEST_F(Disenador, ClosingWithUnsavedChangesAsks) {
    QTest::mouseClick(&lienzo(), Qt::LeftButton, {}, enPantalla("dbPrecio", {5, 2}));
    QTest::keyClick(&lienzo(), Qt::Key_Delete);
    ASSERT_EQ(m().plantilla().objeto("dbPrecio"), nullptr);
    v_->show();

    // Answer for the next message box: Cancel keeps the window open and the file untouched.
    ui_.respuestas.enqueue(Boton::Cancelar);
    EXPECT_FALSE(v_->close());
    ASSERT_EQ(ui_.cajas.size(), 1);
    EXPECT_EQ(ui_.cajas[0].titulo, "Etiquetado");
    EXPECT_EQ(ui_.cajas[0].botones, Boton::Si | Boton::No | Boton::Cancelar);
    EXPECT_NE(leerPlantilla(ruta_).objeto("dbPrecio"), nullptr);

    ui_.respuestas.enqueue(Boton::No);
    // No closes without saving; the preferences file exists after the close.
    EXPECT_TRUE(v_->close());
    EXPECT_NE(leerPlantilla(ruta_).objeto("dbPrecio"), nullptr) << "not saved";
    EXPECT_TRUE(QFile::exists(VentanaDisenador::archivoPreferencias()));

    v_->show();
    // Yes saves before closing, so the deletion reaches the file.
    ui_.respuestas.enqueue(Boton::Si);
    EXPECT_TRUE(v_->close());
    EXPECT_EQ(leerPlantilla(ruta_).objeto("dbPrecio"), nullptr) << "saved";
}

TEST_F(Disenador, ShowsScriptSyntaxErrors) {
    EXPECT_TRUE(v_->errorScript().isEmpty());
    auto* script = control<QPlainTextEdit>(*v_, "edScript");
    // The missing closing parenthesis makes the script fail to parse.
    script->setPlainText("if (locDatos.TIPO == 'S'\n  lblSerieLote.caption = 'x';");
    EXPECT_FALSE(v_->errorScript().isEmpty());
    // Undoing the script edit restores the template's script and clears the error.
    accion("actDeshacer");
    EXPECT_EQ(script->toPlainText(), m().plantilla().script);
    EXPECT_TRUE(v_->errorScript().isEmpty());
}

TEST_F(Disenador, PageSetupIsOneUndoableStep) {
    prueba::Modales modales;
    // Runs on the dialog that actPagina opens: width 60, detail height 25, accepted.
    modales.luego<QDialog>([](QDialog* d) {
        control<QDoubleSpinBox>(*d, "edAnchoPagina")->setValue(60);
        control<QDoubleSpinBox>(*d, "edAltoDetalle")->setValue(25);
        d->accept();
    });
    const Plantilla original = m().plantilla();
    const int anchoAntes = lienzo().sizeHint().width();
    accion("actPagina");
    EXPECT_EQ(m().plantilla().pagina.ancho, 60);
    EXPECT_EQ(m().plantilla().detalle.alto, 25);
    EXPECT_GT(lienzo().sizeHint().width(), anchoAntes);
    // One undo restores the whole page setup.
    accion("actDeshacer");
    EXPECT_EQ(m().plantilla(), original);
}

// The page dialog puts the label on a sheet; a pitch that would overlap the labels keeps "OK"
// off with the reason, since the file would not read back.
TEST_F(Disenador, PageSetupPutsTheLabelOnASheet) {
    prueba::Modales modales;
    bool encimadas = false;
    QString motivo;
    modales.luego<QDialog>([&](QDialog* d) {
        auto* grupo = control<QGroupBox>(*d, "grpHoja");
        // Etiqueta.rtm starts without a sheet.
        EXPECT_FALSE(grupo->isChecked());
        grupo->setChecked(true);
        control<QDoubleSpinBox>(*d, "edAnchoHoja")->setValue(210);
        control<QDoubleSpinBox>(*d, "edAltoHoja")->setValue(297);
        control<QSpinBox>(*d, "edFilasHoja")->setValue(10);
        control<QSpinBox>(*d, "edColumnasHoja")->setValue(3);
        control<QDoubleSpinBox>(*d, "edArribaHoja")->setValue(4);
        control<QDoubleSpinBox>(*d, "edPasoVertical")->setValue(29);
        QPushButton* ok = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        // A 50 mm pitch is less than the 53.5 mm label, so the columns would overlap: OK turns off
        // and the reason is shown.
        control<QDoubleSpinBox>(*d, "edPasoHorizontal")->setValue(50);  // the label is 53.5
        encimadas = !ok->isEnabled();
        motivo = control<QLabel>(*d, "lblProblemaHoja")->text();
        control<QDoubleSpinBox>(*d, "edPasoHorizontal")->setValue(60);
        EXPECT_TRUE(ok->isEnabled());
        ok->click();
    });
    accion("actPagina");
    EXPECT_TRUE(encimadas);
    EXPECT_TRUE(motivo.startsWith(QStringLiteral("El paso de la hoja es menor que la etiqueta")))
        << motivo.toStdString();
    const auto& hoja = m().plantilla().pagina.hoja;
    ASSERT_TRUE(hoja);
    // The values set above: a 210 x 297 sheet, 10 rows, 3 columns, 4 top, pitches 60 and 29; the 0
    // is the field left untouched.
    EXPECT_EQ(*hoja, (Hoja{210, 297, 10, 3, 0, 4, 60, 29}));
    // Saved, it reads back with its sheet.
    accion("actGuardar");
    EXPECT_EQ(leerPlantilla(ruta_).pagina.hoja, hoja);
    accion("actDeshacer");
    // Undo removes the sheet again.
    EXPECT_FALSE(m().plantilla().pagina.hoja);
}

// A duplicate name would make the saved file unreadable, so the editor refuses it.
// "Obligatorio" shows what the template decides for a bar code (the lot's may be empty, the
// key's must print); ticked by hand it is the template's own choice, one undoable step, saved.
TEST_F(Disenador, ABarCodeSaysWhetherItMustPrint) {
    auto* obligatorio = control<QCheckBox>(*v_->propiedades(), "cheObligatorio");
    QTest::mouseClick(&lienzo(), Qt::LeftButton, {}, enPantalla("dbCodigoBarras", {20, 2}));
    // The key's code must print by default; the lot's below may stay empty.
    EXPECT_TRUE(obligatorio->isChecked());
    QTest::mouseClick(&lienzo(), Qt::LeftButton, {}, enPantalla("dbSerieLote", {20, 1}));
    ASSERT_EQ(m().seleccion(), QList<int>{indice(m(), "dbSerieLote")});
    EXPECT_FALSE(obligatorio->isChecked());
    // Clicked 5 px from its left edge to hit the box; the unset value becomes an explicit true in
    // one undo step, kept on save.
    QTest::mouseClick(obligatorio, Qt::LeftButton, {}, QPoint(5, obligatorio->height() / 2));
    EXPECT_EQ(m().plantilla().objeto("dbSerieLote")->barras.obligatorio, std::optional(true));
    EXPECT_EQ(m().pila()->count(), 1);
    accion("actGuardar");
    EXPECT_EQ(leerPlantilla(ruta_).objeto("dbSerieLote")->barras.obligatorio, std::optional(true));
}

TEST_F(Disenador, RenamingRefusesTakenAndInvalidNames) {
    struct Caso {
        QString nombre;
        bool aceptado;
    };
    const Caso casos[] = {
        {"dbclavetexto", false},  // names are told apart without case
        {"1precio", false},
        {"precio total", false},
        {"dbPrecioFinal", true},
    };
    QTest::mouseClick(&lienzo(), Qt::LeftButton, {}, enPantalla("dbPrecio", {5, 2}));
    auto* nombre = control<QLineEdit>(*v_->propiedades(), "edNombre");
    for (const Caso& c : casos) {
        const QString antes = m().objetos()[m().seleccion().first()].nombre;
        ui_.cajas.clear();
        // editingFinished is emitted by hand because setText alone does not send it; a refused
        // name shows one message box and the field goes back to the old name.
        nombre->setText(c.nombre);
        emit nombre->editingFinished();
        const QString despues = m().objetos()[m().seleccion().first()].nombre;
        EXPECT_EQ(despues, c.aceptado ? c.nombre : antes) << c.nombre.toStdString();
        EXPECT_EQ(ui_.cajas.size(), c.aceptado ? 0 : 1) << c.nombre.toStdString();
        EXPECT_EQ(nombre->text(), despues);
    }
}

TEST_F(Disenador, AnObjectTheEngineRefusesIsMarkedAndTheRestStillDraws) {
    QTest::mouseClick(&lienzo(), Qt::LeftButton, {}, enPantalla("dbClaveTexto", {20, 1}));
    // EAN-13 encodes digits only, so the text CLAVE is refused: the canvas lists the object as
    // undrawn with an error, and undo clears it.
    m().cambiarObjetos(
        m().seleccion(),
        [](Objeto& o) {
            o.tipo = TipoObjeto::CodigoBarras;
            o.barras.simbologia = Simbologia::Ean13;
            o.texto = "CLAVE";
        },
        "Código");
    EXPECT_EQ(lienzo().sinDibujar(), QStringList{"dbClaveTexto"});
    EXPECT_FALSE(lienzo().errorMuestra().isEmpty());
    accion("actDeshacer");
    EXPECT_TRUE(lienzo().sinDibujar().isEmpty());
}

TEST_F(Disenador, NewFromTheReferenceLayoutIsUnsavedAndAsksWhereToSave) {
    v_->setReferencia(kReportes + "/EtiquetaSencilla.rtm");
    accion("actNuevaReferencia");
    EXPECT_EQ(m().plantilla(), leerPlantilla(kReportes + "/EtiquetaSencilla.rtm"));
    EXPECT_TRUE(v_->ruta().isEmpty());
    // An empty name stands for a cancelled save dialog, so nothing is saved.
    ui_.archivos.enqueue(QString());  // the save dialog cancelled
    EXPECT_FALSE(v_->guardar());
    ui_.archivos.enqueue(carpeta_.filePath("Copia.rtm"));
    EXPECT_TRUE(v_->guardar());
    EXPECT_EQ(leerPlantilla(carpeta_.filePath("Copia.rtm")), m().plantilla());
}

// A label designed from nothing: fixed text, a price with its format, a Code 128 of the key,
// the standard query with its three parameters; printed as the program prints it.
TEST(DisenadorDesdeCero, PrintsALabelWhoseBarCodeDecodesToTheKey) {
    // Mexican Spanish, so the price format prints $1,234.50; reset to the system locale at the
    // end.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
    plataforma::UiPrueba ui;
    QTemporaryDir carpeta;
    qputenv("XDG_DATA_HOME", carpeta.filePath("datos").toUtf8());
    prueba::BaseEtiquetas base;
    // One label row for transaction 77, detail 9, with bar-code key TORN0001 and price 1234.5.
    base.agregar({77, 9, "TORN-14", "TORN0001", "Tornillo", "1234.5", "", {}, ""});

    VentanaDisenador v(ui);
    v.nueva();
    ModeloDisenador& m = *v.modelo();
    m.cambiarGenerales(
        [](Generales& g) {
            g.pagina = {60, 30, 1, 1, 1, 1, 1, 0, std::nullopt};
            g.altoDetalle = 28;
        },
        "Página");
    Lienzo& l = *v.lienzo();
    // Picks a placing tool, then drags a box from desde to hasta, both in mm.
    auto colocar = [&](const char* accion, QPointF desde, QPointF hasta) {
        control<QAction>(v, accion)->trigger();
        QTest::mousePress(&l, Qt::LeftButton, {}, l.aPantalla(desde).toPoint());
        QTest::mouseMove(&l, l.aPantalla(hasta).toPoint());
        QTest::mouseRelease(&l, Qt::LeftButton, {}, l.aPantalla(hasta).toPoint());
    };
    EditorPropiedades& props = *v.propiedades();
    colocar("actColocarTexto", {2, 2}, {30, 6});
    control<QPlainTextEdit>(props, "edTexto")->setPlainText("Ferretería");
    colocar("actColocarTextoDatos", {30, 2}, {58, 6});
    control<QComboBox>(props, "cboCampo")->setCurrentText("PRECIO_1");
    control<QLineEdit>(props, "edFormato")->setText("$#,0.00;-$#,0.00");
    colocar("actColocarCodigoBarrasDatos", {2, 8}, {58, 22});
    control<QComboBox>(props, "cboCampo")->setCurrentText("CLAVE_BARRAS");
    auto* simbologia = control<QComboBox>(props, "cboSimbologia");
    simbologia->setCurrentIndex(simbologia->findText("Code 128"));
    ASSERT_EQ(m.objetos().size(), 3);
    EXPECT_EQ(m.objetos()[2].tipo, TipoObjeto::CodigoBarrasDatos);
    EXPECT_EQ(m.objetos()[2].barras.simbologia, Simbologia::Code128);

    control<QPlainTextEdit>(v, "edSql")
        ->setPlainText(
            "select * from ZELVAN_ETIQUETADO_INFO(:N_TRANSACCION_ID, "
            ":N_ZELVAN_ETIQ_DET_ID, :C_NOTA_MANUAL)");
    // The three colon names in the query become parameters; here N_TRANSACCION_ID is an integer
    // and C_NOTA_MANUAL text.
    control<QPushButton>(v, "btnParametrosDelSql")->click();
    ASSERT_EQ(m.plantilla().parametros.size(), 3);
    EXPECT_EQ(m.plantilla().parametro("N_TRANSACCION_ID")->tipo, TipoParametro::Entero);
    EXPECT_EQ(m.plantilla().parametro("C_NOTA_MANUAL")->tipo, TipoParametro::Texto);
    auto* tabla = control<QTableWidget>(v, "tblParametros");
    // Column 2 holds the default value and column 1 a type combo, whose index 0 is integer; undo
    // restores text.
    tabla->item(0, 2)->setText("77");
    EXPECT_EQ(m.plantilla().parametro("N_TRANSACCION_ID")->predeterminado.toInt(), 77);
    qobject_cast<QComboBox*>(tabla->cellWidget(2, 1))->setCurrentIndex(0);
    EXPECT_EQ(m.plantilla().parametro("C_NOTA_MANUAL")->tipo, TipoParametro::Entero);
    accion(v, "actDeshacer");
    EXPECT_EQ(m.plantilla().parametro("C_NOTA_MANUAL")->tipo, TipoParametro::Texto);

    const QString ruta = carpeta.filePath("Nueva.rtm");
    // Given without an extension; the saved path gains .rtm.
    ui.archivos.enqueue(carpeta.filePath("Nueva"));
    ASSERT_TRUE(v.guardar());
    EXPECT_EQ(v.ruta(), ruta);

    Reporte r;
    r.cargar(ruta);
    exigirParametros(r.plantilla(), {"N_TRANSACCION_ID", "N_ZELVAN_ETIQ_DET_ID", "C_NOTA_MANUAL"});
    r.setConexion(&base.conexion(), &base.transaccion());
    r.setParametro("N_TRANSACCION_ID", 77);
    r.setParametro("N_ZELVAN_ETIQ_DET_ID", 9);
    r.setParametro("C_NOTA_MANUAL", "NOTA DEL ARTICULO");
    const Documento d = r.preparar();
    ASSERT_EQ(d.cantidadPaginas(), 1);
    QStringList textos;
    for (const Elemento& e : d.paginas[0].elementos) textos.append(e.texto);
    EXPECT_TRUE(textos.contains("Ferretería")) << textos.join('|').toStdString();
    EXPECT_TRUE(textos.contains("$1,234.50")) << textos.join('|').toStdString();
    // Drawn at 600 dpi, the printed page's only code decodes to the row's key.
    EXPECT_EQ(prueba::codigosEnImagen(imagenPagina(d, 0, 600)), QStringList{"TORN0001"});
    QLocale::setDefault(QLocale::system());
}

}  // namespace
