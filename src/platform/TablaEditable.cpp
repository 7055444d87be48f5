/*
 * Pushes the open cell editor's text into the model and closes the editor.
 */
#include "TablaEditable.h"

namespace plataforma {

void TablaEditable::confirmarEdicion() {
    const QModelIndex i = currentIndex();
    if (!i.isValid())
        return;
    if (QWidget* editor = indexWidget(i)) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

}  // namespace plataforma
