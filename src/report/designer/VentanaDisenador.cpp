/*
 * Builds the designer's main window around one ModeloDisenador. It has a canvas tab, a data tab
 * (pipeline name, SQL and parameters table), a script tab and a preview tab, plus toolbars for
 * files, undo, alignment, zoom and grid, and an object palette. Widgets write into the model only
 * through its cambiar/agregar/quitar methods. The model's cambiado signal runs mostrarGenerales,
 * which copies the template back into the widgets with mostrando_ set so their own change handlers
 * ignore it. The preview copies the template into its own Reporte, gives it the values typed for
 * the parameters and shows the prepared document, laid onto its sheet when the page defines one.
 */
#include "VentanaDisenador.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>

#include "EditorHoja.h"
#include "EditorPropiedades.h"
#include "Lienzo.h"
#include "ModeloDisenador.h"
#include "fb/Consulta.h"
#include "platform/ErrorTexto.h"
#include "platform/Ui.h"
#include "report/ArchivoPlantilla.h"
#include "report/ErrorReporte.h"
#include "report/Hojas.h"
#include "report/MotorScript.h"
#include "report/Reporte.h"
#include "report/Salida.h"
#include "report/VistaPrevia.h"

namespace reporte {

namespace {

const QString kTitulo = QStringLiteral("Etiquetado");
const QString kFiltro = QStringLiteral("Plantillas (*.rtm)");
// First entry of the zoom list. Its item data is 0, which means "fit the page" rather than a
// percentage.
const QString kZoomPagina = QStringLiteral("Página completa");

const QList<QPair<TipoParametro, QString>>& tiposParametro() {
    // The order here is the order of the type combo in the parameters table. Each item's data is
    // the enum value as an int.
    static const QList<QPair<TipoParametro, QString>> lista = {
        {TipoParametro::Entero, "entero"}, {TipoParametro::Decimal, "decimal"},
        {TipoParametro::Texto, "texto"},   {TipoParametro::Fecha, "fecha"},
        {TipoParametro::Logico, "lógico"},
    };
    return lista;
}

// Parses text typed for a parameter into its type, trimming spaces except for Texto. For example,
// " 42 " becomes 42 for Entero. Text that does not parse gives 0 for numbers and an invalid date
// for Fecha. For Logico, only 1, si, sí, true or verdadero (in any case) give true; anything else
// gives false.
QVariant convertir(TipoParametro t, const QString& texto) {
    switch (t) {
        case TipoParametro::Entero:
            return texto.trimmed().toLongLong();
        case TipoParametro::Decimal:
            return texto.trimmed().toDouble();
        case TipoParametro::Fecha:
            return QDate::fromString(texto.trimmed(), Qt::ISODate);
        case TipoParametro::Logico: {
            const QString t2 = texto.trimmed().toLower();
            return t2 == "1" || t2 == "si" || t2 == "sí" || t2 == "true" || t2 == "verdadero";
        }
        case TipoParametro::Texto:
            break;
    }
    return texto;
}

QString textoValor(const QVariant& v) {
    // Dates are written as ISO text, the form convertir reads back for Fecha, so a default
    // survives the round trip through the table.
    return v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate) : v.toString();
}

// Values by upper-case parameter name, as parameters are told apart.
QHash<QString, QVariant> porNombre(const QHash<QString, QVariant>& valores) {
    QHash<QString, QVariant> r;
    for (auto it = valores.begin(); it != valores.end(); ++it)
        r.insert(it.key().toUpper(), it.value());
    return r;
}

}  // namespace

// lienzo_ and propiedades_ are created before crearPestanas, which places the canvas in its scroll
// area. crearAcciones comes next because it wires toolbars to both the canvas and the model.
VentanaDisenador::VentanaDisenador(plataforma::Ui& ui, FuenteFilas filas, QWidget* padre)
    : QMainWindow(padre),
      ui_(ui),
      modelo_(new ModeloDisenador(this)),
      fuenteFilas_(std::move(filas)),
      reporte_(std::make_unique<Reporte>()) {
    setObjectName("Editor");
    setWindowTitle(kTitulo);
    lienzo_ = new Lienzo(modelo_);
    lienzo_->setObjectName("lienzo");
    propiedades_ = new EditorPropiedades(modelo_, ui_);
    propiedades_->setObjectName("propiedades");
    crearPestanas();
    crearAcciones();

    // The object names given to the dock and toolbars are what saveState and restoreState use to
    // find them again.
    auto* dock = new QDockWidget(QStringLiteral("Propiedades"), this);
    dock->setObjectName("dockPropiedades");
    auto* desplazable = new QScrollArea;
    desplazable->setWidgetResizable(true);
    desplazable->setWidget(propiedades_);
    dock->setWidget(desplazable);
    addDockWidget(Qt::RightDockWidgetArea, dock);

    lblArchivo_ = new QLabel;
    lblArchivo_->setObjectName("lblArchivo");
    statusBar()->addWidget(lblArchivo_, 1);

    // Every model change refreshes the data and script tabs and refits the page if fitting is on.
    // cleanChanged also refreshes them, so the " *" in the status bar follows saving and undo back
    // to the saved state.
    connect(modelo_, &ModeloDisenador::cambiado, this, &VentanaDisenador::mostrarGenerales);
    connect(modelo_, &ModeloDisenador::cambiado, this, &VentanaDisenador::encajarPagina);
    connect(modelo_->pila(), &QUndoStack::cleanChanged, this, &VentanaDisenador::mostrarGenerales);
    // Must run after crearAcciones, since it looks up the grid spin box and the snap action by
    // object name.
    leerPreferencias();
    mostrarGenerales();
}

// The undo stack reports itself clean while it is destroyed, after the widgets it would update.
VentanaDisenador::~VentanaDisenador() {
    modelo_->pila()->disconnect(this);
}

QString VentanaDisenador::archivoPreferencias() {
    // Kept in the user's writable generic data folder, in an INI file under an Etiquetado
    // subfolder.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Etiquetado/Disenador.ini");
}

