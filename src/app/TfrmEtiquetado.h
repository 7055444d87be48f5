#pragma once

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <vector>

#include "Pestana.h"
#include "labels/Ocupado.h"
#include "labels/VentanaListado.h"
#include "labels/VentanaSalida.h"
#include "libro/DialogoAbrir.h"
#include "session/BarraEstado.h"
#include "sources/ArticuloLocalizado.h"

namespace Ui {
class TfrmEtiquetado;
}

namespace etiquetas {
class ListaEtiquetas;
class GridEtiquetas;
class SalidaComandos;
}  // namespace etiquetas

namespace fuentes {
class CodigoComandos;
class RutaComandos;
class PersonalizarComandos;
class ColectoraComandos;
class Cargas;
}  // namespace fuentes

namespace importaciones {
class PreciosComandos;
}

namespace importaciones {
class AltaComandos;
}

namespace sesion {
class TDM;
class TfrmLogear;
class TfrmEmpresa;
class Permisos;
}  // namespace sesion

namespace historial {
class EscritorHistorial;
}

class QLabel;
class TfrmReportes;
class ReconexionServidor;
class PuertaPestanas;

// The main window: its frame, menu and status bar, and the start-up sequence that signs the
// user in, checks and prepares the company database and restores this workstation's settings.
// It is the composition root of the commands: it builds the list and one command context
// (etiquetas::ContextoComandos: the list, this window, the desktop port, the busy flags, the
// label output, the settings, the workbook dialog) that the output and the source tabs'
// commands take what they use from, and it is the program's default error display.
class TfrmEtiquetado : public QMainWindow,
                       public sesion::BarraEstado,
                       public etiquetas::VentanaListado,
                       public etiquetas::VentanaSalida {
    Q_OBJECT

public:
    explicit TfrmEtiquetado(sesion::TDM& dm, QWidget* parent = nullptr);
    ~TfrmEtiquetado() override;

    // The start-up sequence; runs once, when the window is first shown.
    void FormShow();
    // True once the program was told to end (a failed start-up step or "Salir").
    bool terminado() const { return terminado_; }

    void Configuracin1Click();
    void ConfiguracinPrecios1Click();
    void Usuarios1Click();
    void Historial1Click();
    void Salir1Click();
    void Acercade1Click();
    void Mas1Click();
    void Menos1Click();

    void textoPanel(int panel, const QString& texto) override;

    // The exact lookup of the key tabs; what follows depends on the tab showing.
    void BuscarClave(const QString& Clave);
    fuentes::CodigoComandos& codigo() { return *codigo_; }
    fuentes::ColectoraComandos& colectora() { return *colectora_; }

    // The working list shown in the grid, and the flags its commands share.
    etiquetas::ListaEtiquetas& lista() { return *lista_; }
    etiquetas::Ocupado& ocupado() { return ocupado_; }
    // The article the last lookup located, whichever tab or dialog located it.
    fuentes::ArticuloLocalizado& localizado() { return localizado_; }
    void habilitarSalida(bool habilitar) override;
    QString textoNumEtiqueta() const override;
    QString textoObservacion() const override;
    bool hayFormatoSeleccionado() const override;
    void previsualizar(int zelvanEtiqDetId, const QString& notaManual) override;
    QString formatoSeleccionado() const override;
    void listarFormatos(const QStringList& nombres) override;
    bool impresoraSeleccionada() const override;
    QString textoImpresora() const override;
    QWidget* contenedorVistaPrevia() override;
    QWidget* contenedorOpcionesSalida() override;
    void mostrarProgreso(bool visible) override;
    void setMaximoProgreso(int maximo) override;
    void setPosicionProgreso(int posicion) override;
    void setUnidadProgreso(const QString& unidad) override;
    QWidget* pieProgreso() override;
    QWidget* ventana() override { return this; }
    // Lists the template folder's templates again, keeping the one chosen.
    void recargarFormatos();

    // The default error display: a command that ended on an error shows the engine's or the
    // file's own text, and the window is ready for the next one (no busy flag left set, the
    // progress footer hidden). A lost server is told in the program's words instead, with the
    // offer to connect again (ReconexionServidor).
    void mostrarFalla(const std::exception& e);

    static constexpr double kPasoEscala = 120.0 / 100.0;

signals:
    // The program must end; the owner stops the event loop.
    void programaTerminado();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    // The start-up steps, in order; each says whether the sequence goes on.
    bool ingresar();
    bool validarVersionErp();
    bool confirmarVersionAnterior();
    bool validarMetadatos();
    void prepararSalida();
    void asignarEquipo();
    void restaurarVentana();
    bool aplicarPermisosDeUsuario();
    void depurarHistorial();

    // The table of tabs: every tab's page, permission and show and hide handlers. Adding a tab
    // is a row here plus its own form and commands files.
    void crearPestanas();
    const Pestana* pestana(const QWidget* pagina) const;
    // The one route of a source tab coming into view: the page leaving runs its hide handler,
    // the page arriving its show handler.
    void paginaMostradaCambio(QWidget* pagina);
    // The tab gates, built with the window from the table; they open tabs once the user is known.
    void crearPuertas();
    void escalar(double factor);
    void terminar();
    // Whether `pagina` is the source tab showing (the labels tab being the main tab showing).
    bool paginaMostrada(const QWidget* pagina) const;

    sesion::TDM& dm_;
    etiquetas::Ocupado ocupado_;
    fuentes::ArticuloLocalizado localizado_;
    std::unique_ptr<Ui::TfrmEtiquetado> ui_;
    QLabel* paneles_[4] = {};
    std::unique_ptr<sesion::TfrmLogear> frmLogear_;
    std::unique_ptr<sesion::TfrmEmpresa> frmEmpresa_;
    std::unique_ptr<sesion::Permisos> permisos_;
    std::vector<Pestana> pestanas_;
    QPointer<QWidget> paginaAnterior_;  // the source tab last shown
    std::unique_ptr<PuertaPestanas> puertaPaginas_;
    std::unique_ptr<PuertaPestanas> puertaPrincipal_;
    std::unique_ptr<TfrmReportes> reportes_;
    etiquetas::GridEtiquetas* wdgDatos_ = nullptr;
    std::unique_ptr<etiquetas::ListaEtiquetas> lista_;
    std::unique_ptr<ReconexionServidor> reconexion_;
    // Every print run of the window's commands is written down here.
    std::unique_ptr<historial::EscritorHistorial> historial_;
    std::unique_ptr<etiquetas::SalidaComandos> salida_;
    std::unique_ptr<fuentes::CodigoComandos> codigo_;
    std::unique_ptr<importaciones::PreciosComandos> precios_;
    // The workbook dialog, with the file taken last, for every import.
    libro::DialogoAbrir sAbrir_;
    std::unique_ptr<fuentes::RutaComandos> ruta_;
    std::unique_ptr<fuentes::PersonalizarComandos> personalizar_;
    std::unique_ptr<importaciones::AltaComandos> alta_;
    std::unique_ptr<fuentes::ColectoraComandos> colectora_;
    std::unique_ptr<fuentes::Cargas> cargas_;
    bool iniciado_ = false;
    bool listo_ = false;  // the start-up sequence ran to its end
    bool terminado_ = false;
};
