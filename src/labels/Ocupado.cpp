#include "Ocupado.h"

namespace etiquetas {

Ocupado& ocupado() {
    static Ocupado banderas;
    return banderas;
}

}  // namespace etiquetas
