#pragma once

#include <QObject>
#include <memory>

#include "Carga.h"
#include "CatalogoComandos.h"
#include "DocumentoComandos.h"
#include "ListasSeleccion.h"

namespace etiquetas {
struct ContextoComandos;
}

namespace fuentes {

// The seven bulk-load tabs put together: their forms placed in the window's pages, the pick
// lists and the load engine they share, and their commands. The window hands it the pages and
// calls the commands' show handlers from its table of tabs.
class Cargas : public QObject {
    Q_OBJECT

public:
    // Where each tab's form goes.
    struct Paginas {
        QWidget* pLinGrp;
        QWidget* pClasificado;
        QWidget* Existencias;
        QWidget* dInventario;
        QWidget* Compras;
        QWidget* Ventas;
        QWidget* PuntoVenta;
    };

    Cargas(const etiquetas::ContextoComandos& contexto, const Paginas& paginas,
           QObject* padre = nullptr);
    ~Cargas() override;

    CatalogoComandos& catalogo() { return *catalogo_; }
    DocumentoComandos& documentos() { return *documentos_; }

private:
    Carga carga_;
    ListasSeleccion listas_;
    // Owned by their pages, which the window owns.
    TabLineasGrupos* linGrp_;
    TabClasificador* clasificado_;
    TabExistencias* existencias_;
    TabInventario* inventario_;
    TabCompras* compras_;
    TabVentas* ventas_;
    TabPuntoVenta* puntoVenta_;
    std::unique_ptr<CatalogoComandos> catalogo_;
    std::unique_ptr<DocumentoComandos> documentos_;
};

}  // namespace fuentes