void VentanaDisenador::crearPestanas() {
    pestanas_ = new QTabWidget;
    pestanas_->setObjectName("pestanas");
    setCentralWidget(pestanas_);

    areaLienzo_ = new QScrollArea;
    areaLienzo_->setObjectName("areaLienzo");
    areaLienzo_->setWidget(lienzo_);
    areaLienzo_->setBackgroundRole(QPalette::Dark);
    // The page follows the window's size while the zoom is fitting it.
    areaLienzo_->viewport()->installEventFilter(this);
    pestanas_->addTab(areaLienzo_, QStringLiteral("Diseño"));

    // Data view: SQL as text, the pipeline name and the report parameters.
    auto* datos = new QWidget;
    auto* ld = new QVBoxLayout(datos);
    auto* ft = new QFormLayout;
    edTuberia_ = new QLineEdit;
    edTuberia_->setObjectName("edTuberia");
    ft->addRow(QStringLiteral("&Nombre de los datos en el script:"), edTuberia_);
    ld->addLayout(ft);
    ld->addWidget(new QLabel(QStringLiteral("SQL (Firebird):")));
    edSql_ = new QPlainTextEdit;
    edSql_->setObjectName("edSql");
    edSql_->setFont(QFont(QStringLiteral("Monospace")));
    ld->addWidget(edSql_, 2);
    ld->addWidget(new QLabel(QStringLiteral("Parámetros del reporte:")));
    // Column 0 holds the name as a text item, column 1 a type combo set as a cell widget, and
    // column 2 the default value as text.
    tblParametros_ = new QTableWidget(0, 3);
    tblParametros_->setObjectName("tblParametros");
    tblParametros_->setHorizontalHeaderLabels(
        {QStringLiteral("Nombre"), QStringLiteral("Tipo"), QStringLiteral("Predeterminado")});
    tblParametros_->horizontalHeader()->setStretchLastSection(true);
    ld->addWidget(tblParametros_, 1);
    auto* botones = new QHBoxLayout;
    auto boton = [&botones](const char* nombre, const QString& texto) {
        auto* b = new QPushButton(texto);
        b->setObjectName(nombre);
        botones->addWidget(b);
        return b;
    };
    connect(boton("btnAgregarParametro", QStringLiteral("Agregar parámetro")),
            &QPushButton::clicked, this, [this] {
                // Chooses the first PARAMETRO<n> that no parameter uses, ignoring case. With
                // PARAMETRO1 and parametro2 present, it adds PARAMETRO3 as Texto with an empty
                // default.
                modelo_->cambiarGenerales(
                    [](Generales& g) {
                        QString nombre;
                        for (int n = 1;; ++n) {
                            nombre = QStringLiteral("PARAMETRO%1").arg(n);
                            if (std::none_of(g.parametros.begin(), g.parametros.end(),
                                             [&](const Parametro& p) {
                                                 return p.nombre.compare(nombre,
                                                                         Qt::CaseInsensitive) == 0;
                                             }))
                                break;
                        }
                        g.parametros.append({nombre, TipoParametro::Texto, QString()});
                    },
                    QStringLiteral("Agregar parámetro"));
            });
    connect(boton("btnQuitarParametro", QStringLiteral("Quitar parámetro")), &QPushButton::clicked,
            this, [this] {
                // currentRow is -1 when no row is current, and then nothing happens. Rows are
                // built in the model's order, so the row number is also the index in g.parametros.
                const int fila = tblParametros_->currentRow();
                if (fila < 0)
                    return;
                modelo_->cambiarGenerales([fila](Generales& g) { g.parametros.removeAt(fila); },
                                          QStringLiteral("Quitar parámetro"));
            });
    connect(boton("btnParametrosDelSql", QStringLiteral("Parámetros del SQL")),
            &QPushButton::clicked, this, &VentanaDisenador::tomarParametrosDelSql);
    connect(boton("btnLeerCampos", QStringLiteral("Leer campos")), &QPushButton::clicked, this,
            &VentanaDisenador::leerCampos);
    botones->addStretch();
    ld->addLayout(botones);
    pestanas_->addTab(datos, QStringLiteral("Datos"));

    connect(edSql_, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText in mostrarGenerales also fires textChanged, and mostrando_ keeps that from
        // pushing a step. Fusion::Sql merges consecutive keystrokes into one undo step.
        if (mostrando_)
            return;
        const QString sql = edSql_->toPlainText();
        modelo_->cambiarGenerales([sql](Generales& g) { g.datos.sql = sql; }, QStringLiteral("SQL"),
                                  ModeloDisenador::Fusion::Sql);
    });
    // textEdited fires only for user edits, not for setText, so no mostrando_ check is needed. The
    // stored name is trimmed.
    connect(edTuberia_, &QLineEdit::textEdited, this, [this](const QString& t) {
        modelo_->cambiarGenerales([t](Generales& g) { g.datos.tuberia = t.trimmed(); },
                                  QStringLiteral("Nombre de los datos"),
                                  ModeloDisenador::Fusion::NombreDatos);
    });
    connect(tblParametros_, &QTableWidget::itemChanged, this,
            &VentanaDisenador::guardarParametrosDeTabla);

    // The detail script, checked as it is typed.
    auto* script = new QWidget;
    auto* ls = new QVBoxLayout(script);
    ls->addWidget(new QLabel(QStringLiteral("Se ejecuta antes de imprimir cada detalle:")));
    edScript_ = new QPlainTextEdit;
    edScript_->setObjectName("edScript");
    edScript_->setFont(QFont(QStringLiteral("Monospace")));
    ls->addWidget(edScript_, 1);
    lblErrorScript_ = new QLabel;
    lblErrorScript_->setObjectName("lblErrorScript");
    lblErrorScript_->setWordWrap(true);
    lblErrorScript_->setStyleSheet(QStringLiteral("color: darkred"));
    ls->addWidget(lblErrorScript_);
    pestanas_->addTab(script, QStringLiteral("Script"));
    // Handled like the SQL editor: ignored while mostrando_ is set, with keystrokes merged through
    // Fusion::Script.
    connect(edScript_, &QPlainTextEdit::textChanged, this, [this] {
        if (mostrando_)
            return;
        const QString s = edScript_->toPlainText();
        modelo_->cambiarGenerales([s](Generales& g) { g.script = s; }, QStringLiteral("Script"),
                                  ModeloDisenador::Fusion::Script);
    });

    // Preview through the data view's own query, for one of the rows handed in or the values
    // typed for the parameters.
    auto* vista = new QWidget;
    auto* lv = new QVBoxLayout(vista);
    auto* pFila = new QWidget;
    auto* lf = new QFormLayout(pFila);
    lf->setContentsMargins({});
    cboFila_ = new QComboBox;
    cboFila_->setObjectName("cboFila");
    cboFila_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    lf->addRow(fuenteFilas_.rotulo, cboFila_);
    // The row picker appears only when the row source has a reader. Its label comes from the row
    // source as well.
    pFila->setVisible(bool(fuenteFilas_.leer));
    lv->addWidget(pFila);
    // activated fires only on a user's choice, so the setCurrentIndex in leerFilas does not call
    // elegirFila again.
    connect(cboFila_, &QComboBox::activated, this, &VentanaDisenador::elegirFila);
    pValores_ = new QWidget;
    pValores_->setObjectName("pValores");
    valoresVista_ = new QFormLayout(pValores_);
    lv->addWidget(pValores_);
    auto* btnVista = new QPushButton(QStringLiteral("Actualizar vista previa"));
    btnVista->setObjectName("btnActualizarVista");
    connect(btnVista, &QPushButton::clicked, this, &VentanaDisenador::actualizarVistaPrevia);
    auto* btnVerificar = new QPushButton(QStringLiteral("Verificar códigos"));
    btnVerificar->setObjectName("btnVerificarCodigos");
    // Refreshes the preview first and stops if that fails. It then checks the codes at the
    // printer's resolution capped at 600 dpi, so a 1200 dpi printer is checked at 600.
    connect(btnVerificar, &QPushButton::clicked, this, [this] {
        if (!actualizarVistaPrevia())
            return;
        lblErrorVista_->setText(resumenVerificacion(
            vista_->verificarCodigos(std::min(resolucionImpresora(impresora_), 600.0))));
    });
    auto* botonesVista = new QHBoxLayout;
    botonesVista->addWidget(btnVista);
    botonesVista->addWidget(btnVerificar);
    botonesVista->addStretch();
    lv->addLayout(botonesVista);
    lblErrorVista_ = new QLabel;
    lblErrorVista_->setObjectName("lblErrorVista");
    lblErrorVista_->setWordWrap(true);
    lblErrorVista_->setStyleSheet(QStringLiteral("color: darkred"));
    lv->addWidget(lblErrorVista_);
    vista_ = new VistaPrevia;
    vista_->setObjectName("vistaPrevia");
    lv->addWidget(vista_, 1);
    pestanas_->addTab(vista, QStringLiteral("Vista previa"));
    // Each switch to the preview tab re-reads rows and prepares the document again.
    connect(pestanas_, &QTabWidget::currentChanged, this, [this, vista](int) {
        if (pestanas_->currentWidget() == vista)
            actualizarVistaPrevia();
    });
}

