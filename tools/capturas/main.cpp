// Takes the screenshots of the user guide (docs/guia/img/) from the real program: signs in
// through the real dialogs on the demo data, goes through every tab, menu and dialog with mouse
// and key events, and saves each window as a PNG. scripts/capturas prepares the data, the
// working folder and the workbooks and runs it on Qt's offscreen platform.
//
//   capturas <image folder> <workbook folder>
//   capturas --documentos <template folder> <image folder>
//
// The workbook folder holds alta.xlsx, precios.xlsx and personalizadas.xlsx for the imports.
// The second form makes the pictures of docs/ instead (Documentos.h), best under a real
// (virtual) X server, so fonts and styles are the desktop's: xvfb-run -a capturas --documentos
// resources/Reportes docs.

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <cstdio>
#include <cstdlib>

#include "Documentos.h"
#include "Guion.h"
#include "Recursos.h"
#include "TfrmAyudaInfo.h"
#include "TfrmEtiquetado.h"
#include "admin/TfrmCP.h"
#include "admin/TfrmConfigModulo.h"
#include "admin/TfrmReportes.h"
#include "historial/TfrmHistorial.h"
#include "labels/TfrmCalibracion.h"
#include "platform/Aplicacion.h"
#include "platform/Regional.h"
#include "platform/Traducciones.h"
#include "platform/UiPrueba.h"
#include "report/VistaPrevia.h"
#include "report/designer/Lienzo.h"
#include "report/designer/VentanaDisenador.h"
#include "session/DM.h"
#include "session/TfrmEmpresa.h"
#include "session/TfrmLogear.h"
#include "session/TfrmNewConexion.h"
#include "sources/TfrmBusqueda.h"

namespace {

// Sizes of the shots: large enough for the tallest tab, small enough for a page.
const QSize kVentana(1180, 880);
// The designer is taken out of any maximized state and set to this size before its shots, so they
// come out the same size each run.
const QSize kDisenador(1180, 760);
// The single-label preview window gets this size, then 100 ms to lay out, before its shot.
const QSize kVistaPrevia(640, 420);
// Taller than wide, for the preview of a whole sheet page.
const QSize kVistaPreviaHoja(560, 720);

// Finds a descendant by object name, searching all levels below `w`. A missing control ends the
// run at once with exit code 1 instead of returning null, so callers use the result unchecked and
// a renamed widget stops the run at the first step that names it.
template <typename T>
T* hijo(const QObject* w, const char* nombre) {
    T* c = w->findChild<T*>(QString::fromLatin1(nombre));
    if (!c) {
        std::fprintf(stderr, "capturas: no control %s\n", nombre);
        std::exit(1);
    }
    return c;
}

// QTest::mouseClick sends a press and a release; every other widget is clicked at its centre.
void clic(QWidget* w) {
    // Near the left edge: a check box's box is there however wide its caption runs.
    const bool izquierda = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
    QTest::mouseClick(w, Qt::LeftButton, {},
                      izquierda ? QPoint(8, w->height() / 2) : w->rect().center());
}

// Focus first, so the key clicks reach this field; on a line edit, selecting all makes the typed
// text replace what was there.
void escribir(QWidget* campo, const QString& texto) {
    campo->setFocus();
    auto* linea = qobject_cast<QLineEdit*>(campo);
    if (linea)
        linea->selectAll();
    QTest::keyClicks(campo, texto);
}

// findText matches the whole text, case-sensitively. setCurrentIndex emits currentIndexChanged but
// not activated, so a handler bound only to activated will not run from this.
void elegir(QComboBox* combo, const QString& texto) {
    const int i = combo->findText(texto);
    if (i < 0) {
        std::fprintf(stderr, "capturas: no \"%s\" in %s\n", qPrintable(texto),
                     qPrintable(combo->objectName()));
        std::exit(1);
    }
    combo->setCurrentIndex(i);
}

// The page is found by its object name and its tab is clicked in the bar, so the switch goes
// through the same mouse path a person's would.
void elegirTab(QTabWidget* tabs, const char* pagina) {
    QTabBar* barra = tabs->tabBar();
    const int i = tabs->indexOf(hijo<QWidget>(tabs, pagina));
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
}

// Clicks the first exact match in the "fReportes" list; item rectangles are in viewport
// coordinates, so the click goes to the viewport, not to the list.
void elegirFormato(QWidget& w, const QString& nombre) {
    auto* lista = hijo<QListWidget>(&w, "fReportes");
    const auto items = lista->findItems(nombre, Qt::MatchExactly);
    if (items.isEmpty()) {
        std::fprintf(stderr, "capturas: no template %s\n", qPrintable(nombre));
        std::exit(1);
    }
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                      lista->visualItemRect(items.first()).center());
}

