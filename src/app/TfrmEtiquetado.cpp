/*
 * Builds the main window: the status bar panels, the source and import tabs, the working list and
 * the command objects, most of which share one ContextoComandos, and it wires buttons and menu
 * actions to them. Source tab changes arrive through PuertaPestanas::mostrada at
 * paginaMostradaCambio, which runs the handlers listed in the pestanas_ table. The window is also
 * the list's and the output's view, holding the template list, the printer choice and the progress
 * footer. Errors from commands reach mostrarFalla through the application's failure handler. On
 * first show the start-up step is queued once; closing saves the printer and template positions
 * and then signals the end.
 */
#include "TfrmEtiquetado.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "PaginaAjustada.h"
#include "Pestana.h"
#include "PuertaPestanas.h"
#include "ReconexionServidor.h"
#include "SalidaAlLado.h"
#include "TfrmAyudaInfo.h"
#include "admin/TfrmCP.h"
#include "admin/TfrmConfigModulo.h"
#include "admin/TfrmReportes.h"
#include "fb/ErrorBD.h"
#include "historial/ConsultaHistorial.h"
#include "historial/EscritorHistorial.h"
#include "historial/TfrmHistorial.h"
#include "imports/AltaComandos.h"
#include "imports/PreciosComandos.h"
#include "imports/TabAlta.h"
#include "imports/TabCambioPrecios.h"
#include "labels/ContextoComandos.h"
#include "labels/GridEtiquetas.h"
#include "labels/ListaEtiquetas.h"
#include "labels/Ocupado.h"
#include "labels/SalidaComandos.h"
#include "labels/SalidaFunciones.h"
#include "platform/Aplicacion.h"
#include "platform/Sistema.h"
#include "platform/Ui.h"
#include "session/DM.h"
#include "session/MensajeError.h"
#include "session/Permisos.h"
#include "session/SalidaEtiquetas.h"
#include "session/Textos.h"
#include "session/TfrmEmpresa.h"
#include "session/TfrmLogear.h"
#include "session/ValoresSesion.h"
#include "sources/Cargas.h"
#include "sources/CodigoComandos.h"
#include "sources/ColectoraComandos.h"
#include "sources/Formulario.h"
#include "sources/PersonalizarComandos.h"
#include "sources/RutaComandos.h"
#include "sources/TabCodigo.h"
#include "sources/TabColectora.h"
#include "sources/TabListadoCodigo.h"
#include "sources/TabPersonalizar.h"
#include "sources/TabRuta.h"
#include "ui_TfrmEtiquetado.h"

