/*
 * Wires the four document tabs' load buttons, Enter-to-advance fields and clear buttons, and turns
 * each load press into one document load. Inventory's handler calls cargarDocumento directly,
 * while the other three go through cargarClase with a static Clase naming their kind codes and
 * refusal text. A load pressed while another command holds the window is dropped. cargarDocumento
 * checks the folio, then hands Carga a callback that renews the catalogue transaction for
 * purchases, checks the lots option against the kind and returns the load statement, or no
 * statement when the option is refused.
 */
#include "DocumentoComandos.h"

#include <QShortcut>

#include "Carga.h"
#include "ListasSeleccion.h"
#include "database/Utilerias.h"
#include "fb/Transaccion.h"
#include "labels/ListaEtiquetas.h"
#include "labels/Ocupado.h"
#include "platform/Ui.h"
#include "session/Textos.h"

namespace fuentes {

using plataforma::Icono;

namespace {

// "&Limpiar listado" of a document tab, which Escape presses while the tab shows: the shortcut
// belongs to the tab, so it is live only while the tab is visible.
void limpiarConEscape(QWidget* tab, QPushButton* limpiar) {
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), tab);
    // WindowShortcut: Escape fires whichever widget of the tab's window has the focus, not only
    // one inside the tab.
    escape->setContext(Qt::WindowShortcut);
    QObject::connect(escape, &QShortcut::activated, limpiar, &QPushButton::click);
}

}  // namespace

DocumentoComandos::DocumentoComandos(etiquetas::ListaEtiquetas& lista, plataforma::Ui& ui,
                                     etiquetas::Ocupado& ocupado, Carga& carga,
                                     ListasSeleccion& listas, Tabs tabs, QObject* padre)
    : QObject(padre),
      lista_(lista),
      ui_(ui),
      ocupado_(ocupado),
      carga_(carga),
      listas_(listas),
      tabs_(tabs) {
    const auto& in = tabs_.inventario.ui;
    const auto& cm = tabs_.compras.ui;
    const auto& ve = tabs_.ventas.ui;
    const auto& pv = tabs_.puntoVenta.ui;
    connect(in.btnCargar, &QPushButton::clicked, this, &DocumentoComandos::btnCargarClick);
    connect(cm.btnCargaCompra, &QPushButton::clicked, this,
            &DocumentoComandos::btnCargaCompraClick);
    connect(ve.btnCargaVT, &QPushButton::clicked, this, &DocumentoComandos::btnCargaVTClick);
    connect(pv.btnCargarPV, &QPushButton::clicked, this, &DocumentoComandos::btnCargarPVClick);
    // Each filter is a child of its tab and is deleted with it; Enter in the kind box and in the
    // folio field moves on as Tab would.
    new AvanceConEnter(&tabs_.inventario, {in.dbConcepto, in.edFolio});
    new AvanceConEnter(&tabs_.compras, {cm.cbDocumento, cm.edFolioCompra});
    new AvanceConEnter(&tabs_.ventas, {ve.cboVenta, ve.edFolioVta});
    new AvanceConEnter(&tabs_.puntoVenta, {pv.cboPVenta, pv.edFolioPV});
    const std::pair<QWidget*, QPushButton*> limpiar[] = {{&tabs_.inventario, in.btnLimpiarIN},
                                                         {&tabs_.compras, cm.btnLimpiarCM},
                                                         {&tabs_.ventas, ve.btnLimpiarVE},
                                                         {&tabs_.puntoVenta, pv.btnLimpiarPV}};
    // Every clear button empties the same workstation list, whichever tab it sits on.
    for (const auto& [tab, boton] : limpiar) {
        connect(boton, &QPushButton::clicked, this, [this] { lista_.LimpiarLista(); });
        limpiarConEscape(tab, boton);
    }
}

void DocumentoComandos::dInventarioShow() {
    lista_.LimpiarLista();
    // The concepts are read afresh: whatever the catalogue transaction saw is let go.
    if (lista_.fdTransCat.active())
        lista_.fdTransCat.rollback();
    // Started whether or not it was active, so the concept query below reads in a fresh
    // transaction.
    lista_.fdTransCat.start();
    // The query yields an ID and a DATO column; "ID" names the column kept as each entry's key.
    listas_.llenar(listas_.fdDatos,
                   {"select c.concepto_in_id as ID, ", "c.nombre AS DATO from conceptos_in c ",
                    "order by c.nombre"},
                   tabs_.inventario.ui.dbConcepto, QStringLiteral("ID"));
}

