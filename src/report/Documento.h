#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <memory>
#include <vector>

#include "CodigoBarras.h"
#include "Plantilla.h"

class QPainter;

namespace reporte {

// What a loaded template shares with every document made from it: the model and its decoded
// pictures. Documents keep it alive, so a preview outlives a reload of its template, and the
// PDF writer sees the same picture on every page and stores it once.
struct RecursosPlantilla {
    Plantilla plantilla;
    QHash<const Objeto*, QImage> imagenes;
};

// One object placed on a page, with everything the data, the formats and the script decided.
struct Elemento {
    const Objeto* objeto = nullptr;
    QRectF caja;  // on the sheet, mm from its top-left corner
    QString texto;
    QColor color;
    std::shared_ptr<const Simbolo> simbolo;
};

struct PaginaDocumento {
    QVector<Elemento> elementos;
};

// A prepared run of a template: its pages, ready to draw on any device as often as needed.
struct Documento {
    std::shared_ptr<const RecursosPlantilla> recursos;
    QVector<PaginaDocumento> paginas;
    // Labels laid out on sheets (ArmadoHojas): the sheet's size, and the loads of the template
    // other than `recursos` whose objects the pages show. Empty for a template's own pages.
    QSizeF tamanoHoja;
    std::vector<std::shared_ptr<const RecursosPlantilla>> otrosRecursos;

    const Plantilla& plantilla() const { return recursos->plantilla; }
    QSizeF tamano() const {
        return tamanoHoja.isEmpty() ? QSizeF(plantilla().pagina.ancho, plantilla().pagina.alto)
                                    : tamanoHoja;
    }
    // The decoded picture of an image object of any of the document's template loads.
    QImage imagen(const Objeto* o) const;
    int cantidadPaginas() const { return int(paginas.size()); }
};

enum class AjustePixeles { Automatico, Si, No };

struct OpcionesDibujo {
    // Automatico: bar codes fitted to the output's dots (see `resolucion`) on raster devices
    // (images, widgets) and on any device whose output resolution is known; kept exact on the
    // others (PDF). No: exact everywhere.
    AjustePixeles ajustarPixeles = AjustePixeles::Automatico;
    // The dots per inch of the output when it is known (a printer's): bar codes are drawn with
    // whole dots per module and their edges on its dot grid. 0: an image's own pixels, and exact
    // drawing on vector devices.
    double resolucion = 0;
    // A printer whose driver makes the page a raster itself (CUPS raster drivers: thermal label
    // printers, driverless ones) gets the page as a bitmap of its own dots, drawn by the
    // program, instead of shapes its raster filter would widen (see imprimir()).
    bool mapaDeBits = false;
    // Taken off every bar, in mm, for printers whose dots spread.
    double reduccionBarras = 0;
    // The same in dots of the output (a printer's calibration), added to the above.
    double reduccionBarrasPuntos = 0;
    // Moves everything on the page, in mm: a printer's calibration of where it puts the sheet.
    QPointF desplazamiento;
};

// Scales the painter so that one unit is one millimetre of its device.
void escalarAMilimetros(QPainter& p);

// Draws page `indice` with the painter already in millimetres and its origin at the sheet's
// top-left corner. Paints no background: the device's own (paper, a white image) shows.
void dibujarPagina(QPainter& p, const Documento& d, int indice, const OpcionesDibujo& o = {});

// Metric-compatible substitutes for the families templates name, where the originals are
// missing (Arial, Courier New, Times New Roman, Calibri, Corbel...). Idempotent.
void registrarSustitutosDeFuentes();

}  // namespace reporte
