/*
 * Runs the main window's output commands: printing the list, the preview pane and preview window,
 * PDF, printer calibration, the template list and zoom. A command the user starts first passes
 * Ocupado::libre(), saves pending grid edits and checks its choices, then runs inside a
 * CorridaLarga given the printing flag. Printing also runs inside an AnotacionCorrida that writes
 * down what reached the printer. Templates with a sheet go through armarHojas, which prepares each
 * row's label and lets ArmadoHojas hand each full sheet to a printer job, a PDF writer or the
 * preview document; other templates print row by row.
 */
#include "SalidaComandos.h"

#include <QLayout>
#include <QVBoxLayout>

#include "AnotacionCorrida.h"
#include "CorridaLarga.h"
#include "GridEtiquetas.h"
#include "ListaEtiquetas.h"
#include "Ocupado.h"
#include "PanelHoja.h"
#include "TfrmCalibracion.h"
#include "VentanaSalida.h"
#include "fb/ErrorBD.h"
#include "platform/Ui.h"
#include "report/ErrorReporte.h"
#include "report/Hojas.h"
#include "report/PaginaPrueba.h"
#include "report/Reporte.h"
#include "report/Salida.h"
#include "report/VistaPrevia.h"
#include "session/ArchivoConfig.h"
#include "session/MensajeError.h"
#include "session/SalidaEtiquetas.h"
#include "session/Textos.h"

