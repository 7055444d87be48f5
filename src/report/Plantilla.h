#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

namespace reporte {

// The template model. Lengths are millimetres, font sizes points. The model is plain data:
// reading and writing it is ArchivoPlantilla's business, drawing it Documento's.

enum class TipoObjeto {
    Texto,              // fixed text
    TextoDatos,         // a field of the current row, with a display format
    Memo,               // fixed text over several lines
    MemoDatos,          // a field over several lines
    Imagen,             // a picture held in the template itself
    Linea,              // from one corner of its box to the opposite one
    Rectangulo,         //
    CodigoBarras,       // one-dimensional, fixed data
    CodigoBarrasDatos,  // one-dimensional, data from a field
    Codigo2D,           // QR, Data Matrix, PDF417 with fixed data
    Codigo2DDatos,      // the same with data from a field
    VariableSistema,    // print date and time, page numbers
    Variable,           // a value the script sets
};

// Objects that print a field of the current row.
inline bool esDatos(TipoObjeto t) {
    return t == TipoObjeto::TextoDatos || t == TipoObjeto::MemoDatos ||
           t == TipoObjeto::CodigoBarrasDatos || t == TipoObjeto::Codigo2DDatos;
}

// Objects drawn as a bar code.
inline bool esCodigo(TipoObjeto t) {
    return t == TipoObjeto::CodigoBarras || t == TipoObjeto::CodigoBarrasDatos ||
           t == TipoObjeto::Codigo2D || t == TipoObjeto::Codigo2DDatos;
}

enum class AlineacionH { Izquierda, Centro, Derecha };
enum class AlineacionV { Arriba, Centro, Abajo };

enum class Simbologia {
    Code39,
    Code39Extendido,
    Code128,
    Ean13,
    Ean8,
    UpcA,
    Intercalado2de5,
    Qr,
    DataMatrix,
    Pdf417,
};
bool esDosDimensiones(Simbologia s);
// The symbologies of wide and narrow bars, which take a ratio and an optional check digit.
bool esDosAnchos(Simbologia s);

enum class VariableSistema {
    FechaImpresion,
    HoraImpresion,
    FechaHoraImpresion,
    NumeroPagina,
    TotalPaginas,
    PaginaDeTotal,  // "Página 1 de 3"
};

struct Fuente {
    QString familia = QStringLiteral("Arial");
    double puntos = 10;
    bool negrita = false;
    bool cursiva = false;
    bool subrayado = false;

    friend bool operator==(const Fuente&, const Fuente&) = default;
};

struct AjustesBarras {
    Simbologia simbologia = Simbologia::Code39;
    // Narrow bar (module) width. Data too long for the box at this width is drawn narrower.
    // For two-dimensional symbols 0 means "as large as the box allows".
    double anchoModulo = 0.254;
    // Wide-to-narrow ratio of the two-width symbologies (Code 39, Interleaved 2 of 5).
    double relacion = 3.0;
    bool digitoControl = false;  // optional check digit (Code 39, Interleaved 2 of 5)
    bool textoLegible = false;   // the human-readable line under the bars
    // QR: 1..4 (L, M, Q, H); PDF417: 0..8; 0 leaves the symbology's default (QR, PDF417).
    int correccion = 0;
    // Whether the code must print: an empty value then fails the scan check before printing
    // instead of leaving a label without it. Unset: as codigoObligatorio() decides by the field.
    std::optional<bool> obligatorio;

    friend bool operator==(const AjustesBarras&, const AjustesBarras&) = default;
};

struct Objeto {
    TipoObjeto tipo = TipoObjeto::Texto;
    QString nombre;
    QRectF caja;  // relative to its band
    bool visible = true;

    Fuente fuente;
    QColor color = Qt::black;
    QColor fondo = Qt::transparent;
    AlineacionH alineacionH = AlineacionH::Izquierda;
    AlineacionV alineacionV = AlineacionV::Arriba;
    bool ajustarLineas = false;  // word wrap; memos always wrap
    bool autoAjustar = false;    // text may run past its box instead of being cut

    QString texto;    // fixed text, memo text, fixed bar code data
    QString campo;    // the field of data-bound kinds
    QString formato;  // display format of numbers and dates

    // Image: the file's bytes as stored (PNG, JPEG, ...).
    QByteArray imagen;
    bool estirar = true;
    bool mantenerProporcion = true;
    bool centrar = true;

    // Line and rectangle.
    double grosor = 0.2;
    QColor relleno = Qt::transparent;
    bool inversa = false;  // a line from bottom-left to top-right

    AjustesBarras barras;
    VariableSistema variable = VariableSistema::FechaImpresion;