void VentanaDisenador::crearAcciones() {
    auto accion = [this](QToolBar* barra, const char* nombre, const QString& texto,
                         QKeySequence atajo = {}) {
        auto* a = new QAction(texto, this);
        a->setObjectName(nombre);
        a->setShortcut(atajo);
        barra->addAction(a);
        return a;
    };
    auto* archivo = addToolBar(QStringLiteral("Archivo"));
    archivo->setObjectName("barraArchivo");
    connect(accion(archivo, "actNueva", QStringLiteral("Nueva"), QKeySequence::New),
            &QAction::triggered, this, &VentanaDisenador::nueva);
    connect(accion(archivo, "actNuevaReferencia", QStringLiteral("Nueva desde la referencia")),
            &QAction::triggered, this, &VentanaDisenador::nuevaDesdeReferencia);
    connect(accion(archivo, "actGuardar", QStringLiteral("Guardar"), QKeySequence::Save),
            &QAction::triggered, this, &VentanaDisenador::guardar);
    connect(
        accion(archivo, "actGuardarComo", QStringLiteral("Guardar como..."), QKeySequence::SaveAs),
        &QAction::triggered, this, &VentanaDisenador::guardarComo);
    connect(accion(archivo, "actPagina", QStringLiteral("Página...")), &QAction::triggered, this,
            &VentanaDisenador::configurarPagina);
    connect(accion(archivo, "actImprimirPrueba", QStringLiteral("Imprimir prueba")),
            &QAction::triggered, this, &VentanaDisenador::imprimirPrueba);

    auto* edicion = addToolBar(QStringLiteral("Edición"));
    edicion->setObjectName("barraEdicion");
    // QUndoStack keeps these actions' text and enabled state in step with the history.
    QAction* deshacer = modelo_->pila()->createUndoAction(this, QStringLiteral("Deshacer"));
    deshacer->setObjectName("actDeshacer");
    deshacer->setShortcut(QKeySequence::Undo);
    QAction* rehacer = modelo_->pila()->createRedoAction(this, QStringLiteral("Rehacer"));
    rehacer->setObjectName("actRehacer");
    rehacer->setShortcut(QKeySequence::Redo);
    edicion->addAction(deshacer);
    edicion->addAction(rehacer);
    // Removes the whole current selection as one undo step; an empty selection pushes nothing.
    connect(accion(edicion, "actQuitar", QStringLiteral("Quitar")), &QAction::triggered, this,
            [this] { modelo_->quitarObjetos(modelo_->seleccion()); });
    auto* alineado = addToolBar(QStringLiteral("Alinear"));
    alineado->setObjectName("barraAlinear");
    const QList<QPair<Alineacion, QString>> alineaciones = {
        {Alineacion::Izquierda, QStringLiteral("Alinear a la izquierda")},
        {Alineacion::Derecha, QStringLiteral("Alinear a la derecha")},
        {Alineacion::Arriba, QStringLiteral("Alinear arriba")},
        {Alineacion::Abajo, QStringLiteral("Alinear abajo")},
        {Alineacion::CentroH, QStringLiteral("Centrar horizontalmente")},
        {Alineacion::CentroV, QStringLiteral("Centrar verticalmente")},
    };
    for (const auto& [como, texto] : alineaciones) {
        auto* a = accion(alineado, "", texto);
        // Object names are built from the enum value, as in actAlinear0 for the first alignment.
        a->setObjectName(QStringLiteral("actAlinear%1").arg(int(como)));
        connect(a, &QAction::triggered, this, [this, c = como] { alinear(c); });
    }
    connect(accion(alineado, "actDistribuirH", QStringLiteral("Distribuir horizontalmente")),
            &QAction::triggered, this, [this] { distribuir(true); });
    connect(accion(alineado, "actDistribuirV", QStringLiteral("Distribuir verticalmente")),
            &QAction::triggered, this, [this] { distribuir(false); });
    auto* vista = addToolBar(QStringLiteral("Vista"));
    vista->setObjectName("barraVista");
    vista->addWidget(new QLabel(QStringLiteral(" Zoom: ")));
    cboZoom_ = new QComboBox;
    cboZoom_->setObjectName("cboZoom");
    // Items after the first carry their percentage as data.
    cboZoom_->addItem(kZoomPagina, 0);
    for (int z : {50, 100, 150, 200, 300, 400, 600})
        cboZoom_->addItem(QStringLiteral("%1 %").arg(z), z);
    // Index 2 is "100 %": index 0 is the fit entry and index 1 is 50.
    cboZoom_->setCurrentIndex(2);
    // The style sheet's frame is not in the width Qt measures for the items: ask for the room.
    cboZoom_->setMinimumContentsLength(kZoomPagina.size() + 1);
    vista->addWidget(cboZoom_);
    // A positive value is a zoom set by hand, and setZoom ends fitting. The fit entry (data 0)
    // turns fitting on and fits at once.
    connect(cboZoom_, &QComboBox::activated, this, [this](int i) {
        if (const int z = cboZoom_->itemData(i).toInt(); z > 0) {
            lienzo_->setZoom(z);
        } else {
            lienzo_->setEncajando(true);
            encajarPagina();
        }
    });
    connect(lienzo_, &Lienzo::zoomCambiado, this, &VentanaDisenador::mostrarZoom);
    auto* rejilla = new QDoubleSpinBox;
    rejilla->setObjectName("edRejilla");
    rejilla->setRange(0.1, 20);
    rejilla->setDecimals(2);
    rejilla->setSuffix(QStringLiteral(" mm"));
    rejilla->setValue(lienzo_->rejilla());
    rejilla->setToolTip(QStringLiteral("Rejilla"));
    vista->addWidget(new QLabel(QStringLiteral(" Rejilla: ")));
    vista->addWidget(rejilla);
    connect(rejilla, &QDoubleSpinBox::valueChanged, lienzo_, &Lienzo::setRejilla);
    auto* ajustar = accion(vista, "actAjustarRejilla", QStringLiteral("Ajustar a la rejilla"));
    ajustar->setCheckable(true);
    ajustar->setChecked(lienzo_->ajustarARejilla());
    connect(ajustar, &QAction::toggled, lienzo_, &Lienzo::setAjustarARejilla);
    // Puts the view toolbar before the alignment toolbar and starts a new row at the alignment
    // toolbar. The first row then holds file, edit and view, and the second row holds alignment.
    insertToolBar(alineado, vista);
    insertToolBarBreak(alineado);

    // Every kind of object the engine draws.
    auto* barraPaleta = new QToolBar(QStringLiteral("Objetos"), this);
    addToolBar(Qt::LeftToolBarArea, barraPaleta);
    barraPaleta->setObjectName("barraObjetos");
    paleta_ = new QActionGroup(this);
    // ExclusiveOptional allows at most one kind checked at a time and also allows none, which
    // means selecting.
    paleta_->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // Covers every value from Texto through Variable, so the object kinds must stay contiguous in
    // that range to all appear here.
    for (int t = int(TipoObjeto::Texto); t <= int(TipoObjeto::Variable); ++t) {
        const auto tipo = static_cast<TipoObjeto>(t);
        auto* a = accion(barraPaleta, "", nombreTipo(tipo));
        // The model has no objects yet at this point, so nombreLibre gives the prefix followed by
        // 1. Dropping the last character leaves the bare prefix, as in actColocarTexto.
        a->setObjectName(QStringLiteral("actColocar") + modelo_->nombreLibre(tipo).chopped(1));
        a->setCheckable(true);
        paleta_->addAction(a);
        // Checking another kind unchecks this one. Disarming only while the canvas is still armed
        // with this kind keeps the other action's arming intact, whichever toggle signal comes
        // first.
        connect(a, &QAction::toggled, this, [this, tipo](bool si) {
            if (si)
                lienzo_->armar(tipo);
            else if (lienzo_->armado() == tipo)
                lienzo_->armar(std::nullopt);
        });
    }
    // Unchecking the palette action runs its toggle handler, which disarms the canvas after each
    // placement.
    connect(lienzo_, &Lienzo::objetoColocado, this, [this] {
        if (QAction* a = paleta_->checkedAction())
            a->setChecked(false);
    });
}