namespace etiquetas {

using plataforma::Boton;
using plataforma::Icono;

namespace {

// Unit names that go into the progress count and the cancellation messages.
const QString kEtiquetas = QStringLiteral("etiquetas");
const QString kHojas = QStringLiteral("hojas");

// The labels a run of these rows prints: counts of 0 or less print none.
int etiquetasDe(const ModeloListado& m) {
    int total = 0;
    // Negative counts are clamped: counts {3, -1, 2} give 5 labels.
    for (int fila = 0; fila < m.rowCount(); ++fila) total += std::max(0, m.numEtiquetas(fila));
    return total;
}

}  // namespace

SalidaComandos::SalidaComandos(const ContextoComandos& contexto, QObject* padre)
    : QObject(padre),
      lista_(contexto.lista),
      ventana_(contexto.ventana),
      salida_(contexto.salida),
      config_(contexto.config),
      ui_(contexto.ui),
      ocupado_(contexto.ocupado),
      registro_(contexto.registro),
      reporte_(new reporte::Reporte) {
    // The pane is created even when there is no container; it then has no parent, and the
    // destructor deletes it.
    QWidget* contenedor = ventana_.contenedorVistaPrevia();
    ppViewe_ = new reporte::VistaPrevia(contenedor);
    ppViewe_->setObjectName(QStringLiteral("ppViewe"));
    ppViewe_->setColorPagina(Qt::white);
    ppViewe_->setZoom(100);
    if (contenedor) {
        // A container without a layout gets a margin-less vertical one, so the pane fills it.
        if (!contenedor->layout()) {
            auto* l = new QVBoxLayout(contenedor);
            l->setContentsMargins(0, 0, 0, 0);
        }
        contenedor->layout()->addWidget(ppViewe_);
    }
    // A click on the pane resets the zoom and redraws the grid's current row.
    connect(ppViewe_, &reporte::VistaPrevia::pulsada, this, &SalidaComandos::ppVieweClick);

    // Without an options container there is no sheet panel: primeraPosicion then gives 0 and
    // mostrarOpcionesHoja does nothing.
    if (QWidget* opciones = ventana_.contenedorOpcionesSalida()) {
        panelHoja_ = new PanelHoja(opciones);
        if (!opciones->layout()) {
            auto* l = new QVBoxLayout(opciones);
            l->setContentsMargins(0, 0, 0, 0);
        }
        opciones->layout()->addWidget(panelHoja_);
        connect(panelHoja_, &PanelHoja::calibrarPulsado, this, &SalidaComandos::btnCalibrarClick);
    }
}

SalidaComandos::~SalidaComandos() {
    // Without a container the pane is ours; with one, the container's.
    if (ppViewe_ && !ppViewe_->parent())
        delete ppViewe_.data();
}

bool SalidaComandos::hayImpresoras() const {
    return !ui_.impresoras().isEmpty();
}

void SalidaComandos::advertir(const QString& titulo, const QString& texto) {
    ui_.mensaje(Icono::Advertencia, titulo, texto, Boton::Ok, ventana_.ventana());
}

void SalidaComandos::mostrarError(const std::exception& e) {
    // This call comes first, so if it throws, the message below is never shown from here.
    fb::relanzarConexionPerdida(e);
    sesion::mostrarError(ui_, e, ventana_.ventana());
}

bool SalidaComandos::guardarYExigirFormato() {
    // Edits are saved before the format test, so a refusal for lack of a format keeps them.
    lista_.GuardarCambios();
    if (ventana_.formatoSeleccionado().isEmpty()) {
        advertir(sesion::kTituloPrograma, sesion::kSeleccioneFormatoPunto);
        return false;
    }
    return true;
}

void SalidaComandos::btnImprimirClick() {
    if (!ocupado_.libre())
        return;
    try {
        // Checks run in order (format, printer, rows) before the edits are saved; each refusal
        // warns and returns.
        const QString formato = ventana_.formatoSeleccionado();
        if (formato.isEmpty())
            return advertir(sesion::kTituloPrograma, sesion::kSeleccioneFormatoPunto);
        if (!ventana_.impresoraSeleccionada())
            return advertir(sesion::kTituloPrograma, sesion::kSeleccioneImpresora);
        if (lista_.modelo().rowCount() == 0)
            return advertir(sesion::kTituloPrograma, kSinRegistros);
        lista_.GuardarCambios();

        const QString impresora = ventana_.textoImpresora();
        // The scan check of one label comes before anything is sent; a false answer ends the
        // command with nothing printed.
        if (!confirmarPrimeraEtiqueta(formato, impresora))
            return;
        // Holds the text the print path returns: empty when the run finishes, a cancellation
        // message otherwise.
        QString enviado;
        {
            AnotacionCorrida anotacion(registro_, CorridaImpresa::Origen::Listado, formato,
                                       impresora);
            CorridaLarga corrida(ocupado_, ocupado_.imprimiendo, ventana_, ui_);
            enviado = anotacion.vigilar([&] {
                // esHoja picks the path: sheets for a template with a sheet, otherwise one print
                // call per row.
                return salida_.esHoja(formato)
                           ? imprimirHojas(formato, impresora, corrida, anotacion)
                           : imprimirFilas(formato, impresora, corrida, anotacion);
            });
        }
        // Said once the footer is gone and the window takes input again.
        if (!enviado.isEmpty())
            ui_.mensaje(Icono::Informacion, sesion::kTituloPrograma, enviado, Boton::Ok,
                        ventana_.ventana());
    } catch (const std::exception& e) {
        mostrarError(e);
    }
}

QString SalidaComandos::imprimirFilas(const QString& formato, const QString& impresora,
                                      CorridaLarga& corrida, AnotacionCorrida& anotacion) {
    const ModeloListado& m = lista_.modelo();
    // The total counts only positive counts, so progress matches what the loop advances by.
    corrida.contar(etiquetasDe(m), kEtiquetas);
    anotacion.planear(corrida.total());
    // Covers only rows that print (filasSalida(true)) and is kept alive until the loop ends.
    const auto anticipo =
        salida_.anticipar(salida_.reporte(), filasSalida(true), lista_.idEquipo());
    // The row count is read each turn: a refresh may run while window messages do.
    for (int fila = 0; fila < m.rowCount(); ++fila) {
        // A count of 0 or less is still passed to Imprimir, but advances progress by 0.
        const int copias = m.numEtiquetas(fila);
        try {
            salida_.Imprimir(copias, m.idFila(fila), lista_.idEquipo(), formato, impresora,
                             m.notaManual(fila));
        } catch (const reporte::ErrorReporte& e) {
            // The rows before it did print: the user must know where the run stopped.
            const QString clave =
                m.valor(fila, ModeloListado::definicion(ModeloListado::ClaveTexto).campo)
                    .toString();
            // Grid rows count from 0, so the message adds 1: a failure on the third row with key
            // A12 reads "La fila 3 (clave A12) no se imprimió: …".
            throw reporte::ErrorReporte(QStringLiteral("La fila %1 (clave %2) no se imprimió: %3")
                                            .arg(fila + 1)
                                            .arg(clave, e.mensaje()));
        }
        // The row is logged only after Imprimir returns, so a row that threw is not in the record.
        anotacion.enviada(filaImpresa(m, fila));
        // When avanzar returns false this row has already been sent; the loop stops, and the
        // message gives the labels done out of the total.
        if (!corrida.avanzar(std::max(0, copias))) {
            anotacion.cancelada();
            return kImpresionCancelada.arg(corrida.hechas()).arg(corrida.total()).arg(kEtiquetas);
        }
    }
    return {};
}

// Each sheet goes to the printer as soon as it is full; a cancel between sheets sends the sheets
// drawn until then and nothing more.
QString SalidaComandos::imprimirHojas(const QString& formato, const QString& impresora,
                                      CorridaLarga& corrida, AnotacionCorrida& anotacion) {
    // Its result is discarded; the call comes before the template's sheet is read from
    // salida_.reporte().
    salida_.esHoja(formato);
    const reporte::Hoja& hoja = *salida_.reporte().plantilla().pagina.hoja;
    // 0 is the sheet's first position; it is also 0 when there is no sheet panel.
    const int inicio = primeraPosicion();
    // The number of sheets the whole run needs, used only in the cancellation message.
    const int total = reporte::hojasNecesarias(hoja, inicio, etiquetasDe(lista_.modelo()));
    const auto trabajo = salida_.trabajo(impresora);
    // With no job, nothing is printed and no message is shown.
    if (!trabajo)
        return {};
    armarHojas(corrida, [&trabajo](const reporte::Documento& h) { trabajo->agregarPagina(h, 0); });
    anotacion.planear(corrida.total());
    const int enviadas = trabajo->terminar();
    if (enviadas > 0 && panelHoja_)
        panelHoja_->reiniciar();  // the part-used sheet is finished
    // Labels used are the sheets sent times labels per sheet, minus the skipped start positions: 2
    // sheets of 24 started at position 5 give 48 − 5 = 43.
    anotacion.hojasEnviadas(filasImpresas(), enviadas * hoja.etiquetas() - inicio, enviadas);
    // A run that was not cancelled returns an empty text, so no message follows.
    if (!corrida.cancelada())
        return {};
    anotacion.cancelada();
    // Cancelled before any sheet was full: nothing reached the printer.
    if (enviadas == 0)
        return kImpresionCanceladaSinEnvio;
    return kImpresionCancelada.arg(enviadas).arg(total).arg(kHojas);
}

namespace {

// The row whose label the scan check reads: the first that prints, unless a printing row lacks
// one of the article's keys, whose code the template may need (a missing one fails the check).
int filaAVerificar(const ModeloListado& m) {
    // Returns the first printing row that lacks a key, else the first printing row, else -1: with
    // counts {0, 2, 3} and the barcode empty only on the third row, the result is 2.
    int primera = -1;
    for (int fila = 0; fila < m.rowCount(); ++fila) {
        if (m.numEtiquetas(fila) <= 0)
            continue;
        if (primera < 0)
            primera = fila;
        for (const char* clave : {"CLAVE_BARRAS", "CLAVE_TEXTO"})
            if (m.valor(fila, QLatin1String(clave)).toString().isEmpty())
                return fila;
    }
    return primera;
}

}  // namespace

bool SalidaComandos::confirmarPrimeraEtiqueta(const QString& formato, const QString& impresora) {
    const ModeloListado& m = lista_.modelo();
    const int fila = filaAVerificar(m);
    // No row prints, so there is nothing to check and the run goes on.
    if (fila < 0)
        return true;
    reporte::Documento etiqueta;
    try {
        etiqueta = salida_.preparar(m.idFila(fila), lista_.idEquipo(), formato, m.notaManual(fila));
    } catch (const reporte::ErrorReporte&) {
        // A label the engine refuses has nothing to scan: the run meets the same error at that
        // row, after the rows before it, and reports it there.
        return true;
    }
    // The printer's answer about the scanned codes decides whether the run starts.
    return salida_.confirmarCodigos(etiqueta, impresora);
}

int SalidaComandos::primeraPosicion() const {
    const reporte::Pagina& pagina = salida_.reporte().plantilla().pagina;
    // No panel or no sheet means the run starts at position 0.
    if (!panelHoja_ || !pagina.hoja)
        return 0;
    return reporte::posicionInicio(*pagina.hoja, panelHoja_->fila(), panelHoja_->columna());
}

// Returns true only when every row was added and the run was not cancelled; false tells the caller
// to drop what was delivered, or to report the cancel.
bool SalidaComandos::armarHojas(CorridaLarga& corrida,
                                const std::function<void(const reporte::Documento&)>& entrega) {
    const ModeloListado& m = lista_.modelo();
    corrida.contar(etiquetasDe(m), kEtiquetas);
    const QString formato = ventana_.formatoSeleccionado();
    reporte::ArmadoHojas armado(primeraPosicion(),
                                [&](const reporte::Documento& hoja, int etiquetas) {
                                    entrega(hoja);
                                    return corrida.avanzar(etiquetas);
                                });
    // All rows are included here, zero counts too, because every row is prepared in the loop
    // below.
    const auto anticipo =
        salida_.anticipar(salida_.reporte(), filasSalida(false), lista_.idEquipo());
    // Every row is prepared, even one with no labels; ArmadoHojas gets the count and may stop the
    // loop by returning false.
    for (int fila = 0; fila < m.rowCount(); ++fila)
        if (!armado.agregar(
                salida_.preparar(m.idFila(fila), lista_.idEquipo(), formato, m.notaManual(fila)),
                m.numEtiquetas(fila)))
            return false;
    // Reached only when every row was added.
    armado.terminar();
    return !corrida.cancelada();
}

QVector<sesion::SalidaEtiquetas::FilaSalida> SalidaComandos::filasSalida(bool soloImpresas) const {
    const ModeloListado& m = lista_.modelo();
    QVector<sesion::SalidaEtiquetas::FilaSalida> filas;
    filas.reserve(m.rowCount());
    for (int fila = 0; fila < m.rowCount(); ++fila)
        if (!soloImpresas || m.numEtiquetas(fila) > 0)
            filas.append({m.idFila(fila), m.notaManual(fila)});
    return filas;
}

QVector<FilaImpresa> SalidaComandos::filasImpresas() const {
    const ModeloListado& m = lista_.modelo();
    QVector<FilaImpresa> filas;
    filas.reserve(m.rowCount());
    // Every grid row is recorded, including rows that printed no label.
    for (int fila = 0; fila < m.rowCount(); ++fila) filas.append(filaImpresa(m, fila));
    return filas;
}

// The shared gate of preview and PDF: refuses while busy, saves edits, requires a format, skips an
// empty list and shows any error.
void SalidaComandos::sobrePrimeraFila(const std::function<void(const ModeloListado&)>& accion) {
    if (!ocupado_.libre())
        return;
    try {
        if (!guardarYExigirFormato())
            return;
        const ModeloListado& m = lista_.modelo();
        if (m.rowCount() == 0)
            return;
        accion(m);
    } catch (const std::exception& e) {
        mostrarError(e);
    }
}

// With a sheet, the preview window and the PDF show the whole run, as it will print.
void SalidaComandos::btnVistaPreviaClick() {
    sobrePrimeraFila([this](const ModeloListado& m) {
        const QString formato = ventana_.formatoSeleccionado();
        std::shared_ptr<const reporte::Documento> documento;
        {
            CorridaLarga corrida(ocupado_, ocupado_.imprimiendo, ventana_, ui_);
            // Without a sheet only the first row is prepared and shown.
            salida_.reiniciarTransaccion();
            if (!salida_.esHoja(formato)) {
                documento = std::make_shared<const reporte::Documento>(
                    salida_.preparar(m.idFila(0), lista_.idEquipo(), formato, m.notaManual(0)));
            } else {
                // The window shows the whole run: its sheets are kept as they fill.
                reporte::Documento hojas;
                const bool completa = armarHojas(corrida, [&hojas](const reporte::Documento& h) {
                    // Pages met so far are moved out, the new sheet's pages are appended, the new
                    // sheet is copied for its other fields, and the pages go back: after sheets 1
                    // and 2, hojas holds sheet 2's fields with both sheets' pages.
                    QVector<reporte::PaginaDocumento> paginas = std::move(hojas.paginas);
                    paginas += h.paginas;
                    hojas = h;  // the template loads the run met so far
                    hojas.paginas = std::move(paginas);
                });
                // A cancelled run leaves documento empty, so no window opens.
                if (completa)
                    documento = std::make_shared<const reporte::Documento>(std::move(hojas));
            }
        }
        // Opened after the block ends, once the run's busy state is over.
        if (documento)
            salida_.VistaPrevia(std::move(documento), ventana_.textoImpresora());
    });
}

void SalidaComandos::btnPDFClick() {
    sobrePrimeraFila([this](const ModeloListado& m) {
        const QString formato = ventana_.formatoSeleccionado();
        bool cancelado = false;
        {
            CorridaLarga corrida(ocupado_, ocupado_.imprimiendo, ventana_, ui_);
            if (!salida_.esHoja(formato)) {
                // Without a sheet, one label goes to salida_.PDF, and the return leaves only the
                // lambda.
                salida_.PDF(m.idFila(0), lista_.idEquipo(), formato, ventana_.textoImpresora(),
                            m.notaManual(0));
                return;
            }
            salida_.reiniciarTransaccion();
            // Zero labels are counted, so the footer shows a run with no progress while the dialog
            // is open.
            corrida.contar(0, {});  // while the save dialog asks
            const QString ruta = salida_.elegirPdf(formato);
            // A dismissed dialog writes nothing and shows no message.
            if (ruta.isEmpty())
                return;
            // Each sheet into the file as it fills; a cancelled run leaves no file.
            reporte::EscritorPdf pdf(ruta);
            if (!armarHojas(corrida, [&pdf](const reporte::Documento& h) { pdf.agregar(h); })) {
                pdf.descartar();
                cancelado = true;
            } else {
                pdf.terminar();
                salida_.pdfGuardado(ruta);
            }
        }
        // Told only after the block ends, once the run no longer holds the window.
        if (cancelado)
            ui_.mensaje(Icono::Informacion, sesion::kTituloPrograma, kPdfCancelado, Boton::Ok,
                        ventana_.ventana());
    });
}

void SalidaComandos::btnCalibrarClick() {
    if (!ocupado_.libre())
        return;
    // Calibration needs a printer but not a format; with no format the test page uses the default
    // size.
    if (!ventana_.impresoraSeleccionada())
        return advertir(sesion::kTituloPrograma, sesion::kSeleccioneImpresora);
    const QString impresora = ventana_.textoImpresora();
    const QString formato = ventana_.formatoSeleccionado();
    const sesion::CalibracionImpresoras& calibracion = salida_.calibracion();
    // The test page uses the printer and format chosen at the click, and whatever settings the
    // dialog is trying at that moment.
    TfrmCalibracion dialogo(
        impresora, calibracion.leer(impresora),
        [this, impresora, formato](const sesion::Calibracion& c) {
            imprimirPaginaPrueba(impresora, formato, c);
        },
        ventana_.ventana());
    // Settings are stored for this printer only when the dialog is accepted.
    if (dialogo.exec() == QDialog::Accepted)
        calibracion.guardar(impresora, dialogo.calibracion());
}

// On the selected template's paper (its sheet, or its label), else on a 100 x 50 mm page.
void SalidaComandos::imprimirPaginaPrueba(const QString& impresora, const QString& formato,
                                          const sesion::Calibracion& c) {
    // The default page when no format is selected: 100 × 50 mm.
    QSizeF tamano(100, 50);
    if (!formato.isEmpty()) {
        salida_.esHoja(formato);
        const reporte::Pagina& pg = salida_.reporte().plantilla().pagina;
        // A template with a sheet tests on the sheet's size, any other on its label's size.
        tamano = pg.hoja ? QSizeF(pg.hoja->ancho, pg.hoja->alto) : QSizeF(pg.ancho, pg.alto);
    }
    reporte::Reporte r;
    r.setPlantilla(reporte::plantillaDePrueba(tamano));
    // One copy, with the options built from the settings under trial rather than the saved ones.
    reporte::imprimir(r.preparar(), impresora, 1, {}, sesion::CalibracionImpresoras::opciones(c));
}

void SalidaComandos::fReportesClick() {
    if (!ocupado_.libre())
        return;
    try {
        lista_.GuardarCambios();
        const QString formato = ventana_.formatoSeleccionado();
        if (formato.isEmpty())
            return advertir(sesion::kTituloCorto, sesion::kSeleccioneFormato);
        // The sheet panel follows the new format before the preview, even when the list is empty.
        mostrarOpcionesHoja();
        const ModeloListado& m = lista_.modelo();
        if (m.rowCount() == 0)
            return;
        // Previews the first grid row.
        PreView(m.idFila(0), lista_.idEquipo(), formato, ventana_.textoImpresora(),
                m.notaManual(0));
    } catch (const std::exception& e) {
        mostrarError(e);
    }
}

void SalidaComandos::mostrarOpcionesHoja() {
    const QString formato = ventana_.formatoSeleccionado();
    if (!panelHoja_)
        return;
    try {
        // Only a template with a sheet shows the start position; no format hides it.
        panelHoja_->setHoja(!formato.isEmpty() && salida_.esHoja(formato)
                                ? salida_.reporte().plantilla().pagina.hoja
                                : std::nullopt);
    } catch (const reporte::ErrorReporte&) {
        // A template that cannot be read offers no sheet; using it says why.
        panelHoja_->setHoja(std::nullopt);
    }
}

void SalidaComandos::lblFormatoClick() {
    if (!ocupado_.libre())
        return;
    try {
        // Refused while busy, like the other commands.
        ventana_.listarFormatos(salida_.formatos());
    } catch (const std::exception& e) {
        mostrarError(e);
    }
}

void SalidaComandos::btnMasClick() {
    // Steps by kPasoZoom and goes no further once kZoomMaximo is reached.
    if (ppViewe_->zoom() < kZoomMaximo)
        ppViewe_->setZoom(ppViewe_->zoom() + kPasoZoom);
}

void SalidaComandos::btnMenosClick() {
    if (ppViewe_->zoom() > 0)
        ppViewe_->setZoom(ppViewe_->zoom() - kPasoZoom);
}

void SalidaComandos::ppVieweClick() {
    // A click always resets the zoom, even when nothing is redrawn.
    ppViewe_->setZoom(100);
    const ModeloListado& m = lista_.modelo();
    if (!lista_.listadoAbierto() || m.rowCount() == 0)
        return;
    // The grid's current row, or the first row when there is no grid or the row is out of range.
    int fila = lista_.grid() ? lista_.grid()->filaActual() : 0;
    if (fila < 0 || fila >= m.rowCount())
        fila = 0;
    PreView(m.idFila(fila), lista_.idEquipo(), ventana_.formatoSeleccionado(),
            ventana_.textoImpresora(), m.notaManual(fila));
}

void SalidaComandos::cbImpresoraCloseUp() {
    try {
        // Stores the chosen printer under "Conexion"/"impresora" when its list closes.
        config_.escribirTexto(QStringLiteral("Conexion"), QStringLiteral("impresora"),
                              ventana_.textoImpresora());
    } catch (const std::exception& e) {
        mostrarError(e);
    }
}

void SalidaComandos::btnCancelarClick() {
    // Only a loop that tests the flag clears it: pressed with nothing running it would leave
    // every command refused.
    if (ocupado_.enCurso())
        ocupado_.cancelar = true;
}

void SalidaComandos::previsualizar(int EtiquetaDetID, const QString& Nota) {
    // Uses the current equipment id, format and printer.
    PreView(EtiquetaDetID, lista_.idEquipo(), ventana_.formatoSeleccionado(),
            ventana_.textoImpresora(), Nota);
}

void SalidaComandos::PreView(int EtiquetaDetID, int TransId, const QString& NombreEtiqueta,
                             const QString& Impresora, const QString& Nota) {
    Q_UNUSED(Impresora);  // the pane draws on screen; the name only travels with the call
    // Tests Idle() rather than libre(), so a refused redraw shows no status-bar text.
    if (!ocupado_.Idle())
        return;
    if (!hayImpresoras()) {
        advertir(sesion::kTituloCorto, kSinImpresoras);
        // Clears the loading flag as well as warning.
        ocupado_.cargando = false;
        return;
    }
    if (NombreEtiqueta.isEmpty())
        return advertir(sesion::kTituloCorto, sesion::kSeleccioneFormato);
    try {
        // Keeps loading set for the rest of the block, and clears it on each exit, including the
        // return when fdTrans is inactive and any throw.
        MarcaOcupado cargando(ocupado_.cargando);
        if (!lista_.fdTrans.active())
            return;
        // Prepared into this object's own Reporte rather than salida_.reporte().
        auto d = std::make_shared<const reporte::Documento>(
            salida_.preparar(*reporte_, EtiquetaDetID, TransId, NombreEtiqueta, Nota));
        // The old page is cleared before the pane is shown with the new document.
        ppViewe_->limpiar();
        ppViewe_->setVisible(true);
        ppViewe_->setDocumento(std::move(d));
    } catch (const std::exception& e) {
        mostrarError(e);
    }
}

}  // namespace etiquetas
