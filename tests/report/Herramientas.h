#pragma once

// What the report tests check output with: the real tools a person would use on the files
// (poppler's pdftoppm, pdfinfo and pdftotext, zbar's zbarimg; ZXing's reader for Data Matrix
// and PDF417, which zbar does not read).

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVector>

namespace prueba {

enum class Lector { Zbar, Zxing };

// Bar codes found on page `pagina` (1-based) of a PDF rendered at `dpi`, sorted.
QStringList codigosEnPdf(const QString& pdf, int pagina = 1, int dpi = 600,
                         Lector lector = Lector::Zbar);
// Page `pagina` (1-based) of a PDF rendered in grey at `dpi`.
QImage paginaPdf(const QString& pdf, int pagina = 1, int dpi = 600);
// The boxes, in mm from the image's top-left corner, of its dark connected areas, top to
// bottom and left to right by their first pixel.
QVector<QRectF> manchas(const QImage& imagen, double dpi);
// Bar codes found in an image, sorted.
QStringList codigosEnImagen(const QImage& imagen, Lector lector = Lector::Zbar);
// The same XML but for the whitespace between tags.
QString sinSangria(const QByteArray& xml);
// Page size of the first page in millimetres, and the page count.
QSizeF tamanoPaginaPdf(const QString& pdf);
int paginasPdf(const QString& pdf);
// The text of a page with runs of white space folded to one blank.
QString textoPdf(const QString& pdf, int pagina = 1);

}  // namespace prueba
