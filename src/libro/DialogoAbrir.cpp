/*
 * Asks the platform UI for a workbook file, keeping the last non-empty choice between calls.
 */
#include "DialogoAbrir.h"

#include "platform/Ui.h"

namespace libro {

QString DialogoAbrir::Execute() {
    const QString elegido = ui_.abrirArchivo(kTitulo, ultimo_, kFiltro, padre_);
    if (!elegido.isEmpty())
        ultimo_ = elegido;
    return ultimo_;
}

}  // namespace libro
