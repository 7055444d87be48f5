#include "SalidaComandos.h"

#include <QLayout>
#include <QVBoxLayout>

#include "GridEtiquetas.h"
#include "ListaEtiquetas.h"
#include "Ocupado.h"
#include "VentanaSalida.h"
#include "fb/ErrorBD.h"
#include "platform/Ui.h"
#include "report/ErrorReporte.h"
#include "report/Reporte.h"
#include "report/VistaPrevia.h"
#include "session/DM.h"
#include "session/MensajeError.h"
#include "session/SalidaEtiquetas.h"
#include "session/Textos.h"

namespace etiquetas {

using plataforma::Boton;
using plataforma::Icono;

namespace {

// Hides the progress footer however the loop ends.
class PieProgreso {
public:
    PieProgreso(VentanaSalida& v, int maximo) : v_(v) {
        v_.setMaximoProgreso(maximo);
        v_.setPosicionProgreso(1);
        v_.mostrarProgreso(true);
    }
    ~PieProgreso() { v_.mostrarProgreso(false); }
    PieProgreso(const PieProgreso&) = delete;
    PieProgreso& operator=(const PieProgreso&) = delete;

private:
    VentanaSalida& v_;
};

}  // namespace

SalidaComandos::SalidaComandos(ListaEtiquetas& lista, VentanaSalida& ventana, sesion::TDM& dm,
                               Ocupado& ocupado, QObject* padre)
    : QObject(padre),
      lista_(lista),
      ventana_(ventana),
      dm_(dm),
      ui_(dm.ui()),
      ocupado_(ocupado),
      reporte_(new reporte::Reporte) {
    QWidget* contenedor = ventana_.contenedorVistaPrevia();
    ppViewe_ = new reporte::VistaPrevia(contenedor);
    ppViewe_->setObjectName(QStringLiteral("ppViewe"));
    ppViewe_->setColorPagina(Qt::white);
    ppViewe_->setZoom(100);
    if (contenedor) {
        if (!contenedor->layout()) {
            auto* l = new QVBoxLayout(contenedor);
            l->setContentsMargins(0, 0, 0, 0);
        }
        contenedor->layout()->addWidget(ppViewe_);
    }
    connect(ppViewe_, &reporte::VistaPrevia::pulsada, this, &SalidaComandos::ppVieweClick);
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
    fb::relanzarConexionPerdida(e);
    sesion::mostrarError(ui_, e, ventana_.ventana());
}

bool SalidaComandos::guardarYExigirFormato() {
    lista_.GuardarCambios();
    if (ventana_.formatoSeleccionado().isEmpty()) {
        advertir(sesion::kTituloPrograma, sesion::kSeleccioneFormatoPunto);
        return false;
    }
    return true;
}

void SalidaComandos::btnImprimirClick() {
    if (!ocupado_.Idle())
        return;
    try {
        const QString formato = ventana_.formatoSeleccionado();
        if (formato.isEmpty())
            return advertir(sesion::kTituloPrograma, sesion::kSeleccioneFormatoPunto);
        if (!ventana_.impresoraSeleccionada())
            return advertir(sesion::kTituloPrograma, sesion::kSeleccioneImpresora);
        if (lista_.modelo().rowCount() == 0)
            return advertir(sesion::kTituloPrograma, kSinRegistros);
        lista_.GuardarCambios();

        MarcaOcupado imprimiendo(ocupado_.imprimiendo);
        const ModeloListado& m = lista_.modelo();
        PieProgreso pie(ventana_, m.rowCount());
        const QString impresora = ventana_.textoImpresora();
        int posicion = 1;
        // The row count is read each turn: a refresh may run while window messages do.
        for (int fila = 0; fila < m.rowCount(); ++fila) {
            try {
                dm_.Imprimir(m.numEtiquetas(fila), m.idFila(fila), lista_.idEquipo(), formato,
                             impresora, m.notaManual(fila));
            } catch (const reporte::ErrorReporte& e) {
                // The rows before it did print: the user must know where the run stopped.
                const QString clave =
                    m.valor(fila, ModeloListado::definicion(ModeloListado::ClaveTexto).campo)
                        .toString();
                throw reporte::ErrorReporte(
                    QStringLiteral("La fila %1 (clave %2) no se imprimió: %3")
                        .arg(fila + 1)
                        .arg(clave, e.mensaje()));
            }
            ventana_.setPosicionProgreso(++posicion);
            ui_.procesarEventos();
            if (ocupado_.atenderCancelacion())
                break;
        }
    } catch (const std::exception& e) {
        ocupado_.cancelar = false;
        mostrarError(e);
    }
}

void SalidaComandos::sobrePrimeraFila(const std::function<void(const ModeloListado&)>& accion) {
    if (!ocupado_.Idle())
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

void SalidaComandos::btnVistaPreviaClick() {
    sobrePrimeraFila([this](const ModeloListado& m) {
        dm_.VistaPrevia(m.idFila(0), lista_.idEquipo(), ventana_.formatoSeleccionado(),
                        ventana_.textoImpresora(), m.notaManual(0));
    });
}

void SalidaComandos::btnPDFClick() {
    sobrePrimeraFila([this](const ModeloListado& m) {
        MarcaOcupado imprimiendo(ocupado_.imprimiendo);
        dm_.PDF(m.idFila(0), lista_.idEquipo(), ventana_.formatoSeleccionado(),
                ventana_.textoImpresora(), m.notaManual(0));
    });
}

void SalidaComandos::fReportesClick() {
    if (!ocupado_.Idle())
        return;
    try {
        lista_.GuardarCambios();
        const QString formato = ventana_.formatoSeleccionado();
        if (formato.isEmpty())
            return advertir(sesion::kTituloCorto, sesion::kSeleccioneFormato);
        const ModeloListado& m = lista_.modelo();
        if (m.rowCount() == 0)
            return;
        PreView(m.idFila(0), lista_.idEquipo(), formato, ventana_.textoImpresora(),
                m.notaManual(0));
    } catch (const std::exception& e) {
        mostrarError(e);
    }
}

void SalidaComandos::lblFormatoClick() {
    if (!ocupado_.Idle())
        return;
    try {
        ventana_.listarFormatos(dm_.salida().formatos());
    } catch (const std::exception& e) {
        mostrarError(e);
    }
}

void SalidaComandos::btnMasClick() {
    if (ppViewe_->zoom() < kZoomMaximo)
        ppViewe_->setZoom(ppViewe_->zoom() + kPasoZoom);
}

void SalidaComandos::btnMenosClick() {
    if (ppViewe_->zoom() > 0)
        ppViewe_->setZoom(ppViewe_->zoom() - kPasoZoom);
}

void SalidaComandos::ppVieweClick() {
    ppViewe_->setZoom(100);
    const ModeloListado& m = lista_.modelo();
    if (!lista_.listadoAbierto() || m.rowCount() == 0)
        return;
    int fila = lista_.grid() ? lista_.grid()->filaActual() : 0;
    if (fila < 0 || fila >= m.rowCount())
        fila = 0;
    PreView(m.idFila(fila), lista_.idEquipo(), ventana_.formatoSeleccionado(),
            ventana_.textoImpresora(), m.notaManual(fila));
}

void SalidaComandos::cbImpresoraCloseUp() {
    try {
        dm_.ConfigIni_strW(QStringLiteral("Conexion"), QStringLiteral("impresora"),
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
    PreView(EtiquetaDetID, lista_.idEquipo(), ventana_.formatoSeleccionado(),
            ventana_.textoImpresora(), Nota);
}

void SalidaComandos::PreView(int EtiquetaDetID, int TransId, const QString& NombreEtiqueta,
                             const QString& Impresora, const QString& Nota) {
    Q_UNUSED(Impresora);  // the pane draws on screen; the name only travels with the call
    if (!ocupado_.Idle())
        return;
    if (!hayImpresoras()) {
        advertir(sesion::kTituloCorto, kSinImpresoras);
        ocupado_.cargando = false;
        return;
    }
    if (NombreEtiqueta.isEmpty())
        return advertir(sesion::kTituloCorto, sesion::kSeleccioneFormato);
    try {
        MarcaOcupado cargando(ocupado_.cargando);
        if (!lista_.fdTrans.active())
            return;
        auto d = std::make_shared<const reporte::Documento>(
            dm_.salida().preparar(*reporte_, EtiquetaDetID, TransId, NombreEtiqueta, Nota));
        ppViewe_->limpiar();
        ppViewe_->setVisible(true);
        ppViewe_->setDocumento(std::move(d));
    } catch (const std::exception& e) {
        mostrarError(e);
    }
}

}  // namespace etiquetas
