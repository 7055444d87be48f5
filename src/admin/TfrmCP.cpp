/*
 * Runs the user and permission dialog over one shared transaction. fdUsuarios feeds
 * ModeloUsuarios, fdOtrosUsuarios fills the copy panel's user list, and fdQuery is reused through
 * prepararConsulta for every permission read and write. A requested show commits what was pending,
 * starts a fresh transaction, loads the grid, builds the permission tree and ticks the current
 * user's grants. Changing the grid's current row reloads the ticks. Saving or copying grants first
 * requires saved user edits, then writes through fdQuery, and reabrir commits and reloads with the
 * first user current.
 */
#include "TfrmCP.h"

#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidgetItemIterator>

#include "ArbolPermisos.h"
#include "ModeloUsuarios.h"
#include "fb/ActualizadorCache.h"
#include "fb/Transaccion.h"
#include "platform/Ui.h"
#include "session/Textos.h"
#include "ui_TfrmCP.h"

namespace admin {

namespace {

// One catalogue row. ID_PERMISO links it to its children's ID_PADRE, and REFERENCIA is both the
// node's text and the key grants are matched by.
struct Permiso {
    int id;
    QString referencia;
};

}  // namespace

TfrmCP::TfrmCP(fb::Transaccion& transaccion, plataforma::Ui& plataforma,
               std::function<int()> nuevoUsuarioId, QWidget* parent)
    : QDialog(parent),
      fdTrans(transaccion),
      plataforma_(plataforma),
      nuevoUsuarioId_(std::move(nuevoUsuarioId)),
      ui(std::make_unique<Ui::TfrmCP>()),
      fdUsuarios(transaccion.conexion(), transaccion),
      fdOtrosUsuarios(transaccion.conexion(), transaccion),
      fdQuery(transaccion.conexion(), transaccion) {
    ui->setupUi(this);
    // The copy panel stays hidden until btnCopiarPermisosClick fills it.
    ui->pOtrosUsuario->hide();
    fdUsuarios.add(QStringLiteral("select * from ZELVAN_ETIQUETADO_USER"));
    fdUsuarios.add(QStringLiteral("order by nombre"));
    // The model reads and edits fdUsuarios's rows in place. fdUsuarios is only opened in FormShow,
    // so the model shows no rows until then.
    modelo_ = new ModeloUsuarios(fdUsuarios.filas(), this);
    ui->wdbUsuario->setModel(modelo_);
    // A click flips the indicator before sectionClicked fires, so the handler below reads the
    // order just chosen.
    ui->wdbUsuario->horizontalHeader()->setSortIndicatorShown(true);

    // Told once the grid's editor has closed: a box over a closing editor would make it
    // commit again.
    connect(
        modelo_, &ModeloUsuarios::nombreRepetido, this,
        [this](const QString& nombre) {
            plataforma_.mensaje(plataforma::Icono::Advertencia, sesion::kTituloCorto,
                                "El usuario " + nombre + " ya existe; escriba otro nombre.",
                                plataforma::Boton::Ok, this);
        },
        Qt::QueuedConnection);
    // recargarGrid also moves the current row. recargando_ keeps those moves from querying grants,
    // because its callers load grants themselves when needed.
    connect(ui->wdbUsuario->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& actual, const QModelIndex& anterior) {
                if (!recargando_ && actual.row() != anterior.row())
                    CargaPermisos(usuarioActual());
            });
    connect(ui->wdbUsuario->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] {
        ui->wdbUsuario->confirmarEdicion();
        QHeaderView* titulo = ui->wdbUsuario->horizontalHeader();
        modelo_->sort(0, titulo->sortIndicatorOrder());
    });
    connect(ui->wdbUsuario, &GridUsuarios::agregarPedido, this, &TfrmCP::agregarUsuario);
    connect(ui->wdbUsuario, &GridUsuarios::borrarPedido, this, &TfrmCP::borrarUsuario);
    // itemChanged also fires for check states set by the program. tildado's flag and the signal
    // blockers in the loaders keep those changes from spreading.
    connect(ui->tvPermisos, &QTreeWidget::itemChanged, this, &TfrmCP::tildado);
    connect(ui->btnGuardarUsuarios, &QPushButton::clicked, this, &TfrmCP::btnGuardarUsuariosClick);
    connect(ui->btnGrabarPermisos, &QPushButton::clicked, this, &TfrmCP::btnGrabarPermisosClick);
    connect(ui->btnCopiarPermisos, &QPushButton::clicked, this, &TfrmCP::btnCopiarPermisosClick);
    connect(ui->btnCopiar, &QPushButton::clicked, this, &TfrmCP::btnCopiarClick);
    connect(ui->btnCancelar, &QPushButton::clicked, this, &TfrmCP::btnCancelarClick);
}