// Opens a menu of the menu bar with the mouse; `accion` empty leaves it open.
void menu(QMainWindow& w, const char* nombreMenu, const char* accion) {
    // qWaitFor keeps processing events while it waits, up to 5 s, for the menu to show. The action
    // is looked up anywhere under the window by object name, then clicked at its place inside the
    // open menu.
    QMenuBar* barra = w.menuBar();
    auto* m = hijo<QMenu>(&w, nombreMenu);
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(m->menuAction()).center());
    if (!QTest::qWaitFor([m] { return m->isVisible(); }, 5000)) {
        std::fprintf(stderr, "capturas: menu %s did not open\n", nombreMenu);
        std::exit(1);
    }
    if (*accion)
        QTest::mouseClick(m, Qt::LeftButton, {},
                          m->actionGeometry(hijo<QAction>(&w, accion)).center());
}

// The walk itself: its five methods only queue steps on `g`, and nothing runs until Guion::empezar
// and the event loop, in the order the methods were called. `libros` is the workbook folder and
// `trabajo` the folder the PDF is written to.
struct Recorrido {
    Guion& g;
    plataforma::UiPrueba& ui;
    TfrmEtiquetado& w;
    QString libros;
    QString trabajo;

    // Looked up again on each call, so each step finds the control as it is at that time.
    QTabWidget* paginas() const { return hijo<QTabWidget>(&w, "Paginas"); }
    QTabWidget* principal() const { return hijo<QTabWidget>(&w, "Principal"); }
    // Yields the main window only while no modal dialog is active, so a step on it waits for the
    // previous dialog to close.
    Guion::Espera ventanaLibre() const {
        return Guion::cuando([] { return !QApplication::activeModalWidget(); }, &w);
    }
    // A step on the main window, once no dialog is open over it.
    void enVentana(const QString& descripcion, std::function<void()> accion) {
        // Every main-window step reactivates the window before doing anything.
        g.paso(descripcion, ventanaLibre(), [this, accion = std::move(accion)](QWidget*) {
            activar();
            accion();
        });
    }
    // Offscreen there is no window manager to give the main window back its activation when a
    // window opened over it closes; without it, focus changes (a tab's exit) never happen.
    void activar() {
        if (w.isActiveWindow())
            return;
        w.activateWindow();
        // A window that never becomes active only prints a warning; the step still goes on.
        if (!QTest::qWaitForWindowActive(&w))
            std::fprintf(stderr, "capturas: the main window is not active\n");
    }
    // Always the whole main window, not the pane that was worked on.
    void foto(const QString& nombre) { g.grabar(&w, nombre); }
    // A shot of a label tab: a click on the template first, as a person would, so the preview
    // pane shows the first row of what was just loaded.
    void fotoListado(const QString& nombre) {
        // The click goes through elegirFormato, so a missing template ends the run.
        elegirFormato(w, "Etiqueta.rtm");
        foto(nombre);
    }

    void ingreso();
    void listaYSalida();
    void fuentes();
    void importaciones();
    void administracion();
};