TfrmEtiquetado::TfrmEtiquetado(sesion::TDM& dm, QWidget* parent)
    : QMainWindow(parent),
      dm_(dm),
      ui_(std::make_unique<Ui::TfrmEtiquetado>()),
      sAbrir_(dm.ui(), this) {
    ui_->setupUi(this);
    // The fourth panel tells why a command clicked while another runs did nothing.
    const int anchos[] = {451, 120, 151, 0};
    for (int i = 0; i < 4; ++i) {
        paneles_[i] = new QLabel(this);
        paneles_[i]->setObjectName(QStringLiteral("estBarraPanel%1").arg(i));
        paneles_[i]->setMinimumWidth(anchos[i]);
        paneles_[i]->setAlignment(i < 2 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
        ui_->estBarra->addWidget(paneles_[i], i >= 2 ? 1 : 0);
    }
    auto* tabListado = new fuentes::TabListadoCodigo(ui_->pCodigo);
    auto* tabCodigo = new fuentes::TabCodigo(ui_->CodigoFast);
    auto* tabPrecios = new importaciones::TabCambioPrecios(ui_->CambioPrecios);
    auto* tabRuta = new fuentes::TabRuta(ui_->Ruta);
    auto* tabPersonalizar = new fuentes::TabPersonalizar(ui_->tPersonalizar);
    auto* tabColectora = new fuentes::TabColectora(ui_->AppColectora);
    // The five source tabs were created with their page as parent, so parentWidget() is the page
    // they are placed in. The price and new-article tabs get a plain vertical layout instead.
    for (QWidget* tab : {static_cast<QWidget*>(tabListado), static_cast<QWidget*>(tabCodigo),
                         static_cast<QWidget*>(tabRuta), static_cast<QWidget*>(tabPersonalizar),
                         static_cast<QWidget*>(tabColectora)})
        fuentes::colocarEnPagina(tab->parentWidget(), tab);
    (new QVBoxLayout(ui_->CambioPrecios))->addWidget(tabPrecios);
    auto* tabAlta = new importaciones::TabAlta(ui_->tbAlta);
    (new QVBoxLayout(ui_->tbAlta))->addWidget(tabAlta);
    // The grid and its footer share layoutListado, the footer under the grid.
    wdgDatos_ = new etiquetas::GridEtiquetas(ui_->contenedorListado);
    ui_->layoutListado->addWidget(wdgDatos_);
    ui_->layoutListado->addWidget(wdgDatos_->pie());
    // The list must exist before the reconnection helper and the command context, which both refer
    // to it.
    lista_ = std::make_unique<etiquetas::ListaEtiquetas>(dm_.fdConexion, *this, dm_.ui(), ocupado_);
    reconexion_ = std::make_unique<ReconexionServidor>(dm_, *lista_);
    historial_ = std::make_unique<historial::EscritorHistorial>(dm_.fdConexion, dm_.sesion, *this,
                                                                plataforma::nombreEquipo());
    // What every command gets, instead of the whole data module.
    const etiquetas::ContextoComandos contexto{
        *lista_, *this, dm_.ui(), ocupado_, dm_.salida(), dm_.config(), sAbrir_, historial_.get()};
    cargas_ = std::make_unique<fuentes::Cargas>(
        contexto,
        fuentes::Cargas::Paginas{ui_->pLinGrp, ui_->pClasificado, ui_->Existencias,
                                 ui_->dInventario, ui_->Compras, ui_->Ventas, ui_->PuntoVenta});
    // The table comes before the gates, which are built from it. Its handlers dereference command
    // members only when they run, so those members must exist before any tab is shown.
    crearPestanas();
    crearPuertas();
    // One route for every source tab coming into view, with its grant checked.
    paginaAnterior_ = ui_->Paginas->currentWidget();
    // paginaAnterior_ starts at the page already showing, so the first change runs that page's
    // hide handler.
    connect(puertaPaginas_.get(), &PuertaPestanas::mostrada, this,
            &TfrmEtiquetado::paginaMostradaCambio);
    // Tabs whose content comes later show their caption meanwhile.
    for (QTabWidget* tabs : {ui_->Paginas, ui_->Principal})
        for (int i = 0; i < tabs->count(); ++i) {
            // Pages that already have a layout, such as the two given one above, are left as they
            // are.
            QWidget* pagina = tabs->widget(i);
            if (pagina->layout())
                continue;
            auto* caja = new QVBoxLayout(pagina);
            caja->addWidget(new QLabel(tabs->tabText(i), pagina), 0, Qt::AlignCenter);
        }
    lista_->setGrid(wdgDatos_);
    // The list takes the room the source tab showing and the output panel leave.
    ajustarAPaginaMostrada(*ui_->Paginas);
    // Parented to pTrabajo, so Qt deletes it with that widget; no member keeps it.
    new SalidaAlLado(*ui_->pTrabajo, *ui_->layoutTrabajo, *wdgDatos_, *ui_->pGeneracion);
    connect(ui_->btnEtiquetaTodos, &QPushButton::clicked, this,
            [this] { lista_->btnEtiquetaTodosClick(); });
    connect(ui_->btnObservacionTodos, &QPushButton::clicked, this,
            [this] { lista_->btnObservacionTodosClick(); });
    // Two callbacks that tell whether each code tab is the source tab showing at that moment.
    codigo_ = std::make_unique<fuentes::CodigoComandos>(
        contexto, localizado_, *tabListado, *tabCodigo,
        fuentes::CodigoComandos::Mostrados{[this] { return paginaMostrada(ui_->pCodigo); },
                                           [this] { return paginaMostrada(ui_->CodigoFast); }});
    ruta_ = std::make_unique<fuentes::RutaComandos>(*lista_, *this, dm_.ui(), ocupado_, *tabRuta);
    personalizar_ = std::make_unique<fuentes::PersonalizarComandos>(
        contexto, *tabPersonalizar, [tabAlta] { tabAlta->limpiarLog(); });
    // The new-article commands take their parts one by one rather than the shared context.
    alta_ = std::make_unique<importaciones::AltaComandos>(*tabAlta, *this, dm_.fdConexion, dm_.ui(),
                                                          ocupado_, sAbrir_,
                                                          plataforma::carpetaBitacoras());
    // Called with false to lock the template list and print panel, and with true to unlock them.
    colectora_ = std::make_unique<fuentes::ColectoraComandos>(
        contexto, *tabColectora, [this](bool habilitar) {
            ui_->fReportes->setEnabled(habilitar);
            ui_->pImpresion->setEnabled(habilitar);
        });
    salida_ = std::make_unique<etiquetas::SalidaComandos>(contexto);
    precios_ = std::make_unique<importaciones::PreciosComandos>(
        contexto, *tabPrecios, QLocale(), [] { return plataforma::carpetaBitacoras(); });
    // Windows opened by the label output are parented to this window.
    dm_.salida().setPadreVentanas(this);
    etiquetas::SalidaComandos* c = salida_.get();
    connect(ui_->btnCancelar, &QPushButton::clicked, c,
            &etiquetas::SalidaComandos::btnCancelarClick);
    connect(ui_->btnImprimirCod, &QPushButton::clicked, c,
            &etiquetas::SalidaComandos::btnImprimirClick);
    connect(ui_->btnVistaPre, &QPushButton::clicked, c,
            &etiquetas::SalidaComandos::btnVistaPreviaClick);
    connect(ui_->btnPDF, &QPushButton::clicked, c, &etiquetas::SalidaComandos::btnPDFClick);
    connect(ui_->btnMas, &QPushButton::clicked, c, &etiquetas::SalidaComandos::btnMasClick);
    connect(ui_->btnMenos, &QPushButton::clicked, c, &etiquetas::SalidaComandos::btnMenosClick);
    connect(ui_->fReportes, &QListWidget::itemClicked, c,
            &etiquetas::SalidaComandos::fReportesClick);
    // A choice in the printer list is its close-up.
    connect(ui_->cbImpresora, &QComboBox::activated, c,
            &etiquetas::SalidaComandos::cbImpresoraCloseUp);
    // A click on either label reaches eventFilter.
    for (QLabel* l : {ui_->lblFormato, ui_->lblPreliminar}) {
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    // Paired with quitarFuncionesZelvan in the destructor.
    etiquetas::registrarFuncionesZelvan();
    frmLogear_ = std::make_unique<sesion::TfrmLogear>(dm_.sesion, dm_.config(), dm_.fdConexion,
                                                      dm_.ui(), this);
    frmEmpresa_ = std::make_unique<sesion::TfrmEmpresa>(dm_.sesion, dm_.config(), dm_.ui(), this);
    dm_.setBarraEstado(this);
    ocupado_.setBarraEstado(this);
    // The handler captures this; the destructor clears it again. With no application instance, no
    // handler is set.
    if (auto* app = plataforma::Aplicacion::instancia())
        app->setManejadorFallas([this](const std::exception& e) { mostrarFalla(e); });

    connect(ui_->Configuracin1, &QAction::triggered, this, &TfrmEtiquetado::Configuracin1Click);
    connect(ui_->ConfiguracinPrecios1, &QAction::triggered, this,
            &TfrmEtiquetado::ConfiguracinPrecios1Click);
    connect(ui_->Usuarios1, &QAction::triggered, this, &TfrmEtiquetado::Usuarios1Click);
    connect(ui_->Historial1, &QAction::triggered, this, &TfrmEtiquetado::Historial1Click);
    connect(ui_->Salir1, &QAction::triggered, this, &TfrmEtiquetado::Salir1Click);
    connect(ui_->Acercade1, &QAction::triggered, this, &TfrmEtiquetado::Acercade1Click);
    connect(ui_->Mas1, &QAction::triggered, this, &TfrmEtiquetado::Mas1Click);
    connect(ui_->Menos1, &QAction::triggered, this, &TfrmEtiquetado::Menos1Click);
    // The template list is filled as soon as the window is built.
    recargarFormatos();
}

// The failure handler and the data module's status bar both point at this window and outlive it,
// so both are cleared here.
TfrmEtiquetado::~TfrmEtiquetado() {
    if (auto* app = plataforma::Aplicacion::instancia())
        app->setManejadorFallas({});
    etiquetas::quitarFuncionesZelvan();
    dm_.setBarraEstado(nullptr);
}

// Busy flags and the progress footer are reset first, so the next command can start after the
// message.
void TfrmEtiquetado::mostrarFalla(const std::exception& e) {
    ocupado_.limpiar();
    mostrarProgreso(false);
    // An open modal dialog becomes the parent, so the message shows over it rather than behind it.
    QWidget* padre = QApplication::activeModalWidget();
    // The reconnection check goes first; false means the error was not a lost link and is shown as
    // usual.
    if (!reconexion_->atender(e, padre ? padre : this))
        sesion::mostrarError(dm_.ui(), e, padre ? padre : this);
}

// Returning true consumes the press so the label does nothing more with it.
bool TfrmEtiquetado::eventFilter(QObject* objeto, QEvent* e) {
    // A click on "Formato" or "Preliminar" lists the templates again.
    if (e->type() == QEvent::MouseButtonPress &&
        (objeto == ui_->lblFormato || objeto == ui_->lblPreliminar)) {
        salida_->lblFormatoClick();
        return true;
    }
    return QMainWindow::eventFilter(objeto, e);
}

QString TfrmEtiquetado::formatoSeleccionado() const {
    const QListWidgetItem* item = ui_->fReportes->currentItem();
    // A current item can remain after its selection is cleared; only a selected one counts.
    return item && item->isSelected() ? item->text() : QString();
}

void TfrmEtiquetado::listarFormatos(const QStringList& nombres) {
    // The template chosen stays chosen, found by its name, as long as it is still there.
    const QString elegido = formatoSeleccionado();
    ui_->fReportes->clear();
    ui_->fReportes->addItems(nombres);
    // For example, with "A" chosen and the new names {"B","A"}, row 1 becomes current. If "A" is
    // gone, indexOf gives -1 and nothing is chosen.
    ui_->fReportes->setCurrentRow(elegido.isEmpty() ? -1 : nombres.indexOf(elegido));
}

bool TfrmEtiquetado::impresoraSeleccionada() const {
    // -1 when the combo is empty or nothing is chosen.
    return ui_->cbImpresora->currentIndex() >= 0;
}

QString TfrmEtiquetado::textoImpresora() const {
    return ui_->cbImpresora->currentText();
}

QWidget* TfrmEtiquetado::contenedorOpcionesSalida() {
    return ui_->contenedorOpciones;
}

QWidget* TfrmEtiquetado::contenedorVistaPrevia() {
    return ui_->contenedorPreliminar;
}

void TfrmEtiquetado::mostrarProgreso(bool visible) {
    ui_->pPieProgreso->setVisible(visible);
}

void TfrmEtiquetado::setMaximoProgreso(int maximo) {
    ui_->pProgreso->setMaximum(maximo);
}

void TfrmEtiquetado::setPosicionProgreso(int posicion) {
    ui_->pProgreso->setValue(posicion);
}

void TfrmEtiquetado::setUnidadProgreso(const QString& unidad) {
    // For example, a maximum of 50, a value of 3 and the unit "etiquetas" show "3 de 50
    // etiquetas".
    ui_->pProgreso->setFormat(QStringLiteral("%v de %m ") + unidad);
}

QWidget* TfrmEtiquetado::pieProgreso() {
    return ui_->pPieProgreso;
}

void TfrmEtiquetado::habilitarSalida(bool habilitar) {
    for (QPushButton* b : {ui_->btnPDF, ui_->btnVistaPre, ui_->btnImprimirCod})
        b->setEnabled(habilitar);
}

// Each row holds the page, the permission, the show handler and the hide handler. Only the
// collector tab has a hide handler, and Compras, Ventas and PuntoVenta share one show handler.
void TfrmEtiquetado::crearPestanas() {
    // The main tabs first, then the source tabs, as the window shows them. A tab without a
    // permission is open to every user.
    const auto documentos = [this] { cargas_->documentos().documentoShow(); };
    pestanas_ = {
        {ui_->tbAlta, "Alta de artículos", {}, {}},
        {ui_->CambioPrecios, "Cambio de precios", {}, {}},
        {ui_->pCodigo, "Listado de códigos", [this] { codigo_->pCodigoShow(); }, {}},
        {ui_->CodigoFast, "Códigos", [this] { codigo_->CodigoFastShow(); }, {}},
        {ui_->pLinGrp, "Línea/Grupos", [this] { cargas_->catalogo().pLinGrpShow(); }, {}},
        {ui_->pClasificado,
         "Clasificadores",
         [this] { cargas_->catalogo().pClasificadoShow(); },
         {}},
        {ui_->dInventario, "Inventarios", [this] { cargas_->documentos().dInventarioShow(); }, {}},
        {ui_->Compras, "Compras", documentos, {}},
        {ui_->Ventas, "Venta", documentos, {}},
        {ui_->PuntoVenta, "Punto de venta", documentos, {}},
        {ui_->Existencias, "Existencias", [this] { cargas_->catalogo().ExistenciasShow(); }, {}},
        {ui_->Ruta, "Ruta", [this] { ruta_->RutaShow(); }, {}},
        {ui_->tPersonalizar, "Personalizadas", [this] { personalizar_->tPersonalizarShow(); }, {}},
        {ui_->AppColectora,
         {},
         [this] { colectora_->AppColectoraShow(); },
         [this] { colectora_->AppColectoraHide(); }},
    };
}

// A linear search; a null page never matches, even against a row whose page is null.
const Pestana* TfrmEtiquetado::pestana(const QWidget* pagina) const {
    for (const Pestana& p : pestanas_)
        if (pagina && p.pagina == pagina)
            return &p;
    return nullptr;
}

// The old page's hide handler runs before the new page's show handler. paginaAnterior_ is a
// QPointer, so a deleted page yields no row and no hide call.
void TfrmEtiquetado::paginaMostradaCambio(QWidget* pagina) {
    const Pestana* anterior = pestana(paginaAnterior_);
    paginaAnterior_ = pagina;
    if (anterior && anterior->oculta)
        anterior->oculta();
    if (const Pestana* nueva = pestana(pagina); nueva && nueva->mostrada)
        nueva->mostrada();
}

bool TfrmEtiquetado::paginaMostrada(const QWidget* pagina) const {
    // False whenever the labels tab is not the main tab showing, even if `pagina` is current in
    // Paginas.
    return ui_->Principal->currentWidget() == ui_->tbEtiqueta &&
           ui_->Paginas->currentWidget() == pagina;
}

void TfrmEtiquetado::BuscarClave(const QString& Clave) {
    codigo_->BuscarClave(Clave);
}

QString TfrmEtiquetado::textoNumEtiqueta() const {
    return ui_->edNumEtiqueta->text();
}

QString TfrmEtiquetado::textoObservacion() const {
    return ui_->edObservacion->text();
}

bool TfrmEtiquetado::hayFormatoSeleccionado() const {
    return !formatoSeleccionado().isEmpty();
}

void TfrmEtiquetado::previsualizar(int zelvanEtiqDetId, const QString& notaManual) {
    salida_->previsualizar(zelvanEtiqDetId, notaManual);
}

void TfrmEtiquetado::textoPanel(int panel, const QString& texto) {
    // Indices outside 0..3 are ignored.
    if (panel >= 0 && panel < 4)
        paneles_[panel]->setText(texto);
}

void TfrmEtiquetado::recargarFormatos() {
    listarFormatos(dm_.salida().formatos());
}

void TfrmEtiquetado::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // showEvent comes again each time the window is shown after being hidden; this flag limits the
    // rest to the first time.
    if (iniciado_)
        return;
    iniciado_ = true;
    // The source tab showing from the start gets its show handler too.
    if (const Pestana* p = pestana(ui_->Paginas->currentWidget()); p && p->mostrada)
        p->mostrada();
    // Once the window is up and the event loop runs, as the first show of the program.
    QTimer::singleShot(0, this, &TfrmEtiquetado::FormShow);
}

void TfrmEtiquetado::terminar() {
    // Set before the emit, so a slot that checks terminado() already sees true.
    terminado_ = true;
    emit programaTerminado();
}

void TfrmEtiquetado::escalar(double factor) {
    // Every size first, then every change: a child inherits its parent's font, so changing as
    // we go would scale some twice.
    QList<QWidget*> controles = findChildren<QWidget*>();
    controles.prepend(this);
    QList<qreal> puntos;
    for (QWidget* w : controles) puntos.append(w->font().pointSizeF());
    // Example with factor 1.2: 10 pt becomes 12 pt, and 1/1.2 brings it back to 10 pt. Sizes of 0
    // or less, as with fonts set in pixels, are skipped.
    for (int i = 0; i < controles.size(); ++i) {
        if (puntos[i] <= 0)
            continue;
        QFont f = controles[i]->font();
        f.setPointSizeF(puntos[i] * factor);
        controles[i]->setFont(f);
    }
    // A maximized window keeps its size; only the fonts change.
    if (!isMaximized())
        resize(size() * factor);
}

void TfrmEtiquetado::Mas1Click() {
    escalar(kPasoEscala);
    // "Scalada" counts net steps from 0, plus one for each enlargement and minus one for each
    // reduction.
    dm_.ConfigIni_intW("ventana", "Scalada", dm_.ConfigIni_int("ventana", "Scalada", 0) + 1);
}

void TfrmEtiquetado::Menos1Click() {
    escalar(1 / kPasoEscala);
    dm_.ConfigIni_intW("ventana", "Scalada", dm_.ConfigIni_int("ventana", "Scalada", 0) - 1);
}

void TfrmEtiquetado::Configuracin1Click() {
    // Before sign-in permisos_ is null and the menu does nothing.
    if (!permisos_ || !permisos_->GetPermiso("Modificar formatos"))
        return;
    // Not modal: the designer it opens must take input while the list stays open.
    if (!reportes_) {
        reportes_ = std::make_unique<TfrmReportes>(dm_.ui(), this);
        reportes_->setEditor([this](const QString& nombre, const QString& nota) {
            // Opens the named template from the reports folder with the current printer, the
            // connection, the note and the rows of this workstation's list.
            ModificarEtiqueta(dm_.ui(), QDir(dm_.salida().carpetaReportes()).filePath(nombre),
                              dm_.GetImpresora(), dm_.fdConexion, dm_.fdTrans, nota,
                              filasDeLista(dm_.fdConexion, dm_.fdTrans, lista_->idEquipo()), this);
        });
        // Templates added or renamed meanwhile show up once it closes.
        connect(reportes_.get(), &QDialog::finished, this, &TfrmEtiquetado::recargarFormatos);
    }
    reportes_->setCarpetaReportes(dm_.salida().carpetaReportes());
    reportes_->show();
    reportes_->raise();
    reportes_->activateWindow();
}

void TfrmEtiquetado::ConfiguracinPrecios1Click() {
    if (!permisos_ || !permisos_->GetPermiso("Configuración del modulo"))
        return;
    // A modal dialog on the stack, destroyed when exec returns.
    admin::TfrmConfigModulo configuracion(dm_.fdConexion, dm_.ui(), this);
    configuracion.exec();
}

void TfrmEtiquetado::Usuarios1Click() {
    if (!permisos_ || !permisos_->GetPermiso("Configuración de Usuarios"))
        return;
    // The dialog is given a generator of new catalogue IDs.
    admin::TfrmCP permisos(
        permisos_->fdTrans, dm_.ui(), [this] { return dm_.GenerarID("ID_CATALOGOS"); }, this);
    permisos.exec();
}

void TfrmEtiquetado::Historial1Click() {
    // Ignored while another command is running; this check comes before the permission.
    if (!ocupado_.libre())
        return;
    if (!permisos_ || !permisos_->GetPermiso("Historial de impresión"))
        return;
    historial::ConsultaHistorial consulta(dm_.fdConexion);
    // Without the history tables, only a warning is shown.
    if (!consulta.disponible()) {
        dm_.ui().mensaje(plataforma::Icono::Advertencia, sesion::kTituloPrograma,
                         historial::ConsultaHistorial::kSinTablas, plataforma::Boton::Ok, this);
        return;
    }
    historial::TfrmHistorial dialogo(dm_.fdConexion, dm_.ui(), *lista_, QDate::currentDate(), this);
    dialogo.exec();
}

void TfrmEtiquetado::Salir1Click() {
    close();
}

void TfrmEtiquetado::Acercade1Click() {
    TfrmAyudaInfo acerca(dm_.ui(), dm_.config(), this);
    acerca.exec();
}

void TfrmEtiquetado::closeEvent(QCloseEvent* e) {
    // listo_ is set only after start-up ran to its end, so an interrupted start does not overwrite
    // the saved printer and template positions.
    if (listo_) {
        try {
            dm_.ConfigIni_intW("Conexion", "idImpresora", ui_->cbImpresora->currentIndex());
            dm_.ConfigIni_intW("Conexion", "Formato", ui_->fReportes->currentRow());
        } catch (const std::exception& error) {
            sesion::mostrarError(dm_.ui(), error, this);
        }
    }
    QMainWindow::closeEvent(e);
    // Every close ends the program through programaTerminado.
    terminar();
}
