#pragma once

class QTreeWidgetItem;

namespace admin {

// The state of a node of the permission tree, shown as its state image (a ticked or an empty
// box) and kept as the numbers the permission catalogue has always used.
enum EstadoPermiso { kConcedido = 1, kNoConcedido = 2 };

int estadoPermiso(const QTreeWidgetItem* nodo);
void setEstadoPermiso(QTreeWidgetItem* nodo, int estado);

// What a toggle of `nodo` (already in its new state) does to the rest of the tree: a top node
// carries its children and grandchildren with it; a granted child grants its parent and
// grandparent. Revoking a child leaves its parent as it is, and a child never changes its
// siblings or its own children.
void propagarPermiso(QTreeWidgetItem* nodo);

}  // namespace admin