// Queues the sign-in path in order: the profile menu, the profile editor, back to sign-in, the
// company list, then the main window.
void Recorrido::ingreso() {
    // The profile editor, as "Abrir Conexión" of the connection field's own menu opens it.
    g.paso("sign-in dialog: the profile menu", Guion::modal<sesion::TfrmLogear>(), [](QWidget* d) {
        // "Demo" is the profile name erp-demo registers in the profile file.
        auto* perfiles = hijo<QComboBox>(d, "cboConexion");
        elegir(perfiles, "Demo");
        const QPoint donde = perfiles->rect().center();
        // A context-menu event built by hand with Mouse as its reason and the matching global
        // position, sent straight to the combo box; the menu it opens is caught by the next step
        // as the active popup.
        QContextMenuEvent e(QContextMenuEvent::Mouse, donde, perfiles->mapToGlobal(donde));
        QApplication::sendEvent(perfiles, &e);
    });
    // The action is looked up by object name inside the menu and clicked at its own geometry.
    g.paso("the profile menu", Guion::emergente(), [this](QWidget* m) {
        g.grabar(m, "menu-conexion");
        auto* menu = qobject_cast<QMenu*>(m);
        QTest::mouseClick(m, Qt::LeftButton, {},
                          menu->actionGeometry(hijo<QAction>(m, "AbrirConexin1")).center());
    });
    g.paso("profile editor", Guion::modal<sesion::TfrmNewConexion>(), [this](QWidget* d) {
        g.grabar(d, "perfil-conexion");
        // After this click the sign-in dialog must be the active modal again for the next step.
        clic(hijo<QWidget>(d, "Button1"));
    });
    g.paso("sign-in", Guion::modal<sesion::TfrmLogear>(), [this](QWidget* d) {
        escribir(hijo<QLineEdit>(d, "edUsuario"), "GERENTE");
        escribir(hijo<QLineEdit>(d, "edPass"), "demo");
        // The shot comes after typing, so it shows both fields filled in.
        g.grabar(d, "ingreso");
        clic(hijo<QWidget>(d, "btnAceptar"));
    });
    g.paso("company", Guion::modal<sesion::TfrmEmpresa>(), [this](QWidget* d) {
        // The first company in the list is chosen; the shot shows it selected.
        hijo<QListWidget>(d, "LT")->setCurrentRow(0);
        g.grabar(d, "empresa");
        clic(hijo<QWidget>(d, "btnAceptar"));
    });
    // Waits until the title starts with that text and no dialog is open.
    g.paso("main window ready",
           Guion::cuando(
               [this] {
                   return w.windowTitle().startsWith("Zelvan Etiquetado v") &&
                          !QApplication::activeModalWidget();
               },
               &w),
           [this](QWidget*) { activar(); });
}

