/*
 * Wires the Personalizar tab's buttons to its commands. Agregar checks the typed fields and draws
 * a number. In a fresh list transaction it then either refuses a duplicate or inserts and commits,
 * and it refreshes the list in both cases. Importar asks for confirmation and a workbook, empties
 * the Alta log, and hands the path to ImportacionPersonalizada.
 */
#include "PersonalizarComandos.h"

#include <QLineEdit>
#include <QPushButton>
#include <utility>

#include "TabPersonalizar.h"
#include "labels/ContextoComandos.h"
#include "labels/ListaEtiquetas.h"
#include "labels/Ocupado.h"
#include "labels/VentanaSalida.h"
#include "libro/DialogoAbrir.h"
#include "platform/Ui.h"
#include "session/Textos.h"
#include "ui_TabPersonalizar.h"

namespace fuentes {

using plataforma::Boton;
using plataforma::Icono;

PersonalizarComandos::PersonalizarComandos(const etiquetas::ContextoComandos& contexto,
                                           TabPersonalizar& tab,
                                           std::function<void()> vaciarBitacoraAlta, QObject* padre)
    : QObject(padre),
      lista_(contexto.lista),
      ventana_(contexto.ventana),
      ui_(contexto.ui),
      ocupado_(contexto.ocupado),
      sAbrir_(contexto.dialogo),
      tab_(tab),
      vaciarBitacoraAlta_(std::move(vaciarBitacoraAlta)),
      alta_(contexto.lista),
      importacion_(contexto.lista, contexto.ventana, contexto.ui, contexto.ocupado) {
    const Ui::TabPersonalizar& c = tab_.controles();
    connect(c.btnPersonalizarAdd, &QPushButton::clicked, this,
            &PersonalizarComandos::btnPersonalizarAddClick);
    connect(c.btnImportarP, &QPushButton::clicked, this, &PersonalizarComandos::btnImportarPClick);
    connect(c.btnLimpiarListadoP, &QPushButton::clicked, this, [this] { lista_.LimpiarLista(); });
}

void PersonalizarComandos::advertir(const QString& titulo, const QString& texto) {
    ui_.mensaje(Icono::Advertencia, titulo, texto, Boton::Ok, ventana_.ventana());
}

void PersonalizarComandos::tPersonalizarShow() {
    lista_.LimpiarLista();
}

void PersonalizarComandos::btnPersonalizarAddClick() {
    // While another list command runs, the click is ignored without a message.
    if (!ocupado_.libre())
        return;
    const Ui::TabPersonalizar& c = tab_.controles();
    const QString descripcion = c.edPDescripcion->text();
    // The description, then the bar code, are required; the text key may be left empty.
    if (descripcion.isEmpty())
        return advertir(sesion::kTituloPrograma, kFaltaDescripcion);
    if (c.edPClvBarra->text().isEmpty())
        return advertir(sesion::kTituloPrograma, kFaltaClaveBarras);
    // A number from 0 to 9998. Together with the description, it is what existeNumero checks for a
    // duplicate.
    const int numero = static_cast<int>(aleatorio_.bounded(9999));
    // Any open list transaction is committed first, so the check and the insert share a new one.
    if (lista_.fdTrans.active())
        lista_.fdTrans.commit();
    lista_.fdTrans.start();
    if (alta_.existeNumero(descripcion, numero)) {
        // On a duplicate nothing is inserted, and the transaction started above is left open.
        advertir(sesion::kTituloPrograma, AltaPersonalizada::kAgregadoPreviamente);
    } else {
        alta_.insertar(numero, c.edPClvTexto->text(), c.edPClvBarra->text(), descripcion);
        lista_.fdTrans.commit();
    }
    lista_.ActualizarListado();
}

void PersonalizarComandos::btnImportarPClick() {
    if (!ocupado_.libre())
        return;
    if (ui_.mensaje(Icono::Advertencia, sesion::kTituloCorto, kConfirmaImportar,
                    Boton::Si | Boton::No, ventana_.ventana()) != Boton::Si)
        return;
    const QString ruta = sAbrir_.Execute();
    if (ruta.isEmpty())
        return;
    // Reached only once a path is chosen; cancelling the dialog leaves the Alta log as it was.
    vaciarBitacoraAlta_();
    importacion_.importar(ruta);
}

}  // namespace fuentes
