#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "fb/Consulta.h"

class QTreeWidgetItem;

namespace Ui {
class TfrmCP;
}

namespace fb {
class Transaccion;
}

namespace plataforma {
class Ui;
}

namespace admin {

class ModeloUsuarios;

// The program's users and what each may do ("Permisos"). The grid caches its additions,
// edits and deletions until "Guardar usuarios"; the tree shows the grants of the user current
// in the grid, reloaded from the database whenever another row becomes current. It works in
// the transaction the permission queries use, so whatever it leaves pending is committed by
// the next query.
class TfrmCP : public QDialog {
    Q_OBJECT

public:
    // `nuevoUsuarioId` draws the USUARIO_ID of a row added in the grid.
    TfrmCP(fb::Transaccion& transaccion, plataforma::Ui& plataforma,
           std::function<int()> nuevoUsuarioId, QWidget* parent = nullptr);
    ~TfrmCP() override;

    // Runs on every show: the users again, the tree, the first user's grants.
    void FormShow();

    void CargaTablaPermisos();
    void CargaPermisos(int IdUsuario);
    // Replaces the user's grants by the ticked nodes, commits and shows the list again.
    void GuardarPermisos(int IdUsuario);

    void btnGuardarUsuariosClick();
    void btnGrabarPermisosClick();
    void btnCopiarPermisosClick();  // opens the copy panel
    void btnCopiarClick();          // copies the chosen user's grants
    void btnCancelarClick();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void abrirUsuarios();
    // Opens the user list again with its first user current, and that user's grants.
    void reabrir();
    // False, after saying so, while the grid holds edits not saved.
    bool usuariosGuardados();
    void agregarUsuario();
    void borrarUsuario();
    void seleccionarFila(int fila);
    // Shows the rows again with this user current (the first row when it is gone).
    void recargarGrid(int usuarioId);
    // USUARIO_ID of the grid's current row; 0 when the grid has none.
    int usuarioActual() const;
    void tildado(QTreeWidgetItem* nodo);
    void prepararConsulta(const QStringList& lineas);

    fb::Transaccion& fdTrans;
    plataforma::Ui& plataforma_;
    std::function<int()> nuevoUsuarioId_;
    std::unique_ptr<Ui::TfrmCP> ui;
    fb::Consulta fdUsuarios;
    fb::Consulta fdOtrosUsuarios;
    fb::Consulta fdQuery;
    ModeloUsuarios* modelo_ = nullptr;
    bool cambiandoEstados_ = false;  // states set by the program, not by a click
    bool recargando_ = false;        // the grid's rows are being shown again
};

}  // namespace admin