void VentanaDisenador::mostrarGenerales() {
    // Each editor is set only when it differs from the model. While the user types, model and
    // editor match, so the cursor is not reset and no extra change signal is emitted.
    mostrando_ = true;
    const Plantilla& p = modelo_->plantilla();
    if (edSql_->toPlainText() != p.datos.sql)
        edSql_->setPlainText(p.datos.sql);
    if (edTuberia_->text() != p.datos.tuberia)
        edTuberia_->setText(p.datos.tuberia);
    if (edScript_->toPlainText() != p.script)
        edScript_->setPlainText(p.script);

    // Rebuilt only when the model differs from what the table shows: an edit of the table
    // reaches here from the signal of the very cell it would otherwise delete.
    if (parametrosDeTabla() != p.parametros) {
        // Blocking signals keeps setItem from firing itemChanged mid-rebuild. Each combo's index
        // is set before its connection, so building the row stores nothing.
        tblParametros_->blockSignals(true);
        tblParametros_->setRowCount(int(p.parametros.size()));
        for (int i = 0; i < p.parametros.size(); ++i) {
            const Parametro& par = p.parametros[i];
            tblParametros_->setItem(i, 0, new QTableWidgetItem(par.nombre));
            auto* tipo = new QComboBox;
            for (const auto& [t, nombre] : tiposParametro()) tipo->addItem(nombre, int(t));
            tipo->setCurrentIndex(tipo->findData(int(par.tipo)));
            connect(tipo, &QComboBox::currentIndexChanged, this,
                    &VentanaDisenador::guardarParametrosDeTabla);
            tblParametros_->setCellWidget(i, 1, tipo);
            tblParametros_->setItem(i, 2, new QTableWidgetItem(textoValor(par.predeterminado)));
        }
        tblParametros_->blockSignals(false);
    }

    // The preview's parameter values, kept as typed while the parameters stay the same.
    QStringList nombres;
    for (const Parametro& par : p.parametros) nombres.append(par.nombre.toUpper());
    if (nombres != nombresValores_) {
        // Values are keyed by the upper-case name. A field's text comes first from what was typed
        // before the rebuild, then from a sample value given by setValorMuestra, then from the
        // parameter's default.
        QHash<QString, QString> anteriores;
        for (auto it = editoresValor_.begin(); it != editoresValor_.end(); ++it)
            anteriores.insert(it.key(), it.value()->text());
        while (valoresVista_->rowCount() > 0) valoresVista_->removeRow(0);
        editoresValor_.clear();
        for (const Parametro& par : p.parametros) {
            auto* ed = new QLineEdit;
            const QString clave = par.nombre.toUpper();
            ed->setObjectName(QStringLiteral("edValor_") + par.nombre);
            ed->setText(anteriores.contains(clave)  ? anteriores.value(clave)
                        : muestras_.contains(clave) ? textoValor(muestras_.value(clave))
                                                    : textoValor(par.predeterminado));
            valoresVista_->addRow(par.nombre + QLatin1Char(':'), ed);
            editoresValor_.insert(clave, ed);
        }
        nombresValores_ = nombres;
    }
    mostrando_ = false;
    revisarScript();
    // Shows the path, or "(sin archivo)" for a template never saved, with " *" while there are
    // unsaved changes.
    lblArchivo_->setText((ruta_.isEmpty() ? QStringLiteral("(sin archivo)") : ruta_) +
                         (modelo_->modificado() ? QStringLiteral(" *") : QString()));
}

