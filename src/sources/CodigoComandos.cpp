#include "CodigoComandos.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>

#include "ArticuloLocalizado.h"
#include "TabCodigo.h"
#include "TabListadoCodigo.h"
#include "TfrmBusqueda.h"
#include "fb/ErrorBD.h"
#include "labels/AnotacionCorrida.h"
#include "labels/ContextoComandos.h"
#include "labels/ListaEtiquetas.h"
#include "labels/Ocupado.h"
#include "labels/VentanaSalida.h"
#include "platform/Ui.h"
#include "session/MensajeError.h"
#include "session/SalidaEtiquetas.h"
#include "session/Textos.h"

namespace fuentes {

using plataforma::Boton;
using plataforma::Icono;

namespace {

// Exact match on a key of any role.
const QStringList kPorClave = {
    QStringLiteral("select c.clave_articulo, a.nombre, c.articulo_id "),
    QStringLiteral("from claves_articulos c "),
    QStringLiteral("inner join articulos a on a.articulo_id = c.articulo_id "),
    QStringLiteral("where c.clave_articulo = :c_clave")};

// Exact match on the whole name, among articles with a key of the ERP's main key role.
const QStringList kPorNombre = {
    QStringLiteral("select c.clave_articulo, a.nombre, c.articulo_id "),
    QStringLiteral("from articulos a "),
    QStringLiteral("inner join claves_articulos c on c.articulo_id = a.articulo_id "),
    QStringLiteral("and c.rol_clave_art_id = 17 "), QStringLiteral("where a.nombre = :c_nombre")};

}  // namespace

CodigoComandos::CodigoComandos(const etiquetas::ContextoComandos& contexto,
                               ArticuloLocalizado& localizado, TabListadoCodigo& listado,
                               TabCodigo& codigo, Mostrados mostrados, QObject* padre)
    : QObject(padre),
      lista_(contexto.lista),
      ventana_(contexto.ventana),
      ui_(contexto.ui),
      salida_(contexto.salida),
      config_(contexto.config),
      ocupado_(contexto.ocupado),
      registro_(contexto.registro),
      localizado_(localizado),
      listado_(listado),
      codigo_(codigo),
      mostrados_(std::move(mostrados)) {
    // After a refresh while "Listado de Código" shows: ready for the next key.
    connect(&lista_, &etiquetas::ListaEtiquetas::listadoActualizado, this, [this] {
        if (mostrados_.listado())
            prepararListadoCodigo();
    });
    connect(&listado_, &TabListadoCodigo::buscarClave, this,
            [this] { BuscarClave(listado_.edClave()->text()); });
    connect(&listado_, &TabListadoCodigo::buscarNombre, this,
            [this] { BuscarNombre(listado_.edArticulo()->text()); });
    connect(&listado_, &TabListadoCodigo::dialogoClave, this, &CodigoComandos::edClaveF4);
    connect(&listado_, &TabListadoCodigo::dialogoNombre, this, &CodigoComandos::edArticuloF4);
    connect(&listado_, &TabListadoCodigo::agregar, this, &CodigoComandos::btnAgregarClick);
    connect(&codigo_, &TabCodigo::buscarClave, this, &CodigoComandos::edClaveFEnter);
    connect(&codigo_, &TabCodigo::dialogoClave, this, &CodigoComandos::edClaveFF4);
    connect(&listado_, &TabListadoCodigo::limpiarListado, this, &CodigoComandos::limpiarListado);
    connect(&codigo_, &TabCodigo::limpiarListado, this, &CodigoComandos::limpiarListado);
}

CodigoComandos::~CodigoComandos() = default;

// The new row's id; 0 when the article is gone (the list has said so).
int CodigoComandos::agregarLocalizado(int numEtiquetas) {
    return lista_.AgregarArticulo(localizado_.id, numEtiquetas, QString(), QString(), QString(),
                                  QDate::currentDate());
}

void CodigoComandos::mostrarError(const std::exception& e) {
    fb::relanzarConexionPerdida(e);
    sesion::mostrarError(ui_, e, ventana_.ventana());
}

TfrmBusqueda& CodigoComandos::busqueda() {
    if (!busqueda_)
        busqueda_ = std::make_unique<TfrmBusqueda>(lista_.fdTrans.conexion(), config_, ui_,
                                                   localizado_, ventana_.ventana());
    return *busqueda_;
}

void CodigoComandos::seleccionarParaLaSiguiente(QLineEdit* campo) {
    campo->selectAll();
    campo->setFocus();
}

bool CodigoComandos::localizar(const QStringList& lineas, const QString& parametro,
                               const QString& valor) {
    // The catalogue transaction is restarted, so each lookup sees what the ERP committed since.
    if (lista_.fdTransCat.active())
        lista_.fdTransCat.commit();
    lista_.fdTransCat.start();
    fb::Consulta& q = lista_.fdVarios;
    q.close();
    q.clear();
    for (const QString& l : lineas) q.add(l);
    q.setParam(parametro, valor);
    q.open();
    const bool encontrado = !q.isEmpty();
    if (encontrado) {
        ArticuloLocalizado& a = localizado_;
        a.clave = q.fieldByName("CLAVE_ARTICULO").toString();
        a.nombre = q.fieldByName("NOMBRE").toString();
        a.id = q.fieldByName("ARTICULO_ID").toInt();
    }
    q.close();
    return encontrado;
}

void CodigoComandos::noEncontrado(QLineEdit* clave) {
    ui_.mensaje(Icono::Advertencia, sesion::kTituloPrograma, kNoEncontrado, Boton::Ok,
                ventana_.ventana());
    listado_.btnAgregar()->setEnabled(false);
    localizado_.id = 0;
    seleccionarParaLaSiguiente(clave);
}

void CodigoComandos::mostrarLocalizado() {
    listado_.edClave()->setText(localizado_.clave);
    listado_.edArticulo()->setText(localizado_.nombre);
    listado_.btnAgregar()->setEnabled(true);
}

void CodigoComandos::BuscarClave(const QString& Clave) {
    const bool enCodigo = mostrados_.codigo();
    try {
        buscarClave(Clave, enCodigo);
    } catch (const std::exception& e) {
        mostrarError(e);
    }
    // However it ended, the next key read on "Código" replaces this one instead of joining it.
    if (enCodigo)
        seleccionarParaLaSiguiente(codigo_.edClaveF());
}

void CodigoComandos::buscarClave(const QString& clave, bool enCodigo) {
    if (ventana_.formatoSeleccionado().isEmpty()) {
        ui_.mensaje(Icono::Advertencia, sesion::kTituloCorto, sesion::kSeleccioneFormato, Boton::Ok,
                    ventana_.ventana());
        return;
    }
    if (!localizar(kPorClave, QStringLiteral("c_clave"), clave))
        return noEncontrado(enCodigo ? codigo_.edClaveF() : listado_.edClave());
    if (enCodigo)
        return agregarDelCodigo();
    mostrarLocalizado();
    listado_.btnAgregar()->setFocus();
}

// One label of the located article; printed at once and the list emptied again while
// "Imprimir automáticamente." is ticked.
//
// The row printed is the one just added, found by its id, rather than the list's first row:
// they differ when rows were left from a while unticked or from F4, and then the first row
// would print another article's label for the key just read.
void CodigoComandos::agregarDelCodigo() {
    const int id = agregarLocalizado(1);
    lista_.ActualizarListado();
    if (!codigo_.cheImprimirAuto()->isChecked())
        return;
    // The list is emptied even when the label could not be printed, as it is after a print.
    try {
        if (id != 0)
            imprimir(id);
    } catch (...) {
        lista_.LimpiarLista();
        throw;
    }
    lista_.LimpiarLista();
}

void CodigoComandos::imprimir(int etiqDetId) {
    // Without a printer chosen the engine could only fail with a text of its own.
    if (!ventana_.impresoraSeleccionada()) {
        ui_.mensaje(Icono::Advertencia, sesion::kTituloPrograma, sesion::kSeleccioneImpresora,
                    Boton::Ok, ventana_.ventana());
        return;
    }
    const QString formato = ventana_.formatoSeleccionado();
    const QString impresora = ventana_.textoImpresora();
    etiquetas::AnotacionCorrida anotacion(registro_, etiquetas::CorridaImpresa::Origen::Codigo,
                                          formato, impresora);
    anotacion.planear(1);
    anotacion.vigilar(
        [&] { salida_.Imprimir(1, etiqDetId, lista_.idEquipo(), formato, impresora, QString()); });
    const etiquetas::ModeloListado& m = lista_.modelo();
    for (int fila = 0; fila < m.rowCount(); ++fila)
        if (m.idFila(fila) == etiqDetId) {
            etiquetas::FilaImpresa impresa = etiquetas::filaImpresa(m, fila);
            impresa.etiquetas = 1;
            anotacion.enviada(impresa);
        }
}

void CodigoComandos::BuscarNombre(const QString& Nombre) {
    try {
        if (!localizar(kPorNombre, QStringLiteral("c_nombre"), Nombre))
            return noEncontrado(listado_.edClave());
        mostrarLocalizado();
        listado_.btnAgregar()->setFocus();
    } catch (const std::exception& e) {
        mostrarError(e);
    }
}

void CodigoComandos::btnAgregarClick() {
    if (!ocupado_.libre())
        return;
    try {
        QLineEdit* numero = listado_.edNumero();
        if (numero->text().isEmpty())
            numero->setText(QStringLiteral("1"));
        if (!localizado_.localizado()) {
            ui_.mensaje(Icono::Informacion, sesion::kTituloPrograma, kLocaliceArticulo, Boton::Ok,
                        ventana_.ventana());
            return;
        }
        agregarLocalizado(etiquetas::ListaEtiquetas::entero(numero->text()));
        lista_.ActualizarListado();
    } catch (const std::exception& e) {
        mostrarError(e);
    }
}

void CodigoComandos::edClaveF4() {
    if (!ocupado_.libre())
        return;
    listado_.btnAgregar()->setEnabled(false);
    busqueda().setDato(listado_.edClave()->text());
    if (busqueda().CargarClaves() > 0)
        mostrarLocalizado();
}

void CodigoComandos::edArticuloF4() {
    listado_.btnAgregar()->setEnabled(false);
    busqueda().setDato(listado_.edArticulo()->text());
    if (busqueda().CargarNombre() > 0) {
        mostrarLocalizado();
        listado_.edNumero()->setText(QStringLiteral("1"));
    }
}

void CodigoComandos::edClaveFEnter() {
    if (ocupado_.libre())
        BuscarClave(codigo_.edClaveF()->text());
}

// The chosen article is added and printed by the id of its new row; the list is not refreshed.
void CodigoComandos::edClaveFF4() {
    if (!ocupado_.libre())
        return;
    QLineEdit* clave = codigo_.edClaveF();
    busqueda().setDato(clave->text());
    if (busqueda().CargarClaves() <= 0)
        return;
    try {
        const int id =
            agregarLocalizado(etiquetas::ListaEtiquetas::entero(listado_.edNumero()->text()));
        clave->setText(localizado_.clave);
        if (id != 0)
            imprimir(id);
    } catch (const std::exception& e) {
        mostrarError(e);
    }
    seleccionarParaLaSiguiente(clave);
}

void CodigoComandos::limpiarListado() {
    try {
        lista_.LimpiarLista();
    } catch (const std::exception& e) {
        mostrarError(e);
    }
}

void CodigoComandos::pCodigoShow() {
    // Also shown before the sign-in, when there is no list to clear yet.
    if (lista_.fdTrans.conexion().conectada())
        limpiarListado();
    listado_.edClave()->setFocus();
}

void CodigoComandos::CodigoFastShow() {
    limpiarListado();
    codigo_.cheImprimirAuto()->setChecked(true);
    codigo_.edClaveF()->setFocus();
}

void CodigoComandos::prepararListadoCodigo() {
    listado_.edClave()->clear();
    listado_.edArticulo()->clear();
    listado_.edNumero()->setText(QStringLiteral("1"));
    listado_.edClave()->setFocus();
}

}  // namespace fuentes