TfrmCP::~TfrmCP() = default;

void TfrmCP::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Shows from the window system, such as restoring a minimized window, keep the current state.
    // Only a show the program asks for reloads.
    if (!evento->spontaneous())
        FormShow();
}

void TfrmCP::FormShow() {
    // Pending work is committed before a new transaction starts, so the lists read committed data.
    fdTrans.commit();
    fdTrans.start();
    abrirUsuarios();
    CargaTablaPermisos();
    CargaPermisos(usuarioActual());
}

void TfrmCP::abrirUsuarios() {
    fdUsuarios.close();
    fdUsuarios.open();
    recargarGrid(0);
    // Blocked so that sortIndicatorChanged reaches no one. The rows already arrive sorted by name
    // from the query's order by.
    const QSignalBlocker quieto(ui->wdbUsuario->horizontalHeader());
    ui->wdbUsuario->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
}

void TfrmCP::recargarGrid(int usuarioId) {
    recargando_ = true;
    modelo_->recargar();
    int fila = 0;
    // With no match, for example usuarioId 0 or a user no longer listed, fila stays 0 and the
    // first row becomes current. If two rows share the id, the last one wins.
    for (int i = 0; i < modelo_->rowCount(); ++i)
        if (modelo_->usuarioId(i) == usuarioId)
            fila = i;
    seleccionarFila(fila);
    recargando_ = false;
}

void TfrmCP::reabrir() {
    fdTrans.commit();
    fdTrans.start();
    abrirUsuarios();
    CargaPermisos(usuarioActual());
}

void TfrmCP::seleccionarFila(int fila) {
    if (fila < 0 || fila >= modelo_->rowCount())
        return;
    ui->wdbUsuario->setCurrentIndex(modelo_->index(fila, 0));
}

int TfrmCP::usuarioActual() const {
    const int fila = ui->wdbUsuario->currentIndex().row();
    // 0 stands for no user. CargaPermisos(0) then leaves every node unticked unless user 0 has
    // grants.
    return fila >= 0 && fila < modelo_->rowCount() ? modelo_->usuarioId(fila) : 0;
}

void TfrmCP::prepararConsulta(const QStringList& lineas) {
    // Closed before its text is replaced. Callers set whatever parameters the new text needs.
    fdQuery.close();
    fdQuery.clear();
    for (const QString& l : lineas) fdQuery.add(l);
}

void TfrmCP::CargaTablaPermisos() {
    const QSignalBlocker quieto(ui->tvPermisos);
    ui->tvPermisos->clear();
    // Children of `padre` (a top node when null), in the order the database returns them.
    auto hijos = [this](const QVariant& padre) {
        if (padre.isValid()) {
            prepararConsulta({QStringLiteral(
                "SELECT * FROM ZELVAN_ETIQUETADO_IDPERMISOS WHERE ID_PADRE = :n_padre")});
            fdQuery.setParam(QStringLiteral("n_padre"), padre);
        } else {
            // ID_PADRE = NULL would match nothing in SQL, so top nodes need IS NULL in the text
            // instead of a parameter.
            prepararConsulta({QStringLiteral(
                "SELECT * FROM ZELVAN_ETIQUETADO_IDPERMISOS WHERE ID_PADRE IS NULL")});
        }
        fdQuery.open();
        QVector<Permiso> r;
        for (fdQuery.first(); !fdQuery.eof(); fdQuery.next())
            r.append({fdQuery.fieldByName(QStringLiteral("ID_PERMISO")).toInt(),
                      fdQuery.fieldByName(QStringLiteral("REFERENCIA")).toString()});
        // Closed, and the results copied out, before returning, so the nested calls below can
        // reuse fdQuery while walking an outer list.
        fdQuery.close();
        return r;
    };
    auto nodo = [](const Permiso& p) {
        auto* n = new QTreeWidgetItem(QStringList{p.referencia});
        n->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Every node starts unticked. CargaPermisos sets the real states.
        setEstadoPermiso(n, kNoConcedido);
        return n;
    };
    // Three nested loops build top nodes, their children and grandchildren only. Catalogue entries
    // deeper than that are not shown.
    for (const Permiso& raiz : hijos({})) {
        QTreeWidgetItem* nodoRaiz = nodo(raiz);
        ui->tvPermisos->addTopLevelItem(nodoRaiz);
        for (const Permiso& hijo : hijos(raiz.id)) {
            QTreeWidgetItem* nodoHijo = nodo(hijo);
            nodoRaiz->addChild(nodoHijo);
            for (const Permiso& nieto : hijos(hijo.id)) nodoHijo->addChild(nodo(nieto));
        }
    }
    ui->tvPermisos->expandAll();
}