// Reads the table back into parameters. A missing name item gives an empty name, a missing combo
// gives Texto, and each default is parsed by its row's type through convertir.
QVector<Parametro> VentanaDisenador::parametrosDeTabla() const {
    QVector<Parametro> lista;
    for (int i = 0; i < tblParametros_->rowCount(); ++i) {
        Parametro par;
        par.nombre =
            tblParametros_->item(i, 0) ? tblParametros_->item(i, 0)->text().trimmed() : QString();
        auto* tipo = qobject_cast<QComboBox*>(tblParametros_->cellWidget(i, 1));
        par.tipo =
            tipo ? static_cast<TipoParametro>(tipo->currentData().toInt()) : TipoParametro::Texto;
        par.predeterminado = convertir(
            par.tipo, tblParametros_->item(i, 2) ? tblParametros_->item(i, 2)->text() : QString());
        lista.append(par);
    }
    return lista;
}

void VentanaDisenador::guardarParametrosDeTabla() {
    if (mostrando_)
        return;
    // The whole list replaces the model's list as one undo step with no merging. If nothing
    // differs, cambiarGenerales pushes nothing.
    const QVector<Parametro> lista = parametrosDeTabla();
    modelo_->cambiarGenerales([&lista](Generales& g) { g.parametros = lista; },
                              QStringLiteral("Parámetros"));
}

void VentanaDisenador::tomarParametrosDelSql() {
    // Matches :NAME placeholders, where a name starts with a letter or underscore and may go on
    // with letters, digits, _ or $.
    static const QRegularExpression nombre(QStringLiteral(":([A-Za-z_][A-Za-z0-9_$]*)"));
    QStringList faltan;
    auto it = nombre.globalMatch(modelo_->plantilla().datos.sql);
    while (it.hasNext()) {
        const QString n = it.next().captured(1);
        // A name is added only if the template has no such parameter and it was not already
        // collected in another case. In "... :ID ... :id", only ID is added.
        if (!modelo_->plantilla().parametro(n) && !faltan.contains(n, Qt::CaseInsensitive))
            faltan.append(n);
    }
    if (faltan.isEmpty())
        return;
    // The prefix tells the type, as statement parameters are named.
    modelo_->cambiarGenerales(
        [&faltan](Generales& g) {
            for (const QString& n : faltan) {
                const QString u = n.toUpper();
                // For example, :N_LOTE becomes an Entero with default 0, :F_DESDE becomes a Fecha
                // with today's date, and anything else becomes Texto with an empty default.
                if (u.startsWith("N_"))
                    g.parametros.append({n, TipoParametro::Entero, 0});
                else if (u.startsWith("F_"))
                    g.parametros.append({n, TipoParametro::Fecha, QDate::currentDate()});
                else
                    g.parametros.append({n, TipoParametro::Texto, QString()});
            }
        },
        QStringLiteral("Parámetros del SQL"));
}

void VentanaDisenador::revisarScript() {
    const QString s = modelo_->plantilla().script;
    QString error;
    // A script that is empty or only whitespace is not compiled, and the label is cleared.
    // Otherwise a fresh MotorScript compiles it with the file name, and the error text goes to the
    // label.
    if (!s.trimmed().isEmpty()) {
        try {
            MotorScript motor;
            motor.compilar(s, QFileInfo(ruta_).fileName());
        } catch (const ErrorReporte& e) {
            error = e.texto();
        }
    }
    lblErrorScript_->setText(error);
}

QString VentanaDisenador::errorScript() const {
    // Empty whenever the last check found no error.
    return lblErrorScript_->text();
}

void VentanaDisenador::setConexion(fb::Conexion* conexion, fb::Transaccion* transaccion) {
    // Stored as given and not deleted here. Both must be set for leerCampos and the preview to run
    // the query against the database.
    conexion_ = conexion;
    transaccion_ = transaccion;
}

void VentanaDisenador::setValorMuestra(const QString& parametro, const QVariant& valor) {
    // Stored under the upper-case name so it can prefill the editor when the parameter fields are
    // rebuilt. If an editor already exists, it is updated at once.
    muestras_.insert(parametro.toUpper(), valor);
    if (QLineEdit* ed = editoresValor_.value(parametro.toUpper()))
        ed->setText(textoValor(valor));
}

void VentanaDisenador::avisar(const QString& texto) {
    ui_.mensaje(plataforma::Icono::Error, kTitulo, texto, plataforma::Boton::Ok, this);
}

bool VentanaDisenador::abrir(const QString& ruta) {
    // If reading fails, the message is shown, false is returned and the current template stays
    // open.
    try {
        Plantilla p = leerPlantilla(ruta);
        editar(std::move(p), ruta);
        return true;
    } catch (const ErrorReporte& e) {
        avisar(e.texto());
        return false;
    }
}

