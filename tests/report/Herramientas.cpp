#include "Herramientas.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <stdexcept>

namespace prueba {

namespace {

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
            const auto m = linea.match(l);
            if (m.hasMatch())
                r.append(m.captured(1));
        }
    }
    r.sort();
    return r;
}

QString info(const QString& pdf) {
    return correr(QStringLiteral("pdfinfo"), {pdf});
}

}  // namespace

QStringList codigosEnPdf(const QString& pdf, int pagina, int dpi, Lector lector) {
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("pagina"));
    correr(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(pagina),
         QStringLiteral("-l"), QString::number(pagina), QStringLiteral("-gray"),
         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    return leer(base + QStringLiteral(".png"), lector);
}

QStringList codigosEnImagen(const QImage& imagen, Lector lector) {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("imagen.png"));
    if (!imagen.save(png))
        throw std::runtime_error("cannot save the image");
    return leer(png, lector);
}

QSizeF tamanoPaginaPdf(const QString& pdf) {
    const QRegularExpression re(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const auto m = re.match(info(pdf));
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toDouble() * 25.4 / 72, m.captured(2).toDouble() * 25.4 / 72};
}

int paginasPdf(const QString& pdf) {
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info(pdf));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString textoPdf(const QString& pdf, int pagina) {
    const QString t =
        correr(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"),
                QString::number(pagina), QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    return t.simplified();
}

}  // namespace prueba