void TfrmCP::CargaPermisos(int IdUsuario) {
    // Blocked so that setting each node's state does not run tildado and propagate it.
    const QSignalBlocker quieto(ui->tvPermisos);
    prepararConsulta({QStringLiteral("select p.referencia from zelvan_etiquetado_user_priv u "),
                      QStringLiteral("inner join zelvan_etiquetado_idpermisos p on p.id_permiso "
                                     "= u.id_permiso "),
                      QStringLiteral("where u.usuario_id = :n_UsuarioId "),
                      QStringLiteral("and p.referencia = :c_Permiso")});
    // One query runs per node, matched by REFERENCIA. For example, 3 top nodes with 4 children
    // each run 15 queries.
    for (QTreeWidgetItemIterator it(ui->tvPermisos); *it; ++it) {
        fdQuery.setParam(QStringLiteral("n_UsuarioId"), IdUsuario);
        fdQuery.setParam(QStringLiteral("c_Permiso"), (*it)->text(0));
        fdQuery.open();
        setEstadoPermiso(*it, fdQuery.isEmpty() ? kNoConcedido : kConcedido);
    }
    fdQuery.close();
    // A quiet change draws nothing by itself.
    ui->tvPermisos->viewport()->update();
}

void TfrmCP::tildado(QTreeWidgetItem* nodo) {
    // propagarPermiso's own check-state changes fire itemChanged again. The flag makes those
    // nested calls return, so only the clicked node propagates.
    if (cambiandoEstados_)
        return;
    cambiandoEstados_ = true;
    propagarPermiso(nodo);
    cambiandoEstados_ = false;
}

void TfrmCP::GuardarPermisos(int IdUsuario) {
    // Deleting first and then inserting replaces all grants. Both run in fdTrans and are committed
    // together by reabrir.
    prepararConsulta({QStringLiteral("DELETE FROM  zelvan_etiquetado_user_priv "),
                      QStringLiteral("WHERE usuario_id = :n_usuario_id;")});
    fdQuery.setParam(QStringLiteral("n_usuario_id"), IdUsuario);
    fdQuery.execSql();
    prepararConsulta({QStringLiteral("INSERT INTO ZELVAN_ETIQUETADO_USER_PRIV "),
                      QStringLiteral("(USUARIO_ID, ID_PERMISO) "),
                      QStringLiteral("VALUES (:n_usuario_id, "),
                      QStringLiteral("(select P.id_permiso from ZELVAN_ETIQUETADO_IDPERMISOS p "),
                      QStringLiteral("where p.referencia = :c_Permiso));")});
    // Only ticked nodes are written, so a user with no ticks ends with no grant rows.
    for (QTreeWidgetItemIterator it(ui->tvPermisos); *it; ++it) {
        if (estadoPermiso(*it) != kConcedido)
            continue;
        fdQuery.setParam(QStringLiteral("n_usuario_id"), IdUsuario);
        fdQuery.setParam(QStringLiteral("c_Permiso"), (*it)->text(0));
        fdQuery.execSql();
    }
    // Revoking everything is committed at once too: a revocation left pending would take
    // effect at whatever commit came next, or be lost.
    reabrir();
}

bool TfrmCP::usuariosGuardados() {
    ui->wdbUsuario->confirmarEdicion();
    // Nothing cached means nothing would be lost, so the action may go ahead.
    if (!fdUsuarios.filas().hayCambios())
        return true;
    // Saving grants shows the user list afresh, which would drop these edits unseen.
    plataforma_.mensaje(plataforma::Icono::Advertencia, sesion::kTituloCorto,
                        QStringLiteral("Hay cambios en los usuarios sin guardar. Pulse "
                                       "\"Guardar usuarios\" antes de grabar o copiar permisos."),
                        plataforma::Boton::Ok, this);
    return false;
}

void TfrmCP::btnGrabarPermisosClick() {
    // With no rows there is no current user to write for.
    if (modelo_->rowCount() == 0 || !usuariosGuardados())
        return;
    GuardarPermisos(usuarioActual());
}

