#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>
#include <functional>

#include "labels/ContextoComandos.h"
#include "labels/RegistroImpresion.h"

namespace fuentes {

class TabColectora;

// The "App" tab: the print station of a collector app, which writes list rows under this
// workstation's number from outside. While started, the timer looks at the list every
// `edTemporizador` seconds and prints what it finds with the selected template and printer.
//
// Every row the collector commits is printed exactly once:
// - a cycle deletes the rows it printed by their ids, so rows committed while it printed wait
//   for the next cycle instead of going unprinted; a cancelled cycle deletes the rows it read
//   and no others;
// - a tick that finds the window busy looks again a period later;
// - an error in a cycle stops the polling and deletes the rows that did print; rows printed
//   whose delete failed are deleted before the next look rather than printed again.
class ColectoraComandos : public QObject {
    Q_OBJECT

public:
    // Enables or disables the template list and the output panel, which stay as they are
    // while the polling runs.
    using HabilitarSalida = std::function<void(bool)>;

    ColectoraComandos(const etiquetas::ContextoComandos& contexto, TabColectora& tab,
                      HabilitarSalida habilitarSalida, QObject* padre = nullptr);
    ~ColectoraComandos() override;

    void AppColectoraShow();
    void AppColectoraHide();
    void pbIniciarClick();
    void tActualizarTimer();

    // Whether the polling is started: the button reads "Detener".
    bool iniciado() const;
    const QTimer& tActualizar() const { return tActualizar_; }
    // Ticks since the last look at the list.
    int ticks() const { return ticks_; }

    static inline const QString kIniciar = QStringLiteral("Iniciar");
    static inline const QString kDetener = QStringLiteral("Detener");
    // The period when the settings file has none, and when the box is left empty.
    static inline const QString kPeriodoPredeterminado = QStringLiteral("5");

private:
    struct Fila {
        int id;
        int copias;
        QString nota;
        etiquetas::FilaImpresa impresa;  // as the print history keeps it
    };

    // "Iniciar" on the button, the timer off, the period box and the output enabled.
    void detener();
    void iniciar();
    void ciclo();
    void imprimir(const QVector<Fila>& filas);
    void cancelado(const QVector<Fila>& leidas);
    // Deletes the printed rows still listed in `pendientes_`, then refreshes the list.
    void borrarYRefrescar();
    QVector<Fila> filasDeLaLista() const;

    etiquetas::ListaEtiquetas& lista_;
    etiquetas::VentanaSalida& ventana_;
    plataforma::Ui& ui_;
    sesion::SalidaEtiquetas& salida_;
    const sesion::ArchivoConfig& config_;
    etiquetas::Ocupado& ocupado_;
    TabColectora& tab_;
    HabilitarSalida habilitarSalida_;
    etiquetas::RegistroImpresion* registro_;
    QTimer tActualizar_;
    int ticks_ = 0;
    // Rows printed and not yet deleted: this cycle's, or an earlier one's whose delete failed.
    QVector<int> pendientes_;
};

}  // namespace fuentes
