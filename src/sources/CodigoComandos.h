#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "labels/ContextoComandos.h"

class QLineEdit;

namespace fuentes {

struct ArticuloLocalizado;
class TabCodigo;
class TabListadoCodigo;
class TfrmBusqueda;

// The commands of the two key tabs: the exact lookups by key and by name, "Agregar", the
// search dialog behind F4, and the quick codes of "Código", where each key read adds its
// article and, with "Imprimir automáticamente." ticked, prints its label and empties the list;
// each such label is a print run of its own in the print history.
//
// Everything runs to its end without letting window messages through (no event loop turns
// between reading a key and selecting it again for the next one), so the keys a scanner sends
// meanwhile wait in the window system's queue and reach the key field afterwards, in order.
// Errors end the command in an error box; they never leave the key field unselected.
class CodigoComandos : public QObject {
    Q_OBJECT

public:
    // Whether one of the two tabs is the one showing.
    struct Mostrados {
        std::function<bool()> listado;
        std::function<bool()> codigo;
    };

    CodigoComandos(const etiquetas::ContextoComandos& contexto, ArticuloLocalizado& localizado,
                   TabListadoCodigo& listado, TabCodigo& codigo, Mostrados mostrados,
                   QObject* padre = nullptr);
    ~CodigoComandos() override;

    void BuscarClave(const QString& Clave);
    void BuscarNombre(const QString& Nombre);
    void btnAgregarClick();
    // F4 in the key or count field, in the article field, and in the quick-code field.
    void edClaveF4();
    void edArticuloF4();
    void edClaveFF4();
    void edClaveFEnter();
    // "Limpiar listado" of either tab, and Escape on "Código".
    void limpiarListado();

    // A tab coming into view.
    void pCodigoShow();
    void CodigoFastShow();
    // After a refresh of the list while "Listado de Código" shows: ready for the next key.
    void prepararListadoCodigo();

    // The search dialog, made on first use.
    TfrmBusqueda& busqueda();

    static inline const QString kNoEncontrado =
        QStringLiteral("El artículo no fue encontrado presione F4.");
    static inline const QString kLocaliceArticulo = QStringLiteral("Localice un artículo antes.");

private:
    void buscarClave(const QString& clave, bool enCodigo);
    // Runs one exact lookup on the list's general statement; true when a row located an article.
    bool localizar(const QStringList& lineas, const QString& parametro, const QString& valor);
    void noEncontrado(QLineEdit* clave);
    void mostrarLocalizado();
    void agregarDelCodigo();
    void imprimir(int etiqDetId);
    int agregarLocalizado(int numEtiquetas);
    void mostrarError(const std::exception& e);
    static void seleccionarParaLaSiguiente(QLineEdit* campo);

    etiquetas::ListaEtiquetas& lista_;
    etiquetas::VentanaSalida& ventana_;
    plataforma::Ui& ui_;
    sesion::SalidaEtiquetas& salida_;
    const sesion::ArchivoConfig& config_;
    etiquetas::Ocupado& ocupado_;
    etiquetas::RegistroImpresion* registro_;
    ArticuloLocalizado& localizado_;
    TabListadoCodigo& listado_;
    TabCodigo& codigo_;
    Mostrados mostrados_;
    std::unique_ptr<TfrmBusqueda> busqueda_;
};

}  // namespace fuentes