void TfrmCP::btnCopiarPermisosClick() {
    if (modelo_->rowCount() == 0 || !usuariosGuardados())
        return;
    fdOtrosUsuarios.close();
    fdOtrosUsuarios.clear();
    fdOtrosUsuarios.add(QStringLiteral("select * from ZELVAN_ETIQUETADO_USER"));
    fdOtrosUsuarios.add(QStringLiteral("where USUARIO_ID <> :USUARIO_ID"));
    fdOtrosUsuarios.add(QStringLiteral("order by nombre"));
    // The current user is left out of the list, so it cannot copy from itself.
    fdOtrosUsuarios.setParam(QStringLiteral("USUARIO_ID"), usuarioActual());
    fdOtrosUsuarios.open();
    ui->dbOtroUsuario->clear();
    for (fdOtrosUsuarios.first(); !fdOtrosUsuarios.eof(); fdOtrosUsuarios.next())
        ui->dbOtroUsuario->addItem(fdOtrosUsuarios.fieldByName(QStringLiteral("NOMBRE")).toString(),
                                   fdOtrosUsuarios.fieldByName(QStringLiteral("USUARIO_ID")));
    // Starts with no entry chosen. btnCopiarClick does nothing while the index is -1.
    ui->dbOtroUsuario->setCurrentIndex(-1);
    ui->pOtrosUsuario->show();
}

void TfrmCP::btnCopiarClick() {
    if (ui->dbOtroUsuario->currentIndex() < 0 || modelo_->rowCount() == 0 || !usuariosGuardados())
        return;
    const int destino = usuarioActual();
    // The target's grants are replaced by the source's: its rows are deleted, then the source's
    // ID_PERMISO values are inserted under the target's id.
    prepararConsulta({QStringLiteral("DELETE FROM ZELVAN_ETIQUETADO_USER_PRIV "),
                      QStringLiteral("WHERE USUARIO_ID = :n_USUARIO_ID;")});
    fdQuery.setParam(QStringLiteral("n_USUARIO_ID"), destino);
    fdQuery.execSql();
    prepararConsulta(
        {QStringLiteral("INSERT INTO ZELVAN_ETIQUETADO_USER_PRIV "),
         QStringLiteral("(USUARIO_ID, ID_PERMISO) "),
         QStringLiteral("select  :n_usuario_id, P.id_permiso from ZELVAN_ETIQUETADO_USER_PRIV p "),
         QStringLiteral("where p.USUARIO_ID = :n_UsuarioIdOrg;")});
    fdQuery.setParam(QStringLiteral("n_usuario_id"), destino);
    fdQuery.setParam(QStringLiteral("n_UsuarioIdOrg"), ui->dbOtroUsuario->currentData());
    fdQuery.execSql();
    // reabrir commits the copy and reloads. The first user becomes current, not necessarily the
    // target.
    reabrir();
    ui->pOtrosUsuario->hide();
}

void TfrmCP::btnCancelarClick() {
    ui->pOtrosUsuario->hide();
}

void TfrmCP::btnGuardarUsuariosClick() {
    ui->wdbUsuario->confirmarEdicion();
    // Remembered before saving, so the same user can be made current again after the reload.
    const int actual = usuarioActual();
    // Dropped before applying, so unnamed new rows never reach the database.
    modelo_->quitarNuevasSinNombre();
    // Rows reported back as not saved come with a reason. The commit below runs either way.
    const auto noGuardados = fb::ActualizadorCache::aplicar(fdUsuarios.filas(), fdTrans);
    fdTrans.commit();
    fdTrans.start();
    recargarGrid(actual);
    // Grants reload only when the current user changed, for example because its unnamed new row
    // was just dropped.
    if (usuarioActual() != actual)
        CargaPermisos(usuarioActual());
    if (!noGuardados.isEmpty())
        plataforma_.mensaje(plataforma::Icono::Advertencia, sesion::kTituloCorto,
                            noGuardados.first().motivo, plataforma::Boton::Ok, this);
}

void TfrmCP::agregarUsuario() {
    ui->wdbUsuario->confirmarEdicion();
    // The id is drawn now, so the row has a USUARIO_ID before any name is typed.
    const int fila = modelo_->agregar(nuevoUsuarioId_());
    seleccionarFila(fila);
    // Opens the editor on the new row so the name can be typed at once.
    ui->wdbUsuario->edit(modelo_->index(fila, 0));
}

void TfrmCP::borrarUsuario() {
    ui->wdbUsuario->confirmarEdicion();
    const int fila = ui->wdbUsuario->currentIndex().row();
    if (fila < 0)
        return;
    modelo_->borrar(fila);
    // The row below moves up into this place, and deleting the last row selects the new last one.
    // In an empty grid the -1 is ignored by seleccionarFila.
    seleccionarFila(std::min(fila, modelo_->rowCount() - 1));
    // Reloaded here because the current user changed even when the current row number did not, a
    // case the currentRowChanged handler ignores.
    CargaPermisos(usuarioActual());
}

}  // namespace admin
