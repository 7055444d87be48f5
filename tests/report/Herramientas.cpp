/*
 * Helpers for the report tests that run external command-line tools and parse what they print.
 * correr runs a program and returns its standard output. renderizar turns one PDF page into a PNG
 * inside a temporary directory. leer passes a PNG to zbarimg or ZXingReader and returns the
 * decoded texts, sorted. Each temporary directory lives only for one call, so the file is read
 * before the function returns. manchas flood-fills the dark areas of an image and gives their
 * boxes in millimetres.
 */
#include "Herramientas.h"

#include <QImageReader>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <stdexcept>
#include <vector>

namespace prueba {

namespace {

// Throws std::runtime_error when the program has not finished within 60 000 ms, which includes a
// program that never started. With exigirExito false, the exit code is ignored and the output is
// returned as it is.
QString correr(const QString& programa, const QStringList& argumentos, bool exigirExito = true) {
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000))
        throw std::runtime_error((programa + " did not finish").toStdString());
    // zbarimg answers 4 when it finds nothing: that is a result, not a failure.
    if (exigirExito && p.exitCode() != 0)
        throw std::runtime_error(
            (programa + " failed: " + QString::fromUtf8(p.readAllStandardError())).toStdString());
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList leer(const QString& png, Lector lector) {
    QStringList r;
    if (lector == Lector::Zbar) {
        // --raw prints only the decoded data, one symbol per line, and empty lines are dropped.
        r = correr(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), png},
                   false)
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    } else {
        // One line per symbol: <file> <format> "<text>"
        const QRegularExpression linea(QStringLiteral("^\\S+ \\S+ \"(.*)\"$"));
        for (const QString& l : correr(QStringLiteral("ZXingReader"),
                                       {QStringLiteral("-1"), QStringLiteral("-norotate"),
                                        QStringLiteral("-noscale"), png})
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // Lines that do not match the pattern are skipped. The capture is everything between
            // the quote after the two fields and the final quote.
            const auto m = linea.match(l);
            if (m.hasMatch())
                r.append(m.captured(1));
        }
    }
    // Sorting makes the result independent of the order in which a reader reports symbols.
    r.sort();
    return r;
}

QString info(const QString& pdf) {
    return correr(QStringLiteral("pdfinfo"), {pdf});
}

}  // namespace

namespace {

// The page as a grey PNG in `dir`; its path.
QString renderizar(const QTemporaryDir& dir, const QString& pdf, int pagina, int dpi) {
    // With -singlefile, pdftoppm writes base plus ".png" with no page-number suffix, which is the
    // path returned below. Passing the same page to -f and -l renders only that page.
    const QString base = dir.filePath(QStringLiteral("pagina"));
    correr(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(pagina),
         QStringLiteral("-l"), QString::number(pagina), QStringLiteral("-gray"),
         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    return base + QStringLiteral(".png");
}

}  // namespace

QStringList codigosEnPdf(const QString& pdf, int pagina, int dpi, Lector lector) {
    QTemporaryDir dir;
    return leer(renderizar(dir, pdf, pagina, dpi), lector);
}

QImage paginaPdf(const QString& pdf, int pagina, int dpi) {
    QTemporaryDir dir;
    // Raises Qt's image allocation limit, in megabytes, so that large renders are not refused.
    // QImage loads the file at once, before the directory is removed.
    QImageReader::setAllocationLimit(1024);  // whole sheets at print resolutions
    return QImage(renderizar(dir, pdf, pagina, dpi)).convertToFormat(QImage::Format_Grayscale8);
}

QVector<QRectF> manchas(const QImage& imagen, double dpi) {
    const QImage g = imagen.convertToFormat(QImage::Format_Grayscale8);
    const int w = g.width(), h = g.height();
    // One flag per pixel marks pixels already assigned to an area. A pixel counts as dark below
    // grey 128.
    std::vector<char> visto(size_t(w) * h, 0);
    auto oscuro = [&](int x, int y) { return g.constScanLine(y)[x] < 128; };
    QVector<QRectF> r;
    std::vector<QPoint> pila;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (visto[size_t(y) * w + x] || !oscuro(x, y))
                continue;
            QRect caja(x, y, 1, 1);
            // An explicit stack avoids deep recursion. Pixels are marked when pushed, so none is
            // pushed twice. Only the four side neighbours count, so areas that touch only at a
            // corner stay separate.
            pila.assign(1, QPoint(x, y));
            visto[size_t(y) * w + x] = 1;
            while (!pila.empty()) {
                const QPoint q = pila.back();
                pila.pop_back();
                caja = caja.united(QRect(q, QSize(1, 1)));
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n = q + d;
                    if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h)
                        continue;
                    char& v = visto[size_t(n.y()) * w + n.x()];
                    if (!v && oscuro(n.x(), n.y())) {
                        v = 1;
                        pila.push_back(n);
                    }
                }
            }
            // Millimetres per pixel: at 400 dpi a pixel is 25.4 / 400 = 0.0635 mm.
            const double mm = 25.4 / dpi;
            r.append(QRectF(caja.x() * mm, caja.y() * mm, caja.width() * mm, caja.height() * mm));
        }
    return r;
}

QStringList codigosEnImagen(const QImage& imagen, Lector lector) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("imagen.png"));
    // The ".png" suffix selects the format, and a failed save throws.
    if (!imagen.save(png))
        throw std::runtime_error("cannot save the image");
    return leer(png, lector);
}

QSizeF tamanoPaginaPdf(const QString& pdf) {
    // pdfinfo reports the first page in points (1/72 inch), so 612 pts becomes 612 × 25.4 / 72 =
    // 215.9 mm. Returns an empty size when the line is missing.
    const QRegularExpression re(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const auto m = re.match(info(pdf));
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72};
}

int paginasPdf(const QString& pdf) {
    // -1 when pdfinfo prints no Pages line.
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info(pdf));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString textoPdf(const QString& pdf, int pagina) {
    // "-" as the output file sends the text to standard output. simplified() then folds whitespace
    // runs and trims the ends.
    const QString t =
        correr(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"),
                QString::number(pagina), QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    return t.simplified();
}

QString sinSangria(const QByteArray& xml) {
    // Static, so it is compiled once. Any whitespace run between '>' and '<' is removed, including
    // text nodes that hold only whitespace.
    static const QRegularExpression entreEtiquetas(QStringLiteral(">\\s+<"));
    return QString::fromUtf8(xml).replace(entreEtiquetas, QStringLiteral("><")).trimmed();
}

}  // namespace prueba