void VentanaDisenador::editar(Plantilla p, const QString& ruta) {
    // The template's name becomes the file's name, which is empty for a template without a file.
    // Fitting is turned on before the model changes, so the cambiado signal already fits the new
    // page.
    ruta_ = ruta;
    p.nombre = QFileInfo(ruta).fileName();
    lienzo_->setEncajando(true);
    modelo_->setPlantilla(std::move(p));
    // The fields are read after the model holds the new SQL, so the properties editor offers the
    // new query's columns.
    leerCampos();
    mostrarGenerales();
}

bool VentanaDisenador::escribir(const QString& ruta) {
    try {
        // On failure the path and the modified state stay as they were. On success the new path is
        // adopted and the stack is marked clean.
        escribirPlantilla(modelo_->plantilla(), ruta);
    } catch (const ErrorReporte& e) {
        avisar(e.texto());
        return false;
    }
    ruta_ = ruta;
    modelo_->marcarGuardado();
    mostrarGenerales();
    return true;
}

bool VentanaDisenador::guardar() {
    if (ruta_.isEmpty())
        return guardarComo();
    return escribir(ruta_);
}

bool VentanaDisenador::guardarComo() {
    // The dialog starts at the current file, or at the reference template if the current one has
    // no file. ".rtm" is appended if missing: "etiqueta" becomes "etiqueta.rtm", while "A.RTM" is
    // kept as is.
    QString ruta = ui_.guardarArchivo(QStringLiteral("Guardar plantilla"),
                                      ruta_.isEmpty() ? referencia_ : ruta_, kFiltro, this);
    if (ruta.isEmpty())
        return false;
    if (!ruta.endsWith(QStringLiteral(".rtm"), Qt::CaseInsensitive))
        ruta += QStringLiteral(".rtm");
    return escribir(ruta);
}

bool VentanaDisenador::confirmarDescarte() {
    if (!modelo_->modificado())
        return true;
    const QString nombre = ruta_.isEmpty() ? QStringLiteral("nueva") : QFileInfo(ruta_).fileName();
    // Yes saves and proceeds only if that save succeeds, so cancelling the save dialog also
    // cancels. No discards the changes. Any other answer cancels.
    switch (ui_.mensaje(
        plataforma::Icono::Pregunta, kTitulo,
        QStringLiteral("La plantilla \"%1\" tiene cambios sin guardar. ¿Desea guardarlos?")
            .arg(nombre),
        plataforma::Boton::Si | plataforma::Boton::No | plataforma::Boton::Cancelar, this)) {
        case plataforma::Boton::Si:
            return guardar();
        case plataforma::Boton::No:
            return true;
        default:
            return false;
    }
}

void VentanaDisenador::nueva() {
    if (!confirmarDescarte())
        return;
    // The new template keeps the page, job name, PDF title, parameters and data view, with no
    // objects or script. The detail height is kept if it is positive; otherwise it fills the page
    // between the margins, as in 100 - 5 - 5 = 90 mm.
    Plantilla p;
    const Plantilla& actual = modelo_->plantilla();
    p.nombreTrabajo = actual.nombreTrabajo;
    p.tituloPdf = actual.tituloPdf;
    p.pagina = actual.pagina;
    p.detalle.alto = actual.detalle.alto > 0
                         ? actual.detalle.alto
                         : p.pagina.alto - p.pagina.margenSuperior - p.pagina.margenInferior;
    p.parametros = actual.parametros;
    p.datos = actual.datos;
    editar(std::move(p));
}

void VentanaDisenador::nuevaDesdeReferencia() {
    // Does nothing when no reference template is set.
    if (referencia_.isEmpty() || !confirmarDescarte())
        return;
    try {
        editar(leerPlantilla(referencia_));
    } catch (const ErrorReporte& e) {
        avisar(e.texto());
    }
}

bool VentanaDisenador::eventFilter(QObject* objeto, QEvent* e) {
    // Refits on every resize of the canvas viewport. The event still goes on to the base class.
    if (objeto == areaLienzo_->viewport() && e->type() == QEvent::Resize)
        encajarPagina();
    return QMainWindow::eventFilter(objeto, e);
}

// Only once the canvas is shown: before that its space has no real size yet.
void VentanaDisenador::encajarPagina() {
    QWidget* area = areaLienzo_->viewport();
    if (area->isVisible())
        lienzo_->encajar(area->size());
    mostrarZoom();
}

// A zoom off the list shows as the list's blank, which names it.
void VentanaDisenador::mostrarZoom() {
    const QString porcentaje = QStringLiteral("%1 %").arg(lienzo_->zoom());
    // A zoom not in the list makes findData return -1, which leaves the combo blank and showing
    // this placeholder, such as "175 %". While fitting, the fit entry is shown instead.
    cboZoom_->setPlaceholderText(porcentaje);
    cboZoom_->setToolTip(porcentaje);
    cboZoom_->setCurrentIndex(lienzo_->encajando() ? 0 : cboZoom_->findData(lienzo_->zoom()));
}

void VentanaDisenador::closeEvent(QCloseEvent* e) {
    if (!confirmarDescarte()) {
        e->ignore();
        return;
    }
    // Preferences are saved only when closing actually goes ahead.
    guardarPreferencias();
    e->accept();
}

void VentanaDisenador::leerPreferencias() {
    QSettings s(archivoPreferencias(), QSettings::IniFormat);
    restoreGeometry(s.value(QStringLiteral("Disenador/geometria")).toByteArray());
    restoreState(s.value(QStringLiteral("Disenador/estado")).toByteArray());
    // Defaults to a 1 mm grid with snapping on. The toolbar widgets are then set to match, since
    // they were built before these values were read.
    lienzo_->setRejilla(s.value(QStringLiteral("Disenador/rejilla"), 1.0).toDouble());
    lienzo_->setAjustarARejilla(s.value(QStringLiteral("Disenador/ajustar"), true).toBool());
    if (auto* r = findChild<QDoubleSpinBox*>("edRejilla"))
        r->setValue(lienzo_->rejilla());
    if (auto* a = findChild<QAction*>("actAjustarRejilla"))
        a->setChecked(lienzo_->ajustarARejilla());
}

void VentanaDisenador::guardarPreferencias() {
    QSettings s(archivoPreferencias(), QSettings::IniFormat);
    s.setValue(QStringLiteral("Disenador/geometria"), saveGeometry());
    s.setValue(QStringLiteral("Disenador/estado"), saveState());
    s.setValue(QStringLiteral("Disenador/rejilla"), lienzo_->rejilla());
    s.setValue(QStringLiteral("Disenador/ajustar"), lienzo_->ajustarARejilla());
}

