#pragma once

#include <QTableView>

namespace plataforma {

// A table whose open cell edit can be handed to the model on demand: a command that saves
// must save what the user typed last, even while the cell is still being edited.
class TablaEditable : public QTableView {
    Q_OBJECT

public:
    using QTableView::QTableView;

    void confirmarEdicion();
};

}  // namespace plataforma