void Recorrido::listaYSalida() {
    enVentana("key list", [this] {
        elegirFormato(w, "Etiqueta.rtm");
        // Four keys, each with its label count: the key is typed and confirmed with Return, then
        // the count is typed and the row added.
        const struct {
            const char* clave;
            const char* etiquetas;
        } filas[] = {{"TOR-001", "3"}, {"ILU-002", "1"}, {"PIN-003", "2"}, {"HMA-004", "1"}};
        for (const auto& f : filas) {
            escribir(hijo<QLineEdit>(&w, "edClave"), f.clave);
            QTest::keyClick(hijo<QLineEdit>(&w, "edClave"), Qt::Key_Return);
            escribir(hijo<QLineEdit>(&w, "edNumero"), f.etiquetas);
            clic(hijo<QWidget>(&w, "btnAgregar"));
        }
        escribir(hijo<QLineEdit>(&w, "edClave"), "");
        escribir(hijo<QLineEdit>(&w, "edArticulo"), "martillo");
        // F4 in the article field opens the search dialog that the next step waits for as a modal.
        QTest::keyClick(hijo<QLineEdit>(&w, "edArticulo"), Qt::Key_F4);
    });
    g.paso("search dialog", Guion::modal<fuentes::TfrmBusqueda>(), [this](QWidget* d) {
        clic(hijo<QWidget>(d, "btnBuscar"));
        g.grabar(d, "busqueda");
        clic(hijo<QWidget>(d, "btnCancelar"));
    });
    enVentana("the list and its output", [this] {
        hijo<QLineEdit>(&w, "edArticulo")->clear();
        fotoListado("listado-codigo");
        // The preview opens as a visible top-level window, which the next step finds with ventana
        // rather than modal.
        clic(hijo<QWidget>(&w, "btnVistaPre"));
    });
    g.paso("preview window", Guion::ventana<reporte::VentanaVistaPrevia>(), [this](QWidget* v) {
        v->resize(kVistaPrevia);
        // Lets the resized window lay itself out before the shot.
        QTest::qWait(100);
        g.grabar(v, "vista-previa");
        v->close();
        // The file name is queued before the click, so the save prompt raised by the PDF button
        // takes it as its answer; a missing file afterwards only prints a warning.
        ui.archivos.enqueue(QDir(trabajo).filePath("etiquetas.pdf"));
        clic(hijo<QWidget>(&w, "btnPDF"));
        if (!QFileInfo::exists(QDir(trabajo).filePath("etiquetas.pdf")))
            std::fprintf(stderr, "capturas: PDF was not written\n");
        // A part-used sheet: the first free place is row 2, column 3.
        elegirFormato(w, "Hoja3x10Carta.rtm");
        for (const auto& [campo, valor] :
             {std::pair{"edFilaInicio", "2"}, {"edColumnaInicio", "3"}}) {
            auto* inicio = hijo<QSpinBox>(&w, campo);
            inicio->setFocus();
            // Ctrl+A selects the spin box's digits so the typed value replaces them.
            QTest::keyClick(inicio, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(inicio, valor);
        }
        // Only the output panel is shot here, showing the sheet's start row and column.
        g.grabar(hijo<QWidget>(&w, "pGeneracion"), "salida-hoja");
        clic(hijo<QWidget>(&w, "btnVistaPre"));
    });
    g.paso("sheet preview", Guion::ventana<reporte::VentanaVistaPrevia>(), [this](QWidget* v) {
        // The window keeps the whole sheet in view as it is sized.
        v->resize(kVistaPreviaHoja);
        QTest::qWait(100);
        g.grabar(v, "vista-previa-hoja");
        v->close();
        // The calibration dialog opens as a modal, answered by the next step.
        clic(hijo<QWidget>(&w, "btnCalibrar"));
    });
    g.paso("calibration", Guion::modal<etiquetas::TfrmCalibracion>(), [this](QWidget* d) {
        g.grabar(d, "calibracion");
        // reject closes the dialog without keeping any change.
        qobject_cast<QDialog*>(d)->reject();
    });
    // Leaves the label template selected, not the sheet, for the steps that follow.
    enVentana("back to the label template", [this] { elegirFormato(w, "Etiqueta.rtm"); });
}

// Each source tab gets its own step: it loads that tab's data and takes its shot.
void Recorrido::fuentes() {
    enVentana("quick codes", [this] {
        elegirTab(paginas(), "CodigoFast");
        // Unticked, each key read adds to the list instead of printing at once.
        clic(hijo<QCheckBox>(&w, "cheImprimirAuto"));
        for (const char* clave : {"CAB-001", "CAB-002", "ACC-005"}) {
            escribir(hijo<QLineEdit>(&w, "edClaveF"), clave);
            QTest::keyClick(hijo<QLineEdit>(&w, "edClaveF"), Qt::Key_Return);
        }
        fotoListado("codigo");
    });
    enVentana("lines and groups", [this] {
        elegirTab(paginas(), "pLinGrp");
        elegir(hijo<QComboBox>(&w, "dbDatoLinGrp"), "Iluminación");
        clic(hijo<QWidget>(&w, "btnCargarLG"));
        fotoListado("lineas-grupos");
    });
    enVentana("classifier", [this] {
        elegirTab(paginas(), "pClasificado");
        elegir(hijo<QComboBox>(&w, "dbClasificador"), "Marca");
        clic(hijo<QCheckBox>(&w, "cheClasificadorValor"));
        elegir(hijo<QComboBox>(&w, "dbValorClasificador"), "Volteck");
        clic(hijo<QWidget>(&w, "btnCargarClasificador"));
        fotoListado("clasificador");
    });
    enVentana("stock", [this] {
        elegirTab(paginas(), "Existencias");
        elegir(hijo<QComboBox>(&w, "dbAlmacen"), "Almacén general");
        clic(hijo<QCheckBox>(&w, "cheActivos"));
        clic(hijo<QWidget>(&w, "btnCargaExistencia"));
        fotoListado("existencias");
    });
    enVentana("inventory document", [this] {
        elegirTab(paginas(), "dInventario");
        elegir(hijo<QComboBox>(&w, "dbConcepto"), "Entrada por ajuste");
        escribir(hijo<QLineEdit>(&w, "edFolio"), "E00000001");
        clic(hijo<QWidget>(&w, "btnCargar"));
        fotoListado("inventario");
    });
    enVentana("purchases", [this] {
        elegirTab(paginas(), "Compras");
        elegir(hijo<QComboBox>(&w, "cbDocumento"), "Compra");
        escribir(hijo<QLineEdit>(&w, "edFolioCompra"), "C00000001");
        clic(hijo<QCheckBox>(&w, "cheLotesSeriesCM"));
        clic(hijo<QWidget>(&w, "btnCargaCompra"));
        fotoListado("compras");
    });
    enVentana("sales", [this] {
        elegirTab(paginas(), "Ventas");
        elegir(hijo<QComboBox>(&w, "cboVenta"), "Factura");
        escribir(hijo<QLineEdit>(&w, "edFolioVta"), "F00000001");
        clic(hijo<QCheckBox>(&w, "cheLotesSeriesVE"));
        clic(hijo<QWidget>(&w, "btnCargaVT"));
        fotoListado("ventas");
    });
    enVentana("point of sale", [this] {
        elegirTab(paginas(), "PuntoVenta");
        elegir(hijo<QComboBox>(&w, "cboPVenta"), "Venta de mostrador");
        escribir(hijo<QLineEdit>(&w, "edFolioPV"), "A00000002");
        clic(hijo<QWidget>(&w, "btnCargarPV"));
        fotoListado("punto-venta");
    });
    enVentana("route", [this] {
        elegirTab(paginas(), "Ruta");
        clic(hijo<QRadioButton>(&w, "rVendedor"));
        // The first route in the list, whatever it is named.
        hijo<QComboBox>(&w, "dbRuta")->setCurrentIndex(0);
        clic(hijo<QWidget>(&w, "btnRuta"));
        fotoListado("ruta");
    });
    enVentana("custom labels", [this] {
        elegirTab(paginas(), "tPersonalizar");
        // Both answers are queued before the click: the Yes for the confirmation, the workbook
        // path for the file prompt.
        ui.respuestas.enqueue(plataforma::Boton::Si);  // "¿Confirma continuar?"
        ui.archivos.enqueue(QDir(libros).filePath("personalizadas.xlsx"));
        clic(hijo<QWidget>(&w, "btnImportarP"));
        escribir(hijo<QLineEdit>(&w, "edPClvTexto"), "OFERTA-01");
        escribir(hijo<QLineEdit>(&w, "edPClvBarra"), "OFERTA01");
        escribir(hijo<QLineEdit>(&w, "edPDescripcion"), "Precio especial de temporada");
        clic(hijo<QWidget>(&w, "btnPersonalizarAdd"));
        fotoListado("personalizar");
    });
    enVentana("collector app", [this] {
        elegirTab(paginas(), "AppColectora");
        fotoListado("colectora");
    });
}

// Each import step queues the workbook path before the click that asks for a file.
void Recorrido::importaciones() {
    enVentana("article import", [this] {
        elegirTab(principal(), "tbAlta");
        foto("alta");
        ui.archivos.enqueue(QDir(libros).filePath("alta.xlsx"));
        clic(hijo<QWidget>(&w, "btnExaminar"));
        clic(hijo<QCheckBox>(&w, "cheArtEncabezado"));
        clic(hijo<QWidget>(&w, "btnCargarArticulos"));
        foto("alta-log");
    });
    enVentana("price change", [this] {
        elegirTab(principal(), "CambioPrecios");
        ui.archivos.enqueue(QDir(libros).filePath("precios.xlsx"));
        clic(hijo<QWidget>(&w, "btnExaminaPrecios"));
        clic(hijo<QWidget>(&w, "btnCambiarPrecio"));
        foto("precios");
        // Back to the label tab on its first source page, so later steps start where the walk
        // began.
        elegirTab(principal(), "tbEtiqueta");
        elegirTab(paginas(), "pCodigo");
    });
}

void Recorrido::administracion() {
    // The empty action leaves the menu open; the next step catches it as the active popup.
    enVentana("file menu", [this] { menu(w, "Archivo1", ""); });
    g.paso("the open file menu", Guion::emergente(), [this](QWidget* m) {
        g.grabar(m, "menu-archivo");
        qobject_cast<QMenu*>(m)->close();
    });
    enVentana("users", [this] { menu(w, "Archivo1", "Usuarios1"); });
    g.paso("users and permissions", Guion::modal<admin::TfrmCP>(), [this](QWidget* d) {
        auto* usuarios = hijo<QTableView>(d, "wdbUsuario");
        // Every row whose first column reads CAJERO, spaces trimmed, is clicked; with none, the
        // shot shows no row selected.
        for (int f = 0; f < usuarios->model()->rowCount(); ++f)
            if (usuarios->model()->index(f, 0).data().toString().trimmed() == "CAJERO") {
                const QRect celda = usuarios->visualRect(usuarios->model()->index(f, 0));
                QTest::mouseClick(usuarios->viewport(), Qt::LeftButton, {}, celda.center());
            }
        g.grabar(d, "usuarios");
        qobject_cast<QDialog*>(d)->reject();
    });
    enVentana("print history", [this] { menu(w, "Archivo1", "Historial1"); });
    g.paso("print history dialog", Guion::modal<historial::TfrmHistorial>(), [this](QWidget* d) {
        d->resize(960, 560);
        // The cancelled run, with the rows it sent.
        auto* corridas = hijo<QTableView>(d, "tvCorridas");
        // Row 1 is the second row of the list of runs.
        const QRect fila = corridas->visualRect(corridas->model()->index(1, 0));
        QTest::mouseClick(corridas->viewport(), Qt::LeftButton, {}, fila.center());
        QTest::qWait(100);
        g.grabar(d, "historial");
        qobject_cast<QDialog*>(d)->reject();
    });
    enVentana("module configuration", [this] { menu(w, "Archivo1", "ConfiguracinPrecios1"); });
    g.paso("module configuration dialog", Guion::modal<admin::TfrmConfigModulo>(),
           [this](QWidget* d) {
               g.grabar(d, "configuracion-modulo");
               qobject_cast<QDialog*>(d)->reject();
           });
    enVentana("templates", [this] { menu(w, "Archivo1", "Configuracin1"); });
    // The template list is a plain window, not a modal, so it is found by ventana.
    g.paso("template list", Guion::ventana<TfrmReportes>(), [this](QWidget* d) {
        auto* lista = hijo<QListWidget>(d, "ListaArchivos");
        // value(0) gives null when the template is absent, which leaves no item selected.
        lista->setCurrentItem(lista->findItems("Etiqueta.rtm", Qt::MatchExactly).value(0));
        g.grabar(d, "reportes");
        clic(hijo<QWidget>(d, "btnModificar"));
    });
    g.paso("designer", Guion::ventana<reporte::VentanaDisenador>(), [this](QWidget* v) {
        v->showNormal();
        v->resize(kDisenador);
        QTest::qWait(150);
        // Larger, with one object chosen, so its properties show.
        auto* zoom = hijo<QComboBox>(v, "cboZoom");
        // Setting the index does not emit activated, so it is emitted by hand for the zoom to be
        // applied.
        zoom->setCurrentIndex(zoom->findData(200));
        emit zoom->activated(zoom->currentIndex());
        auto* lienzo = hijo<reporte::Lienzo>(v, "lienzo");
        // The point is given in the canvas's own coordinates and turned into widget pixels by
        // aPantalla.
        QTest::mouseClick(lienzo, Qt::LeftButton, {},
                          lienzo->aPantalla(QPointF(25, 11.5)).toPoint());
        QTest::qWait(100);
        g.grabar(v, "disenador");
        auto* pestanas = hijo<QTabWidget>(v, "pestanas");
        // The second tab, then the last, where the view is refreshed before its shot; the first
        // tab is shown again afterwards.
        pestanas->setCurrentIndex(1);
        g.grabar(v, "disenador-datos");
        pestanas->setCurrentIndex(pestanas->count() - 1);
        clic(hijo<QWidget>(v, "btnActualizarVista"));
        QTest::qWait(150);
        g.grabar(v, "disenador-vista");
        pestanas->setCurrentIndex(0);
        // Queued: the page dialog's own loop must not run inside this step.
        QMetaObject::invokeMethod(hijo<QAction>(v, "actPagina"), &QAction::trigger,
                                  Qt::QueuedConnection);
    });
    // The page dialog is recognised by having a designer window as its parent, not by its own
    // type.
    g.paso(
        "designer: page and sheet",
        [] {
            QWidget* d = QApplication::activeModalWidget();
            return d && qobject_cast<reporte::VentanaDisenador*>(d->parentWidget()) ? d : nullptr;
        },
        [this](QWidget* d) {
            g.grabar(d, "disenador-pagina");
            qobject_cast<QDialog*>(d)->reject();
        });
    g.paso("designer closes", Guion::ventana<reporte::VentanaDisenador>(), [this](QWidget* v) {
        v->close();
        // Only a template list found among the main window's children is closed here.
        if (auto* reportes = w.findChild<TfrmReportes*>())
            reportes->close();
    });
    enVentana("about", [this] { menu(w, "Informacin1", "Acercade1"); });
    g.paso("about box", Guion::modal<TfrmAyudaInfo>(), [this](QWidget* d) {
        g.grabar(d, "acerca");
        qobject_cast<QDialog*>(d)->reject();
    });
}

}  // namespace

