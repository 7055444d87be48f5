#pragma once

#include <QObject>
#include <QStringList>
#include <QVector>

#include "fb/Consulta.h"

namespace etiquetas {
class ListaEtiquetas;
class Ocupado;
class VentanaSalida;
}  // namespace etiquetas

namespace plataforma {
class Ui;
}

namespace fuentes {

class TabRuta;

// The commands of the "Ruta" tab: route labels, one per customer and bar-code key, for every
// active customer of a route salesman or for one customer. The rows are copied from the
// customer inside the database.
class RutaComandos : public QObject {
    Q_OBJECT

public:
    RutaComandos(etiquetas::ListaEtiquetas& lista, etiquetas::VentanaSalida& ventana,
                 plataforma::Ui& ui, etiquetas::Ocupado& ocupado, TabRuta& tab,
                 QObject* padre = nullptr);
    ~RutaComandos() override;

    void RutaShow();
    // The tab was left for another one.
    void RutaExit();
    void rVendedorClick();
    void rClienteClick();
    void btnRutaClick();

    static inline const QString kSeleccioneDato = QStringLiteral("Seleccione al menos un dato");
    static inline const QString kSinInformacion = QStringLiteral("No hay información que mostrar.");
    static inline const QString kClientePrevio =
        QStringLiteral("El Cliente se agrego previamente.");
    static inline const QString kTituloClientes = QStringLiteral("Clientes");

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    // What "Dato" lists; the radio buttons always show it, so "Cargar" takes its choice for
    // what it is.
    enum class Datos { Vendedores, Clientes };

    // Clears the list and fills "Dato" with the rows of `lineas`; refused while the window is
    // busy, when the radio buttons go back to what "Dato" lists.
    void cambiarModo(const QStringList& lineas, Datos datos);
    void marcarDatosListados();
    void reiniciarCatalogo();
    // Runs the datos statement and shows its rows in "Dato", nothing chosen.
    void llenarDatos(const QStringList& lineas, const QVariant& vendedor = {});
    void reiniciarLista();
    void insertarCliente(int clienteId);
    void cargarClientes(const QVector<int>& clientes);

    etiquetas::ListaEtiquetas& lista_;
    etiquetas::VentanaSalida& ventana_;
    plataforma::Ui& ui_;
    etiquetas::Ocupado& ocupado_;
    TabRuta& tab_;
    Datos datos_ = Datos::Vendedores;
    fb::Consulta fdDatosRuta;
    fb::Consulta cargar_;
    fb::Consulta insertar_;
};

}  // namespace fuentes
