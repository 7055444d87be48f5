#include "RutaComandos.h"

#include <QComboBox>
#include <QEvent>
#include <QPushButton>
#include <QRadioButton>

#include "TabRuta.h"
#include "labels/ListaEtiquetas.h"
#include "labels/Ocupado.h"
#include "labels/SentenciasLista.h"
#include "labels/VentanaSalida.h"
#include "platform/Ui.h"
#include "session/Textos.h"
#include "ui_TabRuta.h"

namespace fuentes {

using etiquetas::ModeloListado;
using plataforma::Boton;
using plataforma::Icono;

namespace {

// Salesmen with a route (registered by the routes add-on).
const QStringList kVendedores = {
    QStringLiteral("select v.nombre Dato, v.vendedor_id id  from vendedores v  "),
    QStringLiteral("inner join zelvan_vendedores_conf vc "),
    QStringLiteral("on vc.zelvan_vendedor_id = v.vendedor_id  "),
    QStringLiteral("order by v.nombre ")};

// Customers in status 'B' are never offered nor loaded.
const QStringList kClientes = {
    QStringLiteral("select C.nombre Dato, c.cliente_id id  from clientes c "),
    QStringLiteral("where c.estatus <> 'B' "), QStringLiteral("order by c.nombre")};

const QStringList kClientesVendedor = {
    QStringLiteral("select C.nombre Dato, c.cliente_id id  from clientes c "),
    QStringLiteral("where c.estatus <> 'B' "), QStringLiteral("and c.vendedor_id = :n_vendedor "),
    QStringLiteral("order by c.nombre")};

}  // namespace

RutaComandos::RutaComandos(etiquetas::ListaEtiquetas& lista, etiquetas::VentanaSalida& ventana,
                           plataforma::Ui& ui, etiquetas::Ocupado& ocupado, TabRuta& tab,
                           QObject* padre)
    : QObject(padre),
      lista_(lista),
      ventana_(ventana),
      ui_(ui),
      ocupado_(ocupado),
      tab_(tab),
      fdDatosRuta(lista.fdTrans.conexion(), lista.fdTransCat),
      cargar_(lista.fdTrans.conexion(), lista.fdTrans),
      insertar_(lista.fdTrans.conexion(), lista.fdTrans) {
    cargar_.setSql(etiquetas::textoCargaClientes());
    for (const QString& l : etiquetas::lineasInsertarCliente()) insertar_.add(l);

    const Ui::TabRuta& c = tab_.controles();
    // Clicks only: selecting "Vendedor" when the tab shows must not fill the list twice.
    connect(c.rVendedor, &QRadioButton::clicked, this, &RutaComandos::rVendedorClick);
    connect(c.rCliente, &QRadioButton::clicked, this, &RutaComandos::rClienteClick);
    connect(c.btnRuta, &QPushButton::clicked, this, &RutaComandos::btnRutaClick);
    connect(c.btnLimpiarListadoR, &QPushButton::clicked, this, [this] { lista_.LimpiarLista(); });
    // The tab hides when another page is chosen; the focus may leave it (the open "Dato"
    // list, the grid) while the user still works on it.
    tab_.installEventFilter(this);
}

bool RutaComandos::eventFilter(QObject* objeto, QEvent* e) {
    if (objeto == &tab_ && e->type() == QEvent::Hide && !e->spontaneous())
        RutaExit();
    return QObject::eventFilter(objeto, e);
}

RutaComandos::~RutaComandos() = default;

void RutaComandos::reiniciarCatalogo() {
    if (lista_.fdTransCat.active())
        lista_.fdTransCat.commit();
    lista_.fdTransCat.start();
}

void RutaComandos::reiniciarLista() {
    if (lista_.fdTrans.active())
        lista_.fdTrans.commit();
    lista_.fdTrans.start();
}

void RutaComandos::llenarDatos(const QStringList& lineas, const QVariant& vendedor) {
    QComboBox* dato = tab_.controles().dbRuta;
    dato->clear();
    fdDatosRuta.close();
    fdDatosRuta.clear();
    for (const QString& l : lineas) fdDatosRuta.add(l);
    if (vendedor.isValid())
        fdDatosRuta.setParam("n_vendedor", vendedor);
    fdDatosRuta.open();
    for (fdDatosRuta.first(); !fdDatosRuta.eof(); fdDatosRuta.next())
        dato->addItem(fdDatosRuta.fieldByName("DATO").toString(), fdDatosRuta.fieldByName("ID"));
    dato->setCurrentIndex(-1);
}

void RutaComandos::RutaShow() {
    const Ui::TabRuta& c = tab_.controles();
    c.rVendedor->setChecked(true);
    lista_.modelo().setTitulo(ModeloListado::NombreArticulo, kTituloClientes);
    lista_.LimpiarLista();
    reiniciarCatalogo();
    llenarDatos(kVendedores);
    datos_ = Datos::Vendedores;
}

void RutaComandos::RutaExit() {
    lista_.modelo().setTitulo(ModeloListado::NombreArticulo, QString());
}

void RutaComandos::cambiarModo(const QStringList& lineas, Datos datos) {
    if (!ocupado_.libre())
        return marcarDatosListados();
    lista_.LimpiarLista();
    reiniciarCatalogo();
    llenarDatos(lineas);
    datos_ = datos;
}

void RutaComandos::marcarDatosListados() {
    const Ui::TabRuta& c = tab_.controles();
    (datos_ == Datos::Clientes ? c.rCliente : c.rVendedor)->setChecked(true);
}

void RutaComandos::rVendedorClick() {
    cambiarModo(kVendedores, Datos::Vendedores);
}

void RutaComandos::rClienteClick() {
    cambiarModo(kClientes, Datos::Clientes);
}

void RutaComandos::insertarCliente(int clienteId) {
    insertar_.close();
    insertar_.setParam("ID_TRANSACCION", lista_.idEquipo());
    insertar_.setParam("n_unida", 1);
    insertar_.setParam("N_CLIENTE_ID", clienteId);
    insertar_.execSql();
}

// In name order, a chunk of customers per execution on the server; the customers of a chunk
// already listed are said once each as the chunk comes back. The load runs in the transaction
// the clear of the list has just started and is committed once at its end: a commit per
// customer costs the server a forced write each. Should a chunk fail, the ones before it wait in
// the transaction for the next list command's commit, as a failed list statement leaves it.
void RutaComandos::cargarClientes(const QVector<int>& clientes) {
    cargar_.setParam("ID_TRANSACCION", lista_.idEquipo());
    cargar_.setParam("n_unida", 1);
    etiquetas::LotesId::ejecutar(cargar_, QStringLiteral("N_CLIENTE_ID"), clientes, [this] {
        for (int i = 0; i < cargar_.recordCount(); ++i)
            ui_.mensaje(Icono::Advertencia, sesion::kTituloPrograma, kClientePrevio, Boton::Ok,
                        ventana_.ventana());
    });
    lista_.fdTrans.commit();
}

void RutaComandos::btnRutaClick() {
    if (!ocupado_.libre())
        return;
    const QComboBox* dato = tab_.controles().dbRuta;
    if (dato->currentIndex() < 0) {
        ui_.mensaje(Icono::Informacion, sesion::kTituloPrograma, kSeleccioneDato, Boton::Ok,
                    ventana_.ventana());
        return;
    }
    const QVariant id = dato->currentData();
    lista_.LimpiarLista();
    {
        etiquetas::MarcaOcupado cargando(ocupado_.cargando);
        if (datos_ == Datos::Vendedores) {
            // "Dato" lists the salesman's customers from now on, and "Clientes" shows it: the
            // next "Cargar" takes the customer chosen there.
            llenarDatos(kClientesVendedor, id.toString());
            datos_ = Datos::Clientes;
            marcarDatosListados();
            if (fdDatosRuta.isEmpty()) {
                ui_.mensaje(Icono::Informacion, QString(), kSinInformacion, Boton::Ok,
                            ventana_.ventana());
                return;
            }
            QVector<int> clientes;
            clientes.reserve(fdDatosRuta.recordCount());
            for (fdDatosRuta.first(); !fdDatosRuta.eof(); fdDatosRuta.next())
                clientes.append(fdDatosRuta.fieldByName("ID").toInt());
            cargarClientes(clientes);
        } else {
            reiniciarLista();
            insertarCliente(id.toInt());
            lista_.fdTrans.commit();
        }
    }
    lista_.ActualizarListado();
}

}  // namespace fuentes
