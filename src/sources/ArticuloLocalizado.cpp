#include "ArticuloLocalizado.h"

namespace fuentes {

// A single instance is created on first call and shared by every caller for the whole run.
ArticuloLocalizado& articuloLocalizado() {
    static ArticuloLocalizado articulo;
    return articulo;
}

}  // namespace fuentes
