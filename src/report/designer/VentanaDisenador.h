#pragma once

#include <QHash>
#include <QMainWindow>
#include <QVariant>
#include <memory>

#include "FilasMuestra.h"
#include "report/Plantilla.h"

class QAction;
class QActionGroup;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QTableWidget;
class QTabWidget;

namespace fb {
class Conexion;
class Transaccion;
}  // namespace fb

namespace plataforma {
class Ui;
}

namespace reporte {

class EditorPropiedades;
class Lienzo;
class ModeloDisenador;
class Reporte;
class VistaPrevia;

enum class Alineacion { Izquierda, Derecha, Arriba, Abajo, CentroH, CentroV };

// The template designer: the page with its objects, a property editor, the data view's SQL and
// parameters, the detail script, a preview through the data view's query, page setup, undo
// and redo, saving back to the file. It edits its own copy: nothing reaches the file, nor any
// print, until it is saved.
class VentanaDisenador : public QMainWindow {
    Q_OBJECT
public:
    // `filas` are the rows the preview offers to show (none: only the values typed in).
    explicit VentanaDisenador(plataforma::Ui& ui, FuenteFilas filas = {}, QWidget* padre = nullptr);
    ~VentanaDisenador() override;

    // Reads `ruta`; on failure shows the engine's message and keeps what was open.
    bool abrir(const QString& ruta);
    // Edits `p` as a new template with no file yet (saving asks where) when `ruta` is empty.
    void editar(Plantilla p, const QString& ruta = {});
    const QString& ruta() const { return ruta_; }

    bool guardar();  // back to the file it came from, atomically; asks for one when new
    bool guardarComo();
    // A template with the current one's page, parameters and data view but no objects.
    void nueva();
    // The layout of `referencia()`, unsaved and without a file.
    void nuevaDesdeReferencia();
    void setReferencia(const QString& ruta) { referencia_ = ruta; }
    const QString& referencia() const { return referencia_; }

    // Where the data view's query runs for the preview and the field list; none draws samples.
    void setConexion(fb::Conexion* conexion, fb::Transaccion* transaccion);
    void setImpresora(const QString& nombre) { impresora_ = nombre; }
    const QString& impresora() const { return impresora_; }
    // A preview value for a report parameter instead of its default (a sample note).
    void setValorMuestra(const QString& parametro, const QVariant& valor);

    void alinear(Alineacion como);
    void distribuir(bool horizontal);
    void configurarPagina();
    // Reads the preview's rows again, runs the query with the preview's parameter values and
    // shows the labels; false with the error shown under the preview.
    bool actualizarVistaPrevia();
    // Puts the values of the preview's row `indice` (of the rows last read) into the
    // parameters and shows it.
    void elegirFila(int indice);
    // One copy of the preview on the designer's printer.
    void imprimirPrueba();
    // Asks the data view for its columns (the query with the parameters' defaults).
    void leerCampos();
    // Adds the report parameters that the SQL names and the template lacks.
    void tomarParametrosDelSql();

    ModeloDisenador* modelo() const { return modelo_; }
    Lienzo* lienzo() const { return lienzo_; }
    EditorPropiedades* propiedades() const { return propiedades_; }
    QString errorScript() const;

    // Where the window's preferences are kept (an ini file in the user's local data folder).
    static QString archivoPreferencias();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    bool confirmarDescarte();
    void crearAcciones();
    void crearPestanas();
    void mostrarGenerales();
    QVector<Parametro> parametrosDeTabla() const;
    void guardarParametrosDeTabla();
    void revisarScript();
    void avisar(const QString& texto);
    void leerPreferencias();
    void guardarPreferencias();
    bool escribir(const QString& ruta);
    void encajarPagina();
    void leerFilas();
    void ponerValores(const QHash<QString, QVariant>& fila);
    void mostrarZoom();

    plataforma::Ui& ui_;
    ModeloDisenador* modelo_;
    Lienzo* lienzo_;
    EditorPropiedades* propiedades_;
    QTabWidget* pestanas_;
    QScrollArea* areaLienzo_;
    QPlainTextEdit* edSql_;
    QLineEdit* edTuberia_;
    QTableWidget* tblParametros_;
    QPlainTextEdit* edScript_;
    QLabel* lblErrorScript_;
    QFormLayout* valoresVista_;
    QWidget* pValores_;
    VistaPrevia* vista_;
    QLabel* lblErrorVista_;
    QComboBox* cboZoom_;
    QActionGroup* paleta_;
    QLabel* lblArchivo_;
    bool mostrando_ = false;

    QString ruta_;
    QString referencia_;
    QString impresora_;
    fb::Conexion* conexion_ = nullptr;
    fb::Transaccion* transaccion_ = nullptr;
    QHash<QString, QVariant> muestras_;  // by upper-case parameter name
    FuenteFilas fuenteFilas_;
    QVector<FilaMuestra> filas_;
    QHash<QString, QVariant> filaElegida_;  // the values of the row shown, by upper-case name
    QComboBox* cboFila_;
    QHash<QString, QLineEdit*> editoresValor_;
    QStringList nombresValores_;
    std::unique_ptr<Reporte> reporte_;
};

}  // namespace reporte