// The --documentos form needs exactly three arguments and skips sign-in altogether; any other form
// needs exactly two.
int main(int argc, char* argv[]) {
    plataforma::Aplicacion app(argc, argv);
    const QStringList argumentos = app.arguments();
    if (argumentos.size() == 4 && argumentos[1] == QStringLiteral("--documentos"))
        return capturarDocumentos(argumentos[2], argumentos[3]) ? 0 : 1;
    if (argumentos.size() != 3) {
        std::fprintf(stderr,
                     "use: capturas <image folder> <workbook folder>\n"
                     "     capturas --documentos <template folder> <image folder>\n");
        return 2;
    }
    app.setApplicationName(QStringLiteral("Zelvan Etiquetado"));
    // One font and one style on every machine, so shots taken again differ only where the
    // program changed.
    app.setStyle(QStringLiteral("Fusion"));
    app.setFont(QFont(QStringLiteral("Liberation Sans"), 9));
    // The translator is owned here and lives until main returns, as long as the application uses
    // it.
    const std::unique_ptr<QTranslator> traducciones = plataforma::traduccionesQt();
    if (traducciones)
        app.installTranslator(traducciones.get());
    app.setStyleSheet(hojaDeEstilo());

    // Holds the queued file names and answers the steps feed in, the printer names the program
    // sees, and the message boxes it showed, listed at the end.
    plataforma::UiPrueba ui;
    ui.impresorasFijas = QStringList{"Zebra GK420t", "Oficina"};
    sesion::TDM dm(ui);
    // The locale comes from the program's settings, Regional/Locale, with an empty default.
    plataforma::fijarLocalePrograma(dm.ConfigIni_str("Regional", "Locale", {}));
    TfrmEtiquetado w(dm);
    Guion g(QFileInfo(app.arguments()[1]).absoluteFilePath());
    // Workbooks come from the second argument; the PDF goes to the current directory.
    Recorrido r{g, ui, w, QFileInfo(app.arguments()[2]).absoluteFilePath(), QDir::currentPath()};
    // The order of these calls is the order the steps run in.
    r.ingreso();
    r.listaYSalida();
    r.fuentes();
    r.importaciones();
    r.administracion();

    // On failure the process ends at once; on success every message box shown is listed, then the
    // image count, and the loop is left.
    g.empezar([&](bool bien) {
        if (!bien)
            std::_Exit(1);  // a step lost inside some dialog's loop: nothing to unwind to
        for (const auto& c : ui.cajas)
            std::printf("capturas: box \"%s\": %s\n", qPrintable(c.titulo), qPrintable(c.texto));
        std::printf("capturas: %d images\n", g.imagenes());
        w.close();
        app.quit();
    });
    w.resize(kVentana);
    // app.exec starts the event loop, and with it the timer that drives the steps.
    w.show();
    return app.exec();
}
