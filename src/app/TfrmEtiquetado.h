#pragma once

#include <QMainWindow>
#include <memory>

#include "labels/VentanaListado.h"
#include "labels/VentanaSalida.h"
#include "session/BarraEstado.h"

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
}

namespace sesion {
class TfrmLogear;
class TfrmEmpresa;
class Permisos;
}  // namespace sesion

class QLabel;

// The main window: its frame, menu and status bar, and the start-up sequence that signs the
// user in, checks and prepares the company database and restores this workstation's settings.
class TfrmEtiquetado : public QMainWindow,
                       public sesion::BarraEstado,
                       public etiquetas::VentanaListado,
                       public etiquetas::VentanaSalida {
    Q_OBJECT

public:
    explicit TfrmEtiquetado(QWidget* parent = nullptr);
    ~TfrmEtiquetado() override;

    // The start-up sequence; runs once, when the window is first shown.
    void FormShow();
    // True once the program was told to end (a failed start-up step or "Salir").
    bool terminado() const { return terminado_; }

    void Configuracin1Click();
    void ConfiguracinPrecios1Click();
    void Usuarios1Click();
    void Salir1Click();
    void Acercade1Click();
    void Mas1Click();
    void Menos1Click();

    void textoPanel(int panel, const QString& texto) override;

    // The exact lookups of the key tabs; what follows depends on the tab showing.
    void BuscarClave(const QString& Clave);
    void BuscarNombre(const QString& Nombre);
    fuentes::CodigoComandos& codigo() { return *codigo_; }

    // The working list shown in the grid.
    etiquetas::ListaEtiquetas& lista() { return *lista_; }
    void habilitarSalida(bool habilitar) override;
    bool listadoCodigoVisible() const override;
    void prepararListadoCodigo() override;
    QString textoNumEtiqueta() const override;
    QString textoObservacion() const override;
    void reiniciarTicsColector() override;
    bool hayFormatoSeleccionado() const override;
    void previsualizar(int zelvanEtiqDetId, const QString& notaManual) override;

    // The output commands ("Imprimir", "Vista previa", "PDF", the template list, the pane).
    etiquetas::SalidaComandos& salida() { return *salida_; }
    QString formatoSeleccionado() const override;
    void listarFormatos(const QStringList& nombres) override;
    bool impresoraSeleccionada() const override;
    QString textoImpresora() const override;
    QWidget* contenedorVistaPrevia() override;
    void mostrarProgreso(bool visible) override;
    void setMaximoProgreso(int maximo) override;
    void setPosicionProgreso(int posicion) override;
    QWidget* ventana() override { return this; }
    // Lists the templates "Reportes/*.rtm" beside the program again, nothing selected.
    void recargarFormatos();

    static constexpr double kPasoEscala = 120.0 / 100.0;

signals:
    // The program must end; the owner stops the event loop.
    void programaTerminado();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void secuenciaInicio();
    void aplicarPermisos();
    void escalar(double factor);
    void terminar();
    // Whether `pagina` is the source tab showing (the labels tab being the main tab showing).
    bool paginaMostrada(const QWidget* pagina) const;

    std::unique_ptr<Ui::TfrmEtiquetado> ui_;
    QLabel* paneles_[3] = {};
    std::unique_ptr<sesion::TfrmLogear> frmLogear_;
    std::unique_ptr<sesion::TfrmEmpresa> frmEmpresa_;
    std::unique_ptr<sesion::Permisos> permisos_;
    etiquetas::GridEtiquetas* wdgDatos_ = nullptr;
    std::unique_ptr<etiquetas::ListaEtiquetas> lista_;
    std::unique_ptr<etiquetas::SalidaComandos> salida_;
    std::unique_ptr<fuentes::CodigoComandos> codigo_;
    bool iniciado_ = false;
    bool listo_ = false;  // the start-up sequence ran to its end
    bool terminado_ = false;
};
