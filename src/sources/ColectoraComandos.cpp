#include "ColectoraComandos.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <utility>

#include "TabColectora.h"
#include "labels/AnotacionCorrida.h"
#include "labels/ContextoComandos.h"
#include "labels/CorridaLarga.h"
#include "labels/ListaEtiquetas.h"
#include "labels/Ocupado.h"
#include "labels/VentanaSalida.h"
#include "platform/Ui.h"
#include "session/ArchivoConfig.h"
#include "session/SalidaEtiquetas.h"
#include "session/Textos.h"

namespace fuentes {

using plataforma::Boton;
using plataforma::Icono;

namespace {

const QString kSeccion = QStringLiteral("Conexion");
const QString kPropiedad = QStringLiteral("RefrescoApp");

// The period as the box holds it, when it is one (0 to 99 seconds).
bool esPeriodo(const QString& texto) {
    bool ok = false;
    const int segundos = texto.toInt(&ok);
    return ok && segundos >= 0 && segundos <= 99;
}

}  // namespace

ColectoraComandos::ColectoraComandos(const etiquetas::ContextoComandos& contexto, TabColectora& tab,
                                     HabilitarSalida habilitarSalida, QObject* padre)
    : QObject(padre),
      lista_(contexto.lista),
      ventana_(contexto.ventana),
      ui_(contexto.ui),
      salida_(contexto.salida),
      config_(contexto.config),
      ocupado_(contexto.ocupado),
      tab_(tab),
      habilitarSalida_(std::move(habilitarSalida)),
      registro_(contexto.registro) {
    tActualizar_.setObjectName(QStringLiteral("tActualizar"));
    tActualizar_.setInterval(1000);
    connect(&tActualizar_, &QTimer::timeout, this, &ColectoraComandos::tActualizarTimer);
    connect(tab_.pbIniciar(), &QPushButton::clicked, this, &ColectoraComandos::pbIniciarClick);
    // A clear deletes every row of the workstation, the printed ones too, and starts the count
    // of ticks over.
    connect(&lista_, &etiquetas::ListaEtiquetas::listadoLimpiado, this, [this] {
        ticks_ = 0;
        pendientes_.clear();
    });
}

ColectoraComandos::~ColectoraComandos() = default;

bool ColectoraComandos::iniciado() const {
    return tab_.pbIniciar()->text() != kIniciar;
}

void ColectoraComandos::AppColectoraShow() {
    lista_.LimpiarLista();
    tab_.edTemporizador()->setText(config_.leerTexto(kSeccion, kPropiedad, kPeriodoPredeterminado));
    tab_.lblEquipo()->setText(QString::number(lista_.idEquipo()));
}

void ColectoraComandos::AppColectoraHide() {
    detener();
    lista_.LimpiarLista();
}

void ColectoraComandos::detener() {
    tab_.pbIniciar()->setText(kIniciar);
    tActualizar_.stop();
    tab_.edTemporizador()->setEnabled(true);
    habilitarSalida_(true);
}

void ColectoraComandos::iniciar() {
    tab_.pbIniciar()->setText(kDetener);
    tActualizar_.start();
    tab_.edTemporizador()->setEnabled(false);
    habilitarSalida_(false);
}

void ColectoraComandos::pbIniciarClick() {
    if (iniciado())
        return detener();
    QWidget* padre = ventana_.ventana();
    if (ventana_.formatoSeleccionado().isEmpty()) {
        ui_.mensaje(Icono::Advertencia, sesion::kTituloPrograma, sesion::kSeleccioneFormatoPunto,
                    Boton::Ok, padre);
        return;
    }
    if (!ventana_.impresoraSeleccionada()) {
        ui_.mensaje(Icono::Advertencia, sesion::kTituloPrograma, sesion::kSeleccioneImpresora,
                    Boton::Ok, padre);
        return;
    }
    // A box left empty polls at the default period, shown so the user sees what runs.
    QLineEdit* periodo = tab_.edTemporizador();
    if (!esPeriodo(periodo->text()))
        periodo->setText(kPeriodoPredeterminado);
    config_.escribirTexto(kSeccion, kPropiedad, periodo->text());
    iniciar();
}

void ColectoraComandos::tActualizarTimer() {
    if (++ticks_ < tab_.edTemporizador()->text().toInt())
        return;
    tActualizar_.stop();
    ticks_ = 0;
    // Another command holds the window: the rows wait for the next look.
    if (!ocupado_.Idle())
        return tActualizar_.start();
    ciclo();
}

QVector<ColectoraComandos::Fila> ColectoraComandos::filasDeLaLista() const {
    const etiquetas::ModeloListado& m = lista_.modelo();
    QVector<Fila> filas;
    filas.reserve(m.rowCount());
    for (int i = 0; i < m.rowCount(); ++i)
        filas.append(
            {m.idFila(i), m.numEtiquetas(i), m.notaManual(i), etiquetas::filaImpresa(m, i)});
    return filas;
}

void ColectoraComandos::ciclo() {
    try {
        // The refresh commits the delete and starts a new list transaction: rows committed
        // since the last look show.
        borrarYRefrescar();
        const QVector<Fila> filas = filasDeLaLista();
        if (filas.isEmpty())
            return tActualizar_.start();
        imprimir(filas);
    } catch (...) {
        detener();
        throw;
    }
}

// The rows are those read at the start: whatever the collector commits meanwhile is left for
// the next cycle, and only the rows printed here are deleted.
void ColectoraComandos::imprimir(const QVector<Fila>& filas) {
    const QString formato = ventana_.formatoSeleccionado();
    const QString impresora = ventana_.textoImpresora();
    bool completo = true;
    etiquetas::AnotacionCorrida anotacion(registro_, etiquetas::CorridaImpresa::Origen::Colectora,
                                          formato, impresora);
    try {
        etiquetas::CorridaLarga corrida(ocupado_, ocupado_.imprimiendo, ventana_, ui_);
        int etiquetas = 0;
        for (const Fila& f : filas) etiquetas += std::max(0, f.copias);
        corrida.contar(etiquetas, QStringLiteral("etiquetas"));
        anotacion.planear(etiquetas);
        for (const Fila& f : filas) {
            // Counts of 0 or less print nothing; the row goes with the others all the same.
            salida_.Imprimir(f.copias, f.id, lista_.idEquipo(), formato, impresora, f.nota);
            anotacion.enviada(f.impresa);
            pendientes_.append(f.id);
            completo = corrida.avanzar(std::max(0, f.copias));
            if (!completo)
                break;
        }
    } catch (...) {
        anotacion.fallida(std::current_exception());
        // The first error is the one to show; printed rows whose delete fails now are deleted
        // before the next look.
        try {
            lista_.BorrarFilas(pendientes_);
            lista_.fdTrans.commit();
            lista_.fdTrans.start();
            pendientes_.clear();
        } catch (...) {
        }
        throw;
    }
    if (!completo) {
        anotacion.cancelada();
        return cancelado(filas);
    }
    borrarYRefrescar();
    if (iniciado())
        tActualizar_.start();
}

// "Cancelar": the rows this cycle read are discarded, printed or not, and the polling stays
// stopped until the button is pressed. Rows the collector committed meanwhile were never read:
// it believes them sent, so they stay for the next cycle instead of going unprinted.
void ColectoraComandos::cancelado(const QVector<Fila>& leidas) {
    tActualizar_.stop();
    pendientes_.clear();
    for (const Fila& f : leidas) pendientes_.append(f.id);
    ticks_ = 0;
    borrarYRefrescar();
}

// The delete runs in the list transaction and the refresh's own commit ends it: the rows are
// gone for good before the list is read again, and a commit and a start fewer cross the network.
// Until that commit has happened the rows stay pending, to be deleted again.
void ColectoraComandos::borrarYRefrescar() {
    lista_.BorrarFilas(pendientes_);
    lista_.ActualizarListado();
    pendientes_.clear();
}

}  // namespace fuentes
