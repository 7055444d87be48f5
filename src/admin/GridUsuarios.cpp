/*
 * Sets the user grid to select one whole row and to start editing on typing, and turns Insert,
 * Down past the last row and Ctrl+Delete into requests the dialog handles.
 */
#include "GridUsuarios.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace admin {

GridUsuarios::GridUsuarios(QWidget* parent) : TablaEditable(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setSectionsClickable(true);
    verticalHeader()->hide();
}

void GridUsuarios::keyPressEvent(QKeyEvent* e) {
    // Down also asks for a row when there is no model or no rows, so an empty grid can be started
    // from the keyboard.
    const bool ultima = model() && currentIndex().row() == model()->rowCount() - 1;
    if (e->key() == Qt::Key_Insert ||
        (e->key() == Qt::Key_Down && (ultima || !model() || model()->rowCount() == 0))) {
        emit agregarPedido();
        return;
    }
    if (e->key() == Qt::Key_Delete && e->modifiers() & Qt::ControlModifier) {
        emit borrarPedido();
        return;
    }
    // The handled keys return before this, so Insert and Down never also move the cursor.
    QTableView::keyPressEvent(e);
}

}  // namespace admin
