#include "Salida.h"

#include <QCoreApplication>
#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <exception>

#include "ErrorReporte.h"
#include "MapaDeBits.h"
#include "VerificacionCodigos.h"
#include "platform/ColaImpresion.h"

namespace reporte {

namespace {

QString milimetros(double v) {
    return QString::number(v, 'g', 6);
}

// A printer that makes its own raster gets each page as its own dots: one pixel of the image on
// one dot, from the sheet's corner (the image's last row and column may reach past the sheet by
// less than a dot).
void dibujarPaginaImpresa(QPainter& p, const Documento& d, int i, const OpcionesDibujo& o) {
    p.save();
    escalarAMilimetros(p);
    if (o.mapaDeBits) {
        const QImage puntos = paginaImpresa(d, i, o);
        const double mm = 25.4 / o.resolucion;
        p.drawImage(QRectF(0, 0, puntos.width() * mm, puntos.height() * mm), puntos);
    } else {
        dibujarPagina(p, d, i, o);
    }
    p.restore();
}

QString rechazoTamano(const QString& impresora, const Documento& d) {
    return QStringLiteral(
               "La impresora \"%1\" no acepta el tamaño de página de la plantilla "
               "\"%2\" (%3 x %4 mm).")
        .arg(impresora, d.plantilla().nombre, milimetros(d.tamano().width()),
             milimetros(d.tamano().height()));
}

ErrorReporte rechazado(const QString& impresora, const QString& motivo) {
    return ErrorReporte(
        QStringLiteral("La impresora \"%1\" no aceptó el trabajo de impresión%2.")
            .arg(impresora, motivo.isEmpty() ? QString() : QStringLiteral(": ") + motivo));
}

QPrinterInfo instalada(const QString& impresora) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(impresora);
    if (info.isNull())
        throw ErrorReporte(QStringLiteral("La impresora \"%1\" no está instalada.").arg(impresora));
    return info;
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
    // A run an error interrupts leaves no file, as a cancelled one.
    if (std::uncaught_exceptions() > 0) {
        descartar();
        return;
    }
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

bool EscritorPdf::agregar(const Documento& d, const OpcionesDibujo& o,
                          const AvancePaginas& avance) {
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
        if (avance && !avance(i + 1))
            return false;
    }
    if (tamano_.isEmpty())
        tamano_ = d.tamano();
    return true;
}

void EscritorPdf::descartar() {
    terminado_ = true;
    if (pintor_)
        pintor_->end();
    pintor_.reset();
    escritor_.reset();
    // Never confirmed: the temporary file goes, and a file of the same name stays as it was.
    salida_.reset();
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

bool escribirPdf(const Documento& d, const QString& archivo, const OpcionesDibujo& o,
                 const AvancePaginas& avance) {
    EscritorPdf pdf(archivo, d.plantilla().tituloPdf);
    if (!pdf.agregar(d, o, avance)) {
        pdf.descartar();
        return false;
    }
    pdf.terminar();
    return true;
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

TrabajoImpresion::TrabajoImpresion(QPrinter& impresora, const OpcionesDibujo& o)
    : impresora_(impresora), opciones_(o) {}

TrabajoImpresion::TrabajoImpresion(const QString& impresora, int copias,
                                   const QString& nombreTrabajo, const OpcionesDibujo& o)
    : propia_(std::make_unique<QPrinter>(instalada(impresora), QPrinter::HighResolution)),
      impresora_(*propia_),
      opciones_(o) {
    impresora_.setDocName(nombreTrabajo);
    impresora_.setCreator(QCoreApplication::applicationName());
    impresora_.setCopyCount(std::max(1, copias));
}

TrabajoImpresion::~TrabajoImpresion() {
    // A run an error interrupts still sends the pages drawn before it: Qt's print engines on
    // CUPS cannot take back a job once its painter began.
    try {
        terminar();
    } catch (const ErrorReporte&) {
        // Destruction cannot report; callers that care call terminar() themselves.
    }
}

void TrabajoImpresion::empezar(const Documento& d) {
    const QString nombre = impresora_.printerName();
    if (impresora_.docName().isEmpty())
        impresora_.setDocName(d.plantilla().nombreTrabajo);
    if (!impresora_.setPageLayout(distribucionPagina(d.tamano())))
        throw ErrorReporte(rechazoTamano(nombre, d));
    // setPageLayout() brings the printable-area margins back; the template places everything
    // from the sheet's corner.
    impresora_.setFullPage(true);
    tamano_ = d.tamano();
    enCola_ = impresora_.outputFormat() == QPrinter::NativeFormat;
    if (enCola_)
        if (const QString motivo = plataforma::antesDeEnviar(nombre); !motivo.isEmpty())
            throw rechazado(nombre, motivo);
    // A print-to-file choice of the dialog is a PDF: it keeps the shapes.
    if (enCola_)
        opciones_ = opcionesImpresora(nombre, opciones_);
    pintor_ = std::make_unique<QPainter>();
    if (!pintor_->begin(&impresora_)) {
        pintor_.reset();
        throw ErrorReporte(
            QStringLiteral("No se pudo empezar a imprimir en la impresora \"%1\".").arg(nombre));
    }
}

void TrabajoImpresion::agregarPagina(const Documento& d, int pagina) {
    if (terminado_)
        throw ErrorReporte(QStringLiteral("El trabajo de impresión ya terminó."));
    if (!pintor_) {
        empezar(d);
    } else {
        if (d.tamano() != tamano_) {
            if (!impresora_.setPageLayout(distribucionPagina(d.tamano())))
                throw ErrorReporte(rechazoTamano(impresora_.printerName(), d));
            tamano_ = d.tamano();
        }
        impresora_.newPage();
    }
    dibujarPaginaImpresa(*pintor_, d, pagina, opciones_);
    ++paginas_;
}

int TrabajoImpresion::terminar() {
    if (terminado_ || !pintor_) {
        terminado_ = true;
        return paginas_;
    }
    terminado_ = true;
    const QString nombre = impresora_.printerName();
    const bool terminado = pintor_->end();
    pintor_.reset();
    if (!terminado || impresora_.printerState() == QPrinter::Error)
        throw rechazado(nombre, {});
    if (enCola_)
        if (const QString motivo = plataforma::despuesDeEnviar(nombre); !motivo.isEmpty())
            throw rechazado(nombre, motivo);
    return paginas_;
}

namespace {

int imprimirEn(TrabajoImpresion& trabajo, const Documento& d, const AvancePaginas& avance) {
    for (int i = 0; i < d.cantidadPaginas(); ++i) {
        trabajo.agregarPagina(d, i);
        if (avance && !avance(i + 1))
            break;
    }
    return trabajo.terminar();
}

}  // namespace

int imprimir(const Documento& d, QPrinter& impresora, const OpcionesDibujo& o,
             const AvancePaginas& avance) {
    TrabajoImpresion trabajo(impresora, o);
    return imprimirEn(trabajo, d, avance);
}

double resolucionImpresora(const QString& impresora) {
    const double dpi = plataforma::salidaImpresora(impresora).resolucion;
    return dpi > 0 ? dpi : kDpiVerificacion;
}

OpcionesDibujo opcionesImpresora(const QString& impresora, OpcionesDibujo o) {
    if (o.resolucion > 0)
        return o;
    const plataforma::SalidaImpresora salida = plataforma::salidaImpresora(impresora);
    o.resolucion = salida.resolucion;
    o.mapaDeBits = salida.raster && salida.resolucion > 0;
    return o;
}

QImage paginaImpresa(const Documento& d, int pagina, const OpcionesDibujo& o) {
    // Grey only where the page has grey (pictures): bars and text are already black or white.
    return aMapaDeBits(imagenPagina(d, pagina, o.resolucion, o));
}

int imprimir(const Documento& d, const QString& impresora, int copias, const QString& nombreTrabajo,
             const OpcionesDibujo& o, const AvancePaginas& avance) {
    if (copias <= 0 || d.cantidadPaginas() == 0)
        return 0;
    TrabajoImpresion trabajo(impresora, copias, nombreTrabajo, o);
    return imprimirEn(trabajo, d, avance);
}

}  // namespace reporte