void DocumentoComandos::documentoShow() {
    lista_.LimpiarLista();
}

void DocumentoComandos::btnCargarClick() {
    // Without a free window the press does nothing, not even a message.
    if (!ocupado_.libre())
        return;
    const auto& in = tabs_.inventario.ui;
    const QVariant concepto = ListasSeleccion::clave(in.dbConcepto);
    // An invalid key means no concept is chosen: the user is told and nothing loads.
    if (!concepto.isValid()) {
        ui_.mensaje(Icono::Informacion, QString(), kSeleccioneConcepto);
        return;
    }
    // Inventory passes no Clase, so the lots option is not checked against a kind code.
    cargarDocumento(TipoDocumento::Inventario, concepto.toString(), in.edFolio->text(),
                    in.cheLotesSeriesIN->isChecked(), in.cheMostrarComponentes->isChecked(),
                    nullptr);
}

void DocumentoComandos::btnCargaCompraClick() {
    // Static, so the Clase and its reference to the static refusal text outlive every call.
    static const Clase compras{TipoDocumento::Compras, "CR", kSoloCompra};
    const auto& cm = tabs_.compras.ui;
    cargarClase(compras, cm.cbDocumento->currentText(), cm.edFolioCompra->text(),
                cm.cheLotesSeriesCM->isChecked(), false);
}

void DocumentoComandos::btnCargaVTClick() {
    static const Clase ventas{TipoDocumento::Ventas, "FR", kSoloVenta};
    const auto& ve = tabs_.ventas.ui;
    cargarClase(ventas, ve.cboVenta->currentText(), ve.edFolioVta->text(),
                ve.cheLotesSeriesVE->isChecked(), ve.cheMostrarCompVta->isChecked());
}

void DocumentoComandos::btnCargarPVClick() {
    static const Clase puntoVenta{TipoDocumento::PuntoVenta, "VD", kSoloPuntoVenta};
    const auto& pv = tabs_.puntoVenta.ui;
    cargarClase(puntoVenta, pv.cboPVenta->currentText(), pv.edFolioPV->text(),
                pv.cheLotesSeriesPV->isChecked(), pv.cheMostrarCompPV->isChecked());
}

// The kind is the first character of the box's text, exactly as typed.
void DocumentoComandos::cargarClase(const Clase& clase, const QString& texto, const QString& folio,
                                    bool lotes, bool sinComponentes) {
    if (!ocupado_.libre())
        return;
    cargarDocumento(clase.tipo, texto.left(1), folio, lotes, sinComponentes, &clase);
}

void DocumentoComandos::cargarDocumento(TipoDocumento tipo, const QString& documento,
                                        const QString& folio, bool lotes, bool sinComponentes,
                                        const Clase* clase) {
    if (folio.isEmpty()) {
        ui_.mensaje(Icono::Informacion, QString(), kEscribaFolio);
        return;
    }
    carga_.cargar([&]() -> std::optional<SentenciaCarga> {
        // Only purchases commit and restart the catalogue transaction before loading.
        if (tipo == TipoDocumento::Compras) {
            if (lista_.fdTransCat.active())
                lista_.fdTransCat.commit();
            lista_.fdTransCat.start();
        }
        if (lotes) {
            // With codes "CR", the text "Compra" gives kind "C", which is found and the lots
            // columns show; "Orden" gives "O", which is not, and the warning ends the load. The
            // empty test is needed because contains("") is true.
            if (clase && (documento.isEmpty() ||
                          !QString::fromLatin1(clase->codigosConLotes).contains(documento))) {
                ui_.mensaje(Icono::Advertencia, sesion::kTituloCorto, clase->rechazo);
                return std::nullopt;
            }
            lista_.MostrarColumnasLotes(true);
        }
        // The folio goes into the statement as bd::JustificarFolio returns it, not as typed.
        return cargaDocumento(tipo, documento, bd::JustificarFolio(folio), lotes, sinComponentes);
    });
}

}  // namespace fuentes