    friend bool operator==(const Objeto&, const Objeto&) = default;
};

// Whether an empty value of bar code `o` fails the scan check: as its template says, or else
// for fixed data and the article's keys (CLAVE_BARRAS, CLAVE_TEXTO, ARTICULO_ID) only.
bool codigoObligatorio(const Objeto& o);

struct Banda {
    double alto = 0;
    QVector<Objeto> objetos;

    friend bool operator==(const Banda&, const Banda&) = default;
};

enum class TipoParametro { Entero, Decimal, Texto, Fecha, Logico };

struct Parametro {
    QString nombre;
    TipoParametro tipo = TipoParametro::Texto;
    QVariant predeterminado;  // of the parameter's type

    friend bool operator==(const Parametro& a, const Parametro& b) {
        return a.nombre == b.nombre && a.tipo == b.tipo &&
               a.predeterminado.toString() == b.predeterminado.toString();
    }
};

// Many labels on one sheet: a grid of `filas` x `columnas` labels (each the template's page),
// the first at (izquierda, arriba) from the sheet's top-left corner, the next across at
// `pasoHorizontal` and down at `pasoVertical`. Labels fill the sheet across, then down.
struct Hoja {
    double ancho = 210;
    double alto = 297;
    int filas = 1;
    int columnas = 1;
    double izquierda = 0;
    double arriba = 0;
    double pasoHorizontal = 0;
    double pasoVertical = 0;

    int etiquetas() const { return filas * columnas; }
    // The top-left corner of the label at `posicion` (0-based, across then down).
    QPointF origen(int posicion) const {
        return {izquierda + (posicion % columnas) * pasoHorizontal,
                arriba + (posicion / columnas) * pasoVertical};
    }

    friend bool operator==(const Hoja&, const Hoja&) = default;
};

// Why labels of `etiqueta` size cannot go on `hoja` (they overlap, or run off the sheet); empty
// when they can.
QString problemaHoja(const Hoja& hoja, const QSizeF& etiqueta);

struct Pagina {
    double ancho = 210;
    double alto = 297;  // the sheet as it comes out of the printer, width across the feed
    double margenSuperior = 0;
    double margenInferior = 0;
    double margenIzquierdo = 0;
    double margenDerecho = 0;
    int columnas = 1;
    double espacioColumnas = 0;
    // The page above is then one label of the sheet.
    std::optional<Hoja> hoja;

    friend bool operator==(const Pagina&, const Pagina&) = default;
};

// The template's one data view: its SQL, whose named parameters take the values of the report
// parameters of the same names, and the name scripts use for the current row.
struct VistaDatos {
    QString tuberia = QStringLiteral("datos");
    QString sql;

    friend bool operator==(const VistaDatos&, const VistaDatos&) = default;
};

// A comment of the template's file, kept so that saving puts it back where it was. `ancla`
// names the element it stands before as the path of element names from the root
// ("plantilla/pagina"; objects and parameters by their own name: "plantilla/detalle/dbPrecio"),
// or, ending in "/", the element it closes ("plantilla/detalle/"); empty after the root.
struct Comentario {
    QString ancla;
    QString texto;

    friend bool operator==(const Comentario&, const Comentario&) = default;
};

struct Plantilla {
    static constexpr int kVersionFormato = 2;  // 2: sheets of labels

    QString nombre;  // the file name it was read from (for messages); not stored
    QString nombreTrabajo;
    QString tituloPdf;
    Pagina pagina;
    std::optional<Banda> encabezado;
    Banda detalle;
    std::optional<Banda> pie;
    QVector<Parametro> parametros;
    VistaDatos datos;
    QString script;                   // runs before each detail band prints
    QVector<Comentario> comentarios;  // the file's own, in the order they came

    const Parametro* parametro(const QString& nombre) const;  // case-insensitive
    const Objeto* objeto(const QString& nombre) const;        // case-insensitive
    // Every object of every band, header first.
    QVector<const Objeto*> objetos() const;

    friend bool operator==(const Plantilla& a, const Plantilla& b) {
        return a.nombreTrabajo == b.nombreTrabajo && a.tituloPdf == b.tituloPdf &&
               a.pagina == b.pagina && a.encabezado == b.encabezado && a.detalle == b.detalle &&
               a.pie == b.pie && a.parametros == b.parametros && a.datos == b.datos &&
               a.script == b.script && a.comentarios == b.comentarios;
    }
};

// The names among `requeridos` that the template does not declare as report parameters.
QStringList parametrosFaltantes(const Plantilla& p, const QStringList& requeridos);
// Refuses a template that cannot be filled: throws ErrorReporte naming the template and every
// missing parameter. Callers check before anything is printed.
void exigirParametros(const Plantilla& p, const QStringList& requeridos);

}  // namespace reporte
