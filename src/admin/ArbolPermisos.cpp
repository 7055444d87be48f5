/*
 * Maps the permission tree's check boxes to the catalogue's grant numbers and spreads a toggled
 * node's state through the tree. A top node pushes its state down to every descendant. A granted
 * lower node grants upward.
 */
#include "ArbolPermisos.h"

#include <QTreeWidgetItem>

namespace admin {

namespace {

// Recursive, so every depth below nodo takes the state, not just the two levels the dialog builds.
void arrastrarDescendientes(QTreeWidgetItem* nodo, int estado) {
    for (int i = 0; i < nodo->childCount(); ++i) {
        setEstadoPermiso(nodo->child(i), estado);
        arrastrarDescendientes(nodo->child(i), estado);
    }
}

}  // namespace

int estadoPermiso(const QTreeWidgetItem* nodo) {
    // Anything other than Checked, partially checked included, counts as not granted.
    return nodo->checkState(0) == Qt::Checked ? kConcedido : kNoConcedido;
}

void setEstadoPermiso(QTreeWidgetItem* nodo, int estado) {
    nodo->setCheckState(0, estado == kConcedido ? Qt::Checked : Qt::Unchecked);
}

void propagarPermiso(QTreeWidgetItem* nodo) {
    const int estado = estadoPermiso(nodo);
    QTreeWidgetItem* padre = nodo->parent();
    if (!padre) {
        arrastrarDescendientes(nodo, estado);
        return;
    }
    // Revoking a lower node, or granting one whose parent is already granted, stops here. In the
    // second case the grandparent is not looked at.
    if (estado != kConcedido || estadoPermiso(padre) == kConcedido)
        return;
    setEstadoPermiso(padre, kConcedido);
    if (QTreeWidgetItem* abuelo = padre->parent(); abuelo && estadoPermiso(abuelo) != kConcedido)
        setEstadoPermiso(abuelo, kConcedido);
}

}  // namespace admin