void VentanaDisenador::alinear(Alineacion como) {
    const QList<int> sel = modelo_->seleccion();
    if (sel.size() < 2)
        return;
    // To the selected object that comes first in the band.
    const QRectF ref = modelo_->objetos()[sel.first()].caja;
    modelo_->cambiarObjetos(
        sel,
        [como, ref](Objeto& o) {
            switch (como) {
                case Alineacion::Izquierda:
                    o.caja.moveLeft(ref.left());
                    break;
                case Alineacion::Derecha:
                    o.caja.moveRight(ref.right());
                    break;
                case Alineacion::Arriba:
                    o.caja.moveTop(ref.top());
                    break;
                case Alineacion::Abajo:
                    o.caja.moveBottom(ref.bottom());
                    break;
                case Alineacion::CentroH:
                    // Centres on the reference's centre. With a reference at left 10 and width 40,
                    // the centre is 30, so an object 20 wide moves to left 20.
                    o.caja.moveLeft(ref.center().x() - o.caja.width() / 2);
                    break;
                case Alineacion::CentroV:
                    o.caja.moveTop(ref.center().y() - o.caja.height() / 2);
                    break;
            }
        },
        QStringLiteral("Alinear"));
}

void VentanaDisenador::distribuir(bool horizontal) {
    QList<int> sel = modelo_->seleccion();
    // Needs at least three objects. With two, both are the outermost ones and nothing would move.
    if (sel.size() < 3)
        return;
    const auto& objs = modelo_->objetos();
    auto inicio = [&](int i) { return horizontal ? objs[i].caja.left() : objs[i].caja.top(); };
    auto largo = [&](int i) { return horizontal ? objs[i].caja.width() : objs[i].caja.height(); };
    std::sort(sel.begin(), sel.end(), [&](int a, int b) { return inicio(a) < inicio(b); });
    // Equal gaps between the outermost two, which stay where they are.
    double ocupado = 0;
    for (int i : sel) ocupado += largo(i);
    const double total = inicio(sel.last()) + largo(sel.last()) - inicio(sel.first());
    // For boxes at x 0, 15 and 50, each 10 wide, the occupied length is 30 and the span is 60. The
    // gap is (60 - 30) / 2 = 15, giving left edges at 0, 25 and 50.
    const double hueco = (total - ocupado) / (sel.size() - 1);
    QHash<int, double> destino;
    double pos = inicio(sel.first());
    for (int i : sel) {
        destino.insert(i, pos);
        pos += largo(i) + hueco;
    }
    QList<int> orden = sel;
    std::sort(orden.begin(), orden.end());
    modelo_->cambiarObjetos(
        orden,
        [&destino, &objs, horizontal](Objeto& o) {
            // The callback receives only the object, so it finds the object's target by matching
            // its name against the objects at the destination indices.
            for (auto it = destino.begin(); it != destino.end(); ++it)
                if (objs[it.key()].nombre == o.nombre) {
                    horizontal ? o.caja.moveLeft(it.value()) : o.caja.moveTop(it.value());
                    return;
                }
        },
        QStringLiteral("Distribuir"));
}

