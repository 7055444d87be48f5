#pragma once

#include <QObject>

#include "Formulario.h"
#include "SentenciaCarga.h"
#include "ui_TabCompras.h"
#include "ui_TabInventario.h"
#include "ui_TabPuntoVenta.h"
#include "ui_TabVentas.h"

namespace etiquetas {
class ListaEtiquetas;
class Ocupado;
}  // namespace etiquetas
namespace plataforma {
class Ui;
}

namespace fuentes {

class Carga;
class ListasSeleccion;

using TabInventario = Formulario<Ui::TabInventario>;
using TabCompras = Formulario<Ui::TabCompras>;
using TabVentas = Formulario<Ui::TabVentas>;
using TabPuntoVenta = Formulario<Ui::TabPuntoVenta>;

// The commands of the four document tabs: the lines of one inventory, purchase, sales or
// point-of-sale document into the list, optionally one row per lot or serial number.
class DocumentoComandos : public QObject {
    Q_OBJECT

public:
    struct Tabs {
        TabInventario& inventario;
        TabCompras& compras;
        TabVentas& ventas;
        TabPuntoVenta& puntoVenta;
    };

    DocumentoComandos(etiquetas::ListaEtiquetas& lista, plataforma::Ui& ui,
                      etiquetas::Ocupado& ocupado, Carga& carga, ListasSeleccion& listas, Tabs tabs,
                      QObject* padre = nullptr);

    void dInventarioShow();
    // ComprasShow, VentasShow, PuntoVentaShow: each source starts from an empty list.
    void documentoShow();

    void btnCargarClick();
    void btnCargaCompraClick();
    void btnCargaVTClick();
    void btnCargarPVClick();

    static inline const QString kSeleccioneConcepto = QStringLiteral("Seleccione el concepto.");
    static inline const QString kEscribaFolio = QStringLiteral("Escriba el folio del documento.");
    static inline const QString kSoloCompra = QStringLiteral(
        "Considerar Lotes/Números de serie solo es disponible con Recepción o Compra");
    static inline const QString kSoloVenta = QStringLiteral(
        "Considerar Lotes/Números de serie solo es disponible con Factura o Remisión");
    static inline const QString kSoloPuntoVenta = QStringLiteral(
        "Considerar Lotes/Números de serie solo es disponible con Venta de mostrador o "
        "Devolución de venta");

private:
    // What a kind tab has that the others lack.
    struct Clase {
        TipoDocumento tipo;
        const char* codigosConLotes;  // the two kind codes that carry lots and serials
        const QString& rechazo;
    };
    // Steps shared by the four loads once the document is named.
    void cargarDocumento(TipoDocumento tipo, const QString& documento, const QString& folio,
                         bool lotes, bool sinComponentes, const Clase* clase);
    void cargarClase(const Clase& clase, const QString& texto, const QString& folio, bool lotes,
                     bool sinComponentes);

    etiquetas::ListaEtiquetas& lista_;
    plataforma::Ui& ui_;
    etiquetas::Ocupado& ocupado_;
    Carga& carga_;
    ListasSeleccion& listas_;
    Tabs tabs_;
};

}  // namespace fuentes
