#include "Salida.h"

#include <QCoreApplication>
#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

#include "ErrorReporte.h"
#include "VerificacionCodigos.h"
#include "platform/ColaImpresion.h"

namespace reporte {

namespace {

QString milimetros(double v) {
    return QString::number(v, 'g', 6);
}

void dibujarPaginas(QPainter& p, QPagedPaintDevice& dispositivo, const Documento& d,
                    const OpcionesDibujo& o) {
    for (int i = 0; i < d.cantidadPaginas(); ++i) {
        if (i > 0)
            dispositivo.newPage();
        p.save();
        escalarAMilimetros(p);
        dibujarPagina(p, d, i, o);
        p.restore();
    }
}

}  // namespace

QPageLayout distribucionPagina(const QSizeF& tamano) {
    const QPageSize hoja(tamano, QPageSize::Millimeter, QStringLiteral("Etiqueta"),
                         QPageSize::ExactMatch);
    return QPageLayout(hoja, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// --- PDF -------------------------------------------------------------------------------------

EscritorPdf::EscritorPdf(QString archivo, QString titulo)
    : archivo_(std::move(archivo)), titulo_(std::move(titulo)) {}

EscritorPdf::~EscritorPdf() {
    try {
        terminar();
    } catch (const ErrorReporte&) {
        // Destruction cannot report; callers that care call terminar() themselves.
    }
}

void EscritorPdf::empezar(const QSizeF& tamano) {
    // The writer is given a file of our own: QPdfWriter drops write errors, the file keeps them,
    // and a PDF that cannot be finished never replaces one of the same name.
    salida_ = std::make_unique<plataforma::ArchivoEntero>(archivo_);
    if (!salida_->open(QIODevice::WriteOnly)) {
        const QString falla = salida_->falla();
        salida_.reset();
        terminado_ = true;
        throw ErrorReporte(falla);
    }
    escritor_ = std::make_unique<QPdfWriter>(salida_.get());
    escritor_->setResolution(1200);
    escritor_->setTitle(titulo_);
    escritor_->setCreator(QCoreApplication::applicationName());
    escritor_->setPageLayout(distribucionPagina(tamano));
    tamano_ = tamano;
    pintor_ = std::make_unique<QPainter>();
    if (!pintor_->begin(escritor_.get())) {
        pintor_.reset();
        escritor_.reset();
        salida_.reset();
        terminado_ = true;
        throw ErrorReporte(QStringLiteral("No se puede escribir el archivo PDF \"%1\".")
                               .arg(QDir::toNativeSeparators(archivo_)));
    }
}

void EscritorPdf::agregar(const Documento& d, const OpcionesDibujo& o) {
    if (terminado_)
        throw ErrorReporte(QStringLiteral("El archivo PDF \"%1\" ya se cerró.").arg(archivo_));
    if (titulo_.isEmpty())
        titulo_ = d.plantilla().tituloPdf;
    for (int i = 0; i < d.cantidadPaginas(); ++i) {
        if (!pintor_) {
            empezar(d.tamano());
        } else {
            if (d.tamano() != tamano_) {
                escritor_->setPageLayout(distribucionPagina(d.tamano()));
                tamano_ = d.tamano();
            }
            escritor_->newPage();
        }
        pintor_->save();
        escalarAMilimetros(*pintor_);
        dibujarPagina(*pintor_, d, i, o);
        pintor_->restore();
        ++paginas_;
    }
    if (tamano_.isEmpty())
        tamano_ = d.tamano();
}

void EscritorPdf::terminar() {
    if (terminado_)
        return;
    if (!pintor_)
        empezar(tamano_.isEmpty() ? QSizeF(210, 297) : tamano_);
    terminado_ = true;
    const bool pintado = pintor_->end();
    pintor_.reset();
    escritor_.reset();
    // A cut PDF opens as an empty or broken document: it never takes the file's place.
    const QString falla = pintado ? salida_->confirmar() : salida_->falla();
    salida_.reset();
    if (!falla.isEmpty())
        throw ErrorReporte(falla);
    if (!pintado)
        throw ErrorReporte(QStringLiteral("No se puede escribir el archivo PDF \"%1\".")
                               .arg(QDir::toNativeSeparators(archivo_)));
}

void escribirPdf(const Documento& d, const QString& archivo, const OpcionesDibujo& o) {
    EscritorPdf pdf(archivo, d.plantilla().tituloPdf);
    pdf.agregar(d, o);
    pdf.terminar();
}

// --- Images ----------------------------------------------------------------------------------

QImage imagenVacia(const QSizeF& tamano, double dpi) {
    QImage img(std::max(1, int(std::lround(tamano.width() / 25.4 * dpi))),
               std::max(1, int(std::lround(tamano.height() / 25.4 * dpi))), QImage::Format_RGB32);
    const int dpm = int(std::lround(dpi / 0.0254));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    return img;
}

void dibujarEnImagen(QImage& destino, const Documento& d, int pagina, const OpcionesDibujo& o) {
    destino.fill(Qt::white);
    QPainter p(&destino);
    // The painter's scale from the image's exact resolution, not its rounded logical dpi.
    p.scale(destino.dotsPerMeterX() / 1000.0, destino.dotsPerMeterY() / 1000.0);
    dibujarPagina(p, d, pagina, o);
}

QImage imagenPagina(const Documento& d, int pagina, double dpi, const OpcionesDibujo& o) {
    QImage img = imagenVacia(d.tamano(), dpi);
    dibujarEnImagen(img, d, pagina, o);
    return img;
}

// --- Printers --------------------------------------------------------------------------------

void imprimir(const Documento& d, QPrinter& impresora, const OpcionesDibujo& o) {
    if (d.cantidadPaginas() == 0)
        return;
    const QString nombre = impresora.printerName();
    if (!impresora.setPageLayout(distribucionPagina(d.tamano())))
        throw ErrorReporte(QStringLiteral("La impresora \"%1\" no acepta el tamaño de página de "
                                          "la plantilla \"%2\" (%3 x %4 mm).")
                               .arg(nombre, d.plantilla().nombre, milimetros(d.tamano().width()),
                                    milimetros(d.tamano().height())));
    // setPageLayout() brings the printable-area margins back; the template places everything
    // from the sheet's corner.
    impresora.setFullPage(true);
    const bool enCola = impresora.outputFormat() == QPrinter::NativeFormat;
    auto rechazado = [&](const QString& motivo) {
        return ErrorReporte(
            QStringLiteral("La impresora \"%1\" no aceptó el trabajo de impresión%2.")
                .arg(nombre, motivo.isEmpty() ? QString() : QStringLiteral(": ") + motivo));
    };
    if (enCola)
        if (const QString motivo = plataforma::antesDeEnviar(nombre); !motivo.isEmpty())
            throw rechazado(motivo);
    QPainter p;
    if (!p.begin(&impresora))
        throw ErrorReporte(
            QStringLiteral("No se pudo empezar a imprimir en la impresora \"%1\".").arg(nombre));
    dibujarPaginas(p, impresora, d, o);
    if (!p.end() || impresora.printerState() == QPrinter::Error)
        throw rechazado({});
    if (enCola)
        if (const QString motivo = plataforma::despuesDeEnviar(nombre); !motivo.isEmpty())
            throw rechazado(motivo);
}

double resolucionImpresora(const QString& impresora) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(impresora);
    if (info.isNull())
        return kDpiVerificacion;
    QPrinter p(info, QPrinter::HighResolution);
    return p.resolution() > 0 ? p.resolution() : kDpiVerificacion;
}

void imprimir(const Documento& d, const QString& impresora, int copias,
              const QString& nombreTrabajo, const OpcionesDibujo& o) {
    if (copias <= 0 || d.cantidadPaginas() == 0)
        return;
    const QPrinterInfo info = QPrinterInfo::printerInfo(impresora);
    if (info.isNull())
        throw ErrorReporte(QStringLiteral("La impresora \"%1\" no está instalada.").arg(impresora));
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(nombreTrabajo.isEmpty() ? d.plantilla().nombreTrabajo : nombreTrabajo);
    printer.setCreator(QCoreApplication::applicationName());
    printer.setCopyCount(copias);
    imprimir(d, printer, o);
}

}  // namespace reporte
