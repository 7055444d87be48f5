#pragma once

#include <QImage>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

#include "Documento.h"
#include "platform/EscrituraArchivo.h"

class QPdfWriter;
class QPainter;
class QPrinter;

namespace reporte {

// Told after each page of a run is drawn, with the pages drawn so far; false stops the run
// there, so a long run can show its progress and be cancelled between pages.
using AvancePaginas = std::function<bool(int paginas)>;

// The page of a document as printers and PDF writers take it: the template's sheet, no
// margins (the template places its objects itself).
QPageLayout distribucionPagina(const QSizeF& tamanoMm);

// Writes the pages of any number of documents into one PDF file, streaming: memory stays flat
// however many pages go in. The file is complete once terminar() returns; destroyed by an error
// on its way, it leaves none.
class EscritorPdf {
public:
    explicit EscritorPdf(QString archivo, QString titulo = {});
    ~EscritorPdf();
    EscritorPdf(const EscritorPdf&) = delete;
    EscritorPdf& operator=(const EscritorPdf&) = delete;

    // Throws ErrorReporte when the file cannot be written. False when `avance` stopped it.
    bool agregar(const Documento& d, const OpcionesDibujo& o = {},
                 const AvancePaginas& avance = {});
    // Stops and drops what was written: a run cancelled half-way leaves no new file, and a file
    // of that name keeps what it had.
    void descartar();
    // A file without pages still gets one blank page of the last size seen: a PDF needs one.
    void terminar();
    int paginas() const { return paginas_; }

private:
    void empezar(const QSizeF& tamano);

    QString archivo_;
    QString titulo_;
    std::unique_ptr<plataforma::ArchivoEntero> salida_;
    std::unique_ptr<QPdfWriter> escritor_;
    std::unique_ptr<QPainter> pintor_;
    QSizeF tamano_;
    int paginas_ = 0;
    bool terminado_ = false;
};

// One document to one PDF file, titled with the template's PDF title. False when `avance`
// stopped it: then no file is left.
bool escribirPdf(const Documento& d, const QString& archivo, const OpcionesDibujo& o = {},
                 const AvancePaginas& avance = {});

// A page as an image at `dpi`, white background (the size of the sheet at that resolution).
QImage imagenPagina(const Documento& d, int pagina, double dpi, const OpcionesDibujo& o = {});
// The same into an existing image of the right size (see tamanoImagen), which is reused
// instead of allocated per label; its dots-per-metre give the resolution.
void dibujarEnImagen(QImage& destino, const Documento& d, int pagina, const OpcionesDibujo& o = {});
QImage imagenVacia(const QSizeF& tamanoMm, double dpi);

// The installed printer's resolution in dots per inch; kDpiVerificacion (a thermal label
// printer's) for a printer that is not installed or does not say.
double resolucionImpresora(const QString& impresora);
// `o` with what the print system says of the printer's output: its resolution (bar codes are
// then fitted to its dots) and whether it gets the pages as bitmaps (see OpcionesDibujo). Options
// that already carry a resolution are kept as they are.
OpcionesDibujo opcionesImpresora(const QString& impresora, OpcionesDibujo o);
// A page as a printer that gets bitmaps receives it: one bit per dot at `o.resolucion`.
QImage paginaImpresa(const Documento& d, int pagina, const OpcionesDibujo& o);

// A print job that takes its pages as they come, so a long run (sheets) is drawn page by page
// and never held whole. The printer is set up and the job begun at the first page; a job that
// got no page sends nothing. Throws ErrorReporte as imprimir() does.
class TrabajoImpresion {
public:
    // On a printer the caller set up (a print dialog's choice of printer and copies).
    TrabajoImpresion(QPrinter& impresora, const OpcionesDibujo& o = {});
    // On the printer named `impresora`, `copias` copies (at least 1), the job carrying
    // `nombreTrabajo` (the first document's template's job name when empty). Throws when the
    // printer is not installed.
    TrabajoImpresion(const QString& impresora, int copias, const QString& nombreTrabajo = {},
                     const OpcionesDibujo& o = {});
    ~TrabajoImpresion();
    TrabajoImpresion(const TrabajoImpresion&) = delete;
    TrabajoImpresion& operator=(const TrabajoImpresion&) = delete;

    void agregarPagina(const Documento& d, int pagina);
    // Ends the job: the printer gets the pages added so far. Returns their number.
    int terminar();
    int paginas() const { return paginas_; }

private:
    void empezar(const Documento& d);

    std::unique_ptr<QPrinter> propia_;
    QPrinter& impresora_;
    OpcionesDibujo opciones_;
    std::unique_ptr<QPainter> pintor_;
    bool enCola_ = false;
    QSizeF tamano_;
    int paginas_ = 0;
    bool terminado_ = false;
};

// Prints every page of `d` as one job of `copias` copies on the printer named `impresora`,
// without a dialog; the job carries `nombreTrabajo` (the template's job name when empty).
// Nothing is sent when `copias` is 0 or less or the document has no pages. Throws
// ErrorReporte when the printer is not installed, refuses the sheet size, or fails. When
// `avance` stops the run, the job goes out with the pages drawn until then. Returns the pages
// sent.
int imprimir(const Documento& d, const QString& impresora, int copias,
             const QString& nombreTrabajo = {}, const OpcionesDibujo& o = {},
             const AvancePaginas& avance = {});
// The same on a printer the caller set up (a print dialog's choice of printer and copies).
int imprimir(const Documento& d, QPrinter& impresora, const OpcionesDibujo& o = {},
             const AvancePaginas& avance = {});

}  // namespace reporte
