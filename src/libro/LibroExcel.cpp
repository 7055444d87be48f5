/*
 * Opens one workbook at a time and answers questions about its active worksheet. abrir checks the
 * path, opens and size-checks the file, reads it whole and passes the bytes to abrirDatos.
 * abrirDatos picks the .xlsx or .xls reader by the file's leading signature bytes and keeps the
 * resulting Hoja. Every reader failure leaves as an ErrorLibro naming the file. filas and texto go
 * through hoja(), so each throws while nothing is open.
 */
#include "LibroExcel.h"

#include "DireccionCelda.h"
#include "FallaLibro.h"
#include "Hoja.h"
#include "LectorXls.h"
#include "LectorXlsx.h"
#include "TextoCelda.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace libro {

namespace {

// Larger than any workbook meant for these imports; the whole file is read into memory.
constexpr qint64 kMaxArchivo = 512LL << 20;

// Turns a reader failure into the user's message. Danado, and any kind the switch does not return
// for, gets the damaged-file text. Grande and Danado show falla.detalle() in parentheses.
ErrorLibro errorDe(const FallaLibro& falla, const QString& nombre) {
    switch (falla.tipo()) {
        case FallaLibro::Tipo::Ajeno:
            return ErrorLibro(
                QStringLiteral("El archivo \"%1\" no es un libro de Excel (.xlsx o .xls). "
                               "Ábralo en Excel, guárdelo como libro de Excel y vuelva "
                               "a intentarlo.")
                    .arg(nombre));
        case FallaLibro::Tipo::Protegido:
            return ErrorLibro(
                QStringLiteral("El archivo \"%1\" está protegido con contraseña. Ábralo "
                               "en Excel, quite la contraseña, guárdelo y vuelva a "
                               "intentarlo.")
                    .arg(nombre));
        case FallaLibro::Tipo::Grande:
            return ErrorLibro(
                QStringLiteral("El archivo \"%1\" es demasiado grande para leerlo (%2). "
                               "Divídalo en libros más pequeños.")
                    .arg(nombre, falla.detalle()));
        case FallaLibro::Tipo::Danado:
            break;
    }
    return ErrorLibro(QStringLiteral("El archivo \"%1\" está dañado o incompleto (%2). Ábralo en "
                                     "Excel, guárdelo de nuevo y vuelva a intentarlo.")
                          .arg(nombre, falla.detalle()));
}

}  // namespace

LibroExcel::LibroExcel(const QLocale& configuracionRegional)
    : texto_(std::make_unique<TextoCelda>(configuracionRegional)) {}

LibroExcel::~LibroExcel() = default;
LibroExcel::LibroExcel(LibroExcel&&) noexcept = default;
LibroExcel& LibroExcel::operator=(LibroExcel&&) noexcept = default;

void LibroExcel::abrir(const QString& ruta) {
    // Closing first means a failed open leaves nothing open, not the previous workbook; hoja()
    // then throws.
    cerrar();
    if (ruta.trimmed().isEmpty())
        throw ErrorLibro(
            QStringLiteral("No se indicó el archivo de Excel que se va a leer. "
                           "Elíjalo con \"Examinar\"."));
    const QString nombre = QDir::toNativeSeparators(ruta);
    QFile archivo(ruta);
    // Both a missing path and a directory fail this test and get the same "does not exist"
    // message.
    if (!QFileInfo(archivo).isFile())
        throw ErrorLibro(
            QStringLiteral("No existe el archivo \"%1\". Revise la ruta.").arg(nombre));
    if (!archivo.open(QIODevice::ReadOnly))
        throw ErrorLibro(QStringLiteral("No se puede abrir el archivo \"%1\": %2. Ciérrelo si otro "
                                        "programa lo tiene abierto y revise que tenga permiso de "
                                        "lectura.")
                             .arg(nombre, archivo.errorString()));
    // Checked before readAll so an oversize file is never read into memory; the limit is 512 << 20
    // bytes, matching the "más de 512 MB" detail.
    if (archivo.size() > kMaxArchivo)
        throw errorDe(FallaLibro(FallaLibro::Tipo::Grande, QStringLiteral("más de 512 MB")),
                      nombre);
    const QByteArray datos = archivo.readAll();
    // A read that fails part way still returns some bytes, so the device error is what tells a
    // failed read.
    if (archivo.error() != QFileDevice::NoError)
        throw ErrorLibro(QStringLiteral("No se puede leer el archivo \"%1\": %2.")
                             .arg(nombre, archivo.errorString()));
    abrirDatos(datos, nombre);
}

void LibroExcel::abrirDatos(const QByteArray& datos, const QString& nombre) {
    // Repeated here because callers may pass bytes directly without going through abrir.
    cerrar();
    try {
        if (datos.startsWith("PK\x03\x04"))
            hoja_ = std::make_unique<Hoja>(leerXlsx(datos));
        else if (datos.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
            hoja_ = std::make_unique<Hoja>(leerXls(datos));
        else
            throw FallaLibro(FallaLibro::Tipo::Ajeno, {});
    } catch (const FallaLibro& falla) {
        // hoja_ is assigned only after a reader returns, so it stays empty when a reader throws.
        throw errorDe(falla, nombre);
    } catch (const std::bad_alloc&) {
        // An allocation failure during parsing is reported as a file too large to read.
        throw errorDe(FallaLibro(FallaLibro::Tipo::Grande, QStringLiteral("sin memoria")), nombre);
    }
}

const Hoja& LibroExcel::hoja() const {
    if (!hoja_)
        throw ErrorLibro(QStringLiteral("No hay un libro de Excel abierto."));
    return *hoja_;
}

int LibroExcel::filas() const {
    return static_cast<int>(hoja().filasRegionA1());
}

QString LibroExcel::texto(const QString& direccion) const {
    const Hoja& h = hoja();
    // The workbook check in hoja() runs before the address is parsed, so "no workbook open" is
    // reported first.
    const auto posicion = leerDireccion(direccion);
    if (!posicion)
        throw ErrorLibro(QStringLiteral("\"%1\" no es una celda de Excel; se esperan letras de "
                                        "columna y número de fila, como A1.")
                             .arg(direccion));
    const Celda* celda = h.buscar(*posicion);
    // A cell the sheet does not hold reads as empty text, the same as a blank cell.
    return celda ? texto_->texto(h, *celda) : QString();
}

void LibroExcel::cerrar() {
    hoja_.reset();
}

}  // namespace libro