void VentanaDisenador::configurarPagina() {
    QDialog d(this);
    d.setObjectName("dlgPagina");
    d.setWindowTitle(QStringLiteral("Página"));
    auto* f = new QFormLayout(&d);
    Generales g = modelo_->generales();
    // Each length field takes 0 to 2000 mm with three decimals.
    auto numero = [&](const char* nombre, const QString& rotulo, double valor) {
        auto* s = new QDoubleSpinBox;
        s->setObjectName(nombre);
        s->setRange(0, 2000);
        s->setDecimals(3);
        s->setSuffix(QStringLiteral(" mm"));
        s->setValue(valor);
        f->addRow(rotulo, s);
        return s;
    };
    auto* ancho = numero("edAnchoPagina", QStringLiteral("&Ancho:"), g.pagina.ancho);
    auto* alto = numero("edAltoPagina", QStringLiteral("A&lto:"), g.pagina.alto);
    auto* arriba =
        numero("edMargenSuperior", QStringLiteral("Margen &superior:"), g.pagina.margenSuperior);
    auto* abajo =
        numero("edMargenInferior", QStringLiteral("Margen &inferior:"), g.pagina.margenInferior);
    auto* izq =
        numero("edMargenIzquierdo", QStringLiteral("Margen i&zquierdo:"), g.pagina.margenIzquierdo);
    auto* der =
        numero("edMargenDerecho", QStringLiteral("Margen &derecho:"), g.pagina.margenDerecho);
    auto* columnas = new QSpinBox;
    columnas->setObjectName("edColumnas");
    columnas->setRange(1, 50);
    columnas->setValue(g.pagina.columnas);
    f->addRow(QStringLiteral("&Columnas:"), columnas);
    auto* espacio = numero("edEspacioColumnas", QStringLiteral("&Espacio entre columnas:"),
                           g.pagina.espacioColumnas);
    auto* altoDetalle =
        numero("edAltoDetalle", QStringLiteral("Alto del &detalle:"), g.altoDetalle);
    auto* trabajo = new QLineEdit(g.nombreTrabajo);
    trabajo->setObjectName("edNombreTrabajo");
    f->addRow(QStringLiteral("&Nombre del trabajo:"), trabajo);
    auto* titulo = new QLineEdit(g.tituloPdf);
    titulo->setObjectName("edTituloPdf");
    f->addRow(QStringLiteral("&Título del PDF:"), titulo);
    // The page above is one label of the sheet.
    auto* hoja = new EditorHoja(g.pagina.hoja, QSizeF(g.pagina.ancho, g.pagina.alto));
    f->addRow(hoja);
    // The sheet editor is told the label size as width and height change. Its validity signal
    // enables or disables OK.
    auto etiqueta = [=] { hoja->setEtiqueta(QSizeF(ancho->value(), alto->value())); };
    connect(ancho, &QDoubleSpinBox::valueChanged, hoja, etiqueta);
    connect(alto, &QDoubleSpinBox::valueChanged, hoja, etiqueta);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    f->addRow(botones);
    connect(hoja, &EditorHoja::validezCambiada, botones->button(QDialogButtonBox::Ok),
            &QPushButton::setEnabled);
    connect(botones, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    connect(botones, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    if (d.exec() != QDialog::Accepted)
        return;
    // All fields are applied as one undo step named "Página". If nothing was changed, no step is
    // pushed.
    modelo_->cambiarGenerales(
        [&](Generales& n) {
            n.pagina.hoja = hoja->hoja();
            n.pagina.ancho = ancho->value();
            n.pagina.alto = alto->value();
            n.pagina.margenSuperior = arriba->value();
            n.pagina.margenInferior = abajo->value();
            n.pagina.margenIzquierdo = izq->value();
            n.pagina.margenDerecho = der->value();
            n.pagina.columnas = columnas->value();
            n.pagina.espacioColumnas = espacio->value();
            n.altoDetalle = altoDetalle->value();
            n.nombreTrabajo = trabajo->text();
            n.tituloPdf = titulo->text();
        },
        QStringLiteral("Página"));
}

void VentanaDisenador::leerCampos() {
    QStringList campos;
    const Plantilla& p = modelo_->plantilla();
    // Opens the query with each placeholder set to the default of the parameter of the same name,
    // or to a null value if there is none, to learn the column names.
    if (conexion_ && transaccion_ && !p.datos.sql.trimmed().isEmpty()) {
        try {
            fb::Consulta q(*conexion_, *transaccion_);
            q.setSql(p.datos.sql);
            for (const QString& n : q.nombresParametros()) {
                const Parametro* par = p.parametro(n);
                q.setParam(n, par ? par->predeterminado : QVariant());
            }
            q.open();
            for (const fb::Columna& c : q.filas().columnas()) campos.append(c.nombre);
        } catch (const std::exception&) {
            campos.clear();  // the fields the template already uses still help
        }
    }
    // Without a connection, or when the query failed, the fields already used by data objects are
    // offered instead, each only once.
    if (campos.isEmpty())
        for (const Objeto& o : p.detalle.objetos)
            if (esDatos(o.tipo) && !o.campo.isEmpty() && !campos.contains(o.campo))
                campos.append(o.campo);
    propiedades_->setCampos(campos);
}

void VentanaDisenador::imprimirPrueba() {
    // Prints one copy of the document the preview just prepared, to the printer held in
    // impresora_.
    if (!actualizarVistaPrevia() || !vista_->documento())
        return;
    try {
        imprimir(*vista_->documento(), impresora_, 1);
    } catch (const ErrorReporte& e) {
        avisar(e.texto());
    }
}

// The row shown stays chosen while the rows read again still hold it; otherwise the first is
// shown, and with no rows the sample values and defaults come back.
void VentanaDisenador::leerFilas() {
    if (!fuenteFilas_.leer)
        return;
    // A read failure clears the rows, and its message replaces the usual "no rows" notice.
    QString aviso = fuenteFilas_.sinFilas;
    try {
        filas_ = fuenteFilas_.leer();
    } catch (const std::exception& e) {
        filas_.clear();
        aviso = plataforma::textoError(e);
    }
    cboFila_->clear();
    int elegida = -1;
    for (int i = 0; i < filas_.size(); ++i) {
        cboFila_->addItem(filas_[i].texto);
        // A row counts as the same one when its values, keyed by upper-case parameter name, equal
        // the chosen ones.
        if (elegida < 0 && !filaElegida_.isEmpty() &&
            porNombre(filas_[i].parametros) == filaElegida_)
            elegida = i;
    }
    cboFila_->setEnabled(!filas_.isEmpty());
    cboFila_->setPlaceholderText(filas_.isEmpty() ? aviso : QString());
    if (filas_.isEmpty()) {
        lblErrorVista_->setText(aviso);
        // ponerValores with no values clears the chosen row, so the fields go back to sample
        // values and defaults.
        if (!filaElegida_.isEmpty())
            ponerValores({});
        return;
    }
    if (elegida < 0) {
        elegida = 0;
        ponerValores(filas_[0].parametros);
    }
    // setCurrentIndex does not fire activated, so choosing a row here does not start another
    // preview.
    cboFila_->setCurrentIndex(elegida);
}

void VentanaDisenador::ponerValores(const QHash<QString, QVariant>& fila) {
    // Each field takes the row's value first, then a sample value, then the parameter's default.
    // Parameters without a field are skipped.
    filaElegida_ = porNombre(fila);
    for (const Parametro& par : modelo_->plantilla().parametros) {
        const QString clave = par.nombre.toUpper();
        if (QLineEdit* ed = editoresValor_.value(clave))
            ed->setText(textoValor(filaElegida_.contains(clave) ? filaElegida_.value(clave)
                                   : muestras_.contains(clave)  ? muestras_.value(clave)
                                                                : par.predeterminado));
    }
}

void VentanaDisenador::elegirFila(int indice) {
    if (indice < 0 || indice >= filas_.size())
        return;
    ponerValores(filas_[indice].parametros);
    actualizarVistaPrevia();
}

bool VentanaDisenador::actualizarVistaPrevia() {
    lblErrorVista_->clear();
    // Rows are read again before the editors are read, since that may change the values typed for
    // the parameters.
    leerFilas();
    try {
        Plantilla p = modelo_->plantilla();
        reporte_->setPlantilla(p);
        if (conexion_ && transaccion_)
            reporte_->setConexion(conexion_, transaccion_);
        // Each parameter that has a field gets its text parsed by its type.
        for (const Parametro& par : p.parametros)
            if (QLineEdit* ed = editoresValor_.value(par.nombre.toUpper()))
                reporte_->setParametro(par.nombre, convertir(par.tipo, ed->text()));
        Documento d = reporte_->preparar();
        if (const auto& hoja = p.pagina.hoja) {
            // The label as it fills its sheet.
            ArmadoHojas armado;
            // The prepared label document is repeated over the sheet's labels, and the result
            // replaces it.
            armado.agregar(d, hoja->etiquetas());
            d = armado.terminar();
        }
        vista_->setDocumento(std::make_shared<const Documento>(std::move(d)));
        if (vista_->paginas() == 0)
            lblErrorVista_->setText(QStringList{lblErrorVista_->text(),
                                                QStringLiteral("La consulta no devolvió filas.")}
                                        .join(QLatin1Char(' '))
                                        .trimmed());
        return true;
    } catch (const std::exception& e) {
        // Any failure clears the preview and returns false, so the verification and test-print
        // callers stop.
        vista_->limpiar();
        lblErrorVista_->setText(QString::fromStdString(e.what()));
        return false;
    }
}

}  // namespace reporte
