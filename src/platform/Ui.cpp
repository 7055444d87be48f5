/*
 * ui() returns the Ui set by instalarUi, or a UiQt built on first use when none is set or it was
 * reset to null.
 */
#include "Ui.h"

#include "UiQt.h"

namespace plataforma {

namespace {
Ui* instalada = nullptr;
}

Ui& ui() {
    static UiQt qt;
    return instalada ? *instalada : qt;
}

void instalarUi(Ui* nueva) {
    instalada = nueva;
}

}  // namespace plataforma
