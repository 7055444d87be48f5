#pragma once

#include "platform/TablaEditable.h"

namespace admin {

// The user grid's keys, as a data grid has them: Insert, or Down on the last row, adds a
// row; Ctrl+Delete deletes the current one. What adding and deleting mean is the dialog's.
class GridUsuarios : public plataforma::TablaEditable {
    Q_OBJECT

public:
    explicit GridUsuarios(QWidget* parent = nullptr);

signals:
    void agregarPedido();
    void borrarPedido();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace admin
