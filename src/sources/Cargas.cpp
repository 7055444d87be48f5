/*
 * Builds the seven bulk-load forms inside their pages, the load engine and pick lists they share,
 * and the two command objects that work those forms.
 */
#include "Cargas.h"

#include "labels/ContextoComandos.h"

namespace fuentes {

namespace {

// The page becomes the form's Qt parent, so the page owns it; the returned pointer is kept without
// ownership.
template <class Tab>
Tab* colocar(QWidget* pagina) {
    auto* tab = new Tab(pagina);
    colocarEnPagina(pagina, tab);
    return tab;
}

}  // namespace

// Members are built in declaration order, and the commands come last, so carga_, listas_ and every
// form they take by reference already exist.
Cargas::Cargas(const etiquetas::ContextoComandos& contexto, const Paginas& paginas, QObject* padre)
    : QObject(padre),
      carga_(contexto.lista, contexto.ui, contexto.ocupado),
      listas_(contexto.lista),
      linGrp_(colocar<TabLineasGrupos>(paginas.pLinGrp)),
      clasificado_(colocar<TabClasificador>(paginas.pClasificado)),
      existencias_(colocar<TabExistencias>(paginas.Existencias)),
      inventario_(colocar<TabInventario>(paginas.dInventario)),
      compras_(colocar<TabCompras>(paginas.Compras)),
      ventas_(colocar<TabVentas>(paginas.Ventas)),
      puntoVenta_(colocar<TabPuntoVenta>(paginas.PuntoVenta)),
      catalogo_(std::make_unique<CatalogoComandos>(contexto.lista, contexto.ui, contexto.ocupado,
                                                   carga_, listas_, *linGrp_, *clasificado_,
                                                   *existencias_)),
      documentos_(std::make_unique<DocumentoComandos>(
          contexto.lista, contexto.ui, contexto.ocupado, carga_, listas_,
          DocumentoComandos::Tabs{*inventario_, *compras_, *ventas_, *puntoVenta_})) {}

Cargas::~Cargas() = default;

}  // namespace fuentes
