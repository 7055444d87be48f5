/*
 * Fills the pick lists of the line/group, classifier and stock tabs and turns each tab's choices
 * into a bulk load. A show handler empties the list, restarts the catalogue transaction and
 * refills that tab's picks; ticking a box fills the dependent pick from the first pick's key. Each
 * "Cargar" handler returns at once while the list is busy, warns when a required pick is empty,
 * and otherwise hands Carga::cargar a closure that builds the statement from the picks. The
 * price-change box and date on each tab become an optional date, present only while ticked.
 */
#include "CatalogoComandos.h"

#include <QDate>

#include "Carga.h"
#include "ListasSeleccion.h"
#include "SentenciaCarga.h"
#include "fb/Transaccion.h"
#include "labels/ListaEtiquetas.h"
#include "labels/Ocupado.h"
#include "platform/Ui.h"
#include "session/Textos.h"

namespace fuentes {

using plataforma::Icono;

namespace {

// A "Con cambio de precio" box: its picker is usable only while it is ticked, and every click
// brings the picker back to today.
void enlazarCambioPrecio(QCheckBox* caja, QDateEdit* fecha) {
    // The picker is the connection's context object, so the connection ends when the picker is
    // destroyed.
    QObject::connect(caja, &QCheckBox::clicked, fecha, [caja, fecha] {
        fecha->setEnabled(caja->isChecked());
        fecha->setDate(QDate::currentDate());
    });
}

// Puts a tab's price change back to unticked, disabled and today, so each visit to a tab starts
// with no price change.
void reiniciarCambioPrecio(QCheckBox* caja, QDateEdit* fecha) {
    caja->setChecked(false);
    fecha->setEnabled(false);
    fecha->setDate(QDate::currentDate());
}

// A date left in a disabled picker never reaches the statement: unticked gives nullopt, and ticked
// gives the picker's date.
std::optional<QDate> cambioPrecio(const QCheckBox* caja, const QDateEdit* fecha) {
    return caja->isChecked() ? std::optional<QDate>(fecha->date()) : std::nullopt;
}

}  // namespace

// Every tab, the list and the engine are held by reference and must outlive this object; the
// constructor only wires signals to the handlers below.
CatalogoComandos::CatalogoComandos(etiquetas::ListaEtiquetas& lista, plataforma::Ui& ui,
                                   etiquetas::Ocupado& ocupado, Carga& carga,
                                   ListasSeleccion& listas, TabLineasGrupos& linGrp,
                                   TabClasificador& clasificado, TabExistencias& existencias,
                                   QObject* padre)
    : QObject(padre),
      lista_(lista),
      ui_(ui),
      ocupado_(ocupado),
      carga_(carga),
      listas_(listas),
      linGrp_(linGrp),
      clasificado_(clasificado),
      existencias_(existencias) {
    const auto& l = linGrp_.ui;
    connect(l.rLinea, &QRadioButton::clicked, this, &CatalogoComandos::rLineaClick);
    connect(l.rGrupo, &QRadioButton::clicked, this, &CatalogoComandos::rGrupoClick);
    connect(l.btnCargarLG, &QPushButton::clicked, this, &CatalogoComandos::btnCargarLGClick);
    enlazarCambioPrecio(l.cheLinGrp, l.dFechaLinGrp);
    new AvanceConEnter(&linGrp_, {l.dbDatoLinGrp});

    const auto& c = clasificado_.ui;
    connect(c.cheClasificadorValor, &QCheckBox::clicked, this,
            &CatalogoComandos::cheClasificadorValorClick);
    connect(c.btnCargarClasificador, &QPushButton::clicked, this,
            &CatalogoComandos::btnCargarClasificadorClick);
    enlazarCambioPrecio(c.cheFechaNPClasif, c.dtFechaNPClasif);
    new AvanceConEnter(&clasificado_, {c.dbClasificador, c.dbValorClasificador});

    const auto& e = existencias_.ui;
    connect(e.cheLocalizacion, &QCheckBox::clicked, this, &CatalogoComandos::cheLocalizacionClick);
    connect(e.btnCargaExistencia, &QPushButton::clicked, this,
            &CatalogoComandos::btnCargaExistenciaClick);
    enlazarCambioPrecio(e.cheCambioPreExt, e.dFechaPreExt);
    new AvanceConEnter(&existencias_, {e.dbAlmacen, e.dFecha, e.dFechaNvo, e.dbLocalizacion});
    // Both stock dates start at today; ExistenciasShow sets them again on every show.
    e.dFecha->setDate(QDate::currentDate());
    e.dFechaNvo->setDate(QDate::currentDate());

    // The three clear buttons share one handler that only empties the list, leaving the picks as
    // they are.
    for (QPushButton* limpiar : {l.btnLimpiarLG, c.btnLimpiarClasificador, e.btnLimpiarExistencia})
        connect(limpiar, &QPushButton::clicked, this, [this] { lista_.LimpiarLista(); });
}

void CatalogoComandos::aviso(const QString& titulo, const QString& texto) {
    ui_.mensaje(Icono::Informacion, titulo, texto);
}

// Committing an open transaction before starting means start always runs on an inactive one, and
// the next reads see what was committed since the last fill.
void CatalogoComandos::reiniciarCatalogo() {
    if (lista_.fdTransCat.active())
        lista_.fdTransCat.commit();
    lista_.fdTransCat.start();
}

// The list is emptied before the pick is refilled; the pick is keyed by the ID column.
void CatalogoComandos::llenarDatos(const QStringList& lineas, QComboBox* lookup) {
    lista_.LimpiarLista();
    reiniciarCatalogo();
    listas_.llenar(listas_.fdDatos, lineas, lookup, QStringLiteral("ID"));
}

void CatalogoComandos::CargaLineas() {
    // Recorded before the fill, this flag is what marcarDatosListados reads to learn what "Dato"
    // lists.
    datosDeGrupos_ = false;
    llenarDatos({"SELECT L.LINEA_ARTICULO_ID AS ID, ", "L.NOMBRE AS DATO FROM LINEAS_ARTICULOS L ",
                 "ORDER BY L.NOMBRE"},
                linGrp_.ui.dbDatoLinGrp);
}

void CatalogoComandos::CargaGrupos() {
    datosDeGrupos_ = true;
    llenarDatos({"SELECT G.grupo_linea_id AS ID, ", "G.NOMBRE AS DATO FROM GRUPOS_LINEAS G ",
                 "ORDER BY G.NOMBRE"},
                linGrp_.ui.dbDatoLinGrp);
}

void CatalogoComandos::CargarClasificadores() {
    llenarDatos({"SELECT C.nombre AS DATO, C.clasificador_id AS ID", "FROM CLASIFICADORES_CAT C ",
                 "ORDER BY C.NOMBRE"},
                clasificado_.ui.dbClasificador);
}

// Each visit goes back to lines, whatever was chosen before.
void CatalogoComandos::pLinGrpShow() {
    const auto& l = linGrp_.ui;
    l.rLinea->setChecked(true);
    CargaLineas();
    reiniciarCambioPrecio(l.cheLinGrp, l.dFechaLinGrp);
}

// A refused switch puts the choice back on what "Dato" still lists, so that "Cargar" never
// takes a line for a group.
void CatalogoComandos::rLineaClick() {
    // While the list is busy nothing is refilled, and the radio choice is set back instead.
    if (ocupado_.libre())
        CargaLineas();
    else
        marcarDatosListados();
}

void CatalogoComandos::rGrupoClick() {
    if (ocupado_.libre())
        CargaGrupos();
    else
        marcarDatosListados();
}

// Example: with lines listed (flag false), clicking "Grupo" while busy ticks rLinea again.
void CatalogoComandos::marcarDatosListados() {
    (datosDeGrupos_ ? linGrp_.ui.rGrupo : linGrp_.ui.rLinea)->setChecked(true);
}

// The value box starts unticked and its pick disabled, so the load goes by classifier alone until
// the box is ticked.
void CatalogoComandos::pClasificadoShow() {
    const auto& c = clasificado_.ui;
    CargarClasificadores();
    c.cheClasificadorValor->setChecked(false);
    c.dbValorClasificador->setEnabled(false);
    reiniciarCambioPrecio(c.cheFechaNPClasif, c.dtFechaNPClasif);
}

// The values are listed in their position order within the chosen classifier, keyed by DATO_ID.
void CatalogoComandos::cheClasificadorValorClick() {
    const auto& c = clasificado_.ui;
    c.dbValorClasificador->setEnabled(true);
    const QVariant clasificador = ListasSeleccion::clave(c.dbClasificador);
    if (!clasificador.isValid())
        return aviso(QString(), kSeleccioneUnValor);
    listas_.llenar(listas_.fdDatos2,
                   {"select cv.valor AS DATO, cv.valor_clasif_id AS DATO_ID ",
                    "from clasificadores_cat_valores cv ",
                    "where cv.clasificador_id = :n_clasificador_id ", "order by cv.posicion"},
                   c.dbValorClasificador, QStringLiteral("DATO_ID"),
                   QStringLiteral("n_clasificador_id"), clasificador.toInt());
}

// Only warehouses without a special type are listed: the left join leaves tipo_almacen null for
// those with no ALMACENES_ESPECIALES row.
void CatalogoComandos::ExistenciasShow() {
    const auto& e = existencias_.ui;
    lista_.LimpiarLista();
    reiniciarCatalogo();
    e.dFecha->setDate(QDate::currentDate());
    e.dFechaNvo->setDate(QDate::currentDate());
    listas_.llenar(listas_.fdDatos,
                   {"select a.almacen_id as ID, ", "a.nombre DATO from Almacenes a ",
                    "left join ALMACENES_ESPECIALES ae ", "on ae.almacen_id = a.almacen_id ",
                    "where ae.tipo_almacen is null ", "order by a.nombre"},
                   e.dbAlmacen, QStringLiteral("ID"));
    // Preselects the warehouse whose key is kAlmacenPreseleccionado.
    ListasSeleccion::elegir(e.dbAlmacen, kAlmacenPreseleccionado);
    e.dbAlmacen->setMaxVisibleItems(5);
    reiniciarCambioPrecio(e.cheCambioPreExt, e.dFechaPreExt);
}

// Lists each distinct non-empty localization of the chosen warehouse; DATO_ID is a constant 0, so
// the pick is keyed by DATO, the localization text itself.
void CatalogoComandos::cheLocalizacionClick() {
    const auto& e = existencias_.ui;
    e.dbLocalizacion->setEnabled(true);
    const QVariant almacen = ListasSeleccion::clave(e.dbAlmacen);
    if (!almacen.isValid())
        return aviso(QString(), kSeleccioneAlmacen);
    listas_.llenar(
        listas_.fdDatos2,
        {"SELECT n.localizacion as DATO, 0 AS DATO_ID FROM niveles_articulos n ",
         "where n.almacen_id = :n_almacen_id  ", "and not n.localizacion is null ",
         "and n.localizacion <>''", "group by n.localizacion ", "order by n.localizacion"},
        e.dbLocalizacion, QStringLiteral("DATO"), QStringLiteral("n_almacen_id"), almacen.toInt());
}

void CatalogoComandos::btnCargarLGClick() {
    if (!ocupado_.libre())
        return;
    const auto& l = linGrp_.ui;
    const QVariant id = ListasSeleccion::clave(l.dbDatoLinGrp);
    if (!id.isValid())
        return aviso(sesion::kTituloPrograma, kSeleccioneDato);
    // The "Grupo" radio decides line or group, and marcarDatosListados keeps it matching what
    // "Dato" lists.
    carga_.cargar([&] {
        return cargaLineaGrupo(l.rGrupo->isChecked(), id.toString(),
                               cambioPrecio(l.cheLinGrp, l.dFechaLinGrp));
    });
}

void CatalogoComandos::btnCargarClasificadorClick() {
    if (!ocupado_.libre())
        return;
    const auto& c = clasificado_.ui;
    const QVariant clasificador = ListasSeleccion::clave(c.dbClasificador);
    if (!clasificador.isValid())
        return aviso(sesion::kTituloPrograma, kSeleccioneDato);
    // With the value box ticked the value's key is sent instead of the classifier's: classifier 3
    // with value 12 ticked loads by "12" with porValor true.
    const bool porValor = c.cheClasificadorValor->isChecked();
    const QVariant valor = ListasSeleccion::clave(c.dbValorClasificador);
    if (porValor && !valor.isValid())
        return aviso(sesion::kTituloPrograma, kSeleccioneValor);
    carga_.cargar([&] {
        return cargaClasificador(porValor, (porValor ? valor : clasificador).toString(),
                                 cambioPrecio(c.cheFechaNPClasif, c.dtFechaNPClasif));
    });
}

void CatalogoComandos::btnCargaExistenciaClick() {
    if (!ocupado_.libre())
        return;
    const auto& e = existencias_.ui;
    const QVariant almacen = ListasSeleccion::clave(e.dbAlmacen);
    if (!almacen.isValid())
        return aviso(QString(), kSeleccioneAlmacen);
    // Optional parts are filled only while their box is ticked: creadosDesde follows cheNuevos,
    // and localizacion follows cheLocalizacion.
    FiltroExistencias f;
    f.almacen = almacen.toInt();
    f.fecha = e.dFecha->date();
    if (e.cheNuevos->isChecked())
        f.creadosDesde = e.dFechaNvo->date();
    f.soloActivos = e.cheActivos->isChecked();
    if (e.cheLocalizacion->isChecked())
        f.localizacion = ListasSeleccion::clave(e.dbLocalizacion).toString();  // null: none
    f.cambioPrecio = cambioPrecio(e.cheCambioPreExt, e.dFechaPreExt);
    carga_.cargar([&] { return cargaExistencias(f); });
}

}  // namespace fuentes
