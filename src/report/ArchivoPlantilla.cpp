/*
 * Converts label templates between XML bytes and Plantilla values. Reading first parses the bytes
 * into a tree of Nodo elements that keep their line numbers, filing each XML comment under a
 * path-like anchor. Lector then walks that tree, checks every attribute it reads and throws
 * ErrorReporte at the first fault, naming the file and the line. Writing goes through Escritor,
 * which emits elements in a fixed order and puts each kept comment back where its anchor points.
 * The Nombre tables give the spelling of enumerated values in both directions, so the names
 * written are the names the reader looks up.
 */
#include "ArchivoPlantilla.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>
#include <memory>

#include "ErrorReporte.h"
#include "platform/EscrituraArchivo.h"
#include "platform/ProfundidadXml.h"

namespace reporte {

namespace {

// --- Names as the file spells them -------------------------------------------------------

template <typename E>
struct Nombre {
    // The enumerated value. Each table below pairs a value with the exact name written to the
    // file.
    E valor;
    const char* texto;
};

// Element names of objects inside a band. Reading matches them without regard to case, and writing
// emits this spelling.
constexpr Nombre<TipoObjeto> kTipos[] = {
    {TipoObjeto::Texto, "texto"},
    {TipoObjeto::TextoDatos, "textoDatos"},
    {TipoObjeto::Memo, "memo"},
    {TipoObjeto::MemoDatos, "memoDatos"},
    {TipoObjeto::Imagen, "imagen"},
    {TipoObjeto::Linea, "linea"},
    {TipoObjeto::Rectangulo, "rectangulo"},
    {TipoObjeto::CodigoBarras, "codigoBarras"},
    {TipoObjeto::CodigoBarrasDatos, "codigoBarrasDatos"},
    {TipoObjeto::Codigo2D, "codigo2D"},
    {TipoObjeto::Codigo2DDatos, "codigo2DDatos"},
    {TipoObjeto::VariableSistema, "variableSistema"},
    {TipoObjeto::Variable, "variable"},
};

// Values of the "simbologia" attribute on bar code and 2D code objects.
constexpr Nombre<Simbologia> kSimbologias[] = {
    {Simbologia::Code39, "code39"},
    {Simbologia::Code39Extendido, "code39extendido"},
    {Simbologia::Code128, "code128"},
    {Simbologia::Ean13, "ean13"},
    {Simbologia::Ean8, "ean8"},
    {Simbologia::UpcA, "upca"},
    {Simbologia::Intercalado2de5, "intercalado2de5"},
    {Simbologia::Qr, "qr"},
    {Simbologia::DataMatrix, "datamatrix"},
    {Simbologia::Pdf417, "pdf417"},
};

// Values of the "variable" attribute, read and written only for VariableSistema objects.
constexpr Nombre<VariableSistema> kVariables[] = {
    {VariableSistema::FechaImpresion, "fechaImpresion"},
    {VariableSistema::HoraImpresion, "horaImpresion"},
    {VariableSistema::FechaHoraImpresion, "fechaHoraImpresion"},
    {VariableSistema::NumeroPagina, "numeroPagina"},
    {VariableSistema::TotalPaginas, "totalPaginas"},
    {VariableSistema::PaginaDeTotal, "paginaDeTotal"},
};

// Values of a parameter's "tipo" attribute. A parameter that has no "tipo" is read as Texto.
constexpr Nombre<TipoParametro> kTiposParametro[] = {
    {TipoParametro::Entero, "entero"}, {TipoParametro::Decimal, "decimal"},
    {TipoParametro::Texto, "texto"},   {TipoParametro::Fecha, "fecha"},
    {TipoParametro::Logico, "logico"},
};

// Values of "alineacion". The writer leaves out Izquierda, which is also the reader's fallback
// when the attribute is absent.
constexpr Nombre<AlineacionH> kAlineacionesH[] = {
    {AlineacionH::Izquierda, "izquierda"},
    {AlineacionH::Centro, "centro"},
    {AlineacionH::Derecha, "derecha"},
};

constexpr Nombre<AlineacionV> kAlineacionesV[] = {
    {AlineacionV::Arriba, "arriba"},
    {AlineacionV::Centro, "centro"},
    {AlineacionV::Abajo, "abajo"},
};

// Linear search. If a value is not in the table the result is an empty QString, and that empty
// text is what would be written.
template <typename E, std::size_t N>
QString nombreDe(const Nombre<E> (&tabla)[N], E valor) {
    for (const auto& n : tabla)
        if (n.valor == valor)
            return QString::fromLatin1(n.texto);
    return {};
}

// Case-insensitive, so "QR" or "Centro" read the same as "qr" or "centro". The first match wins.
// The caller turns nullopt into a failure.
template <typename E, std::size_t N>
std::optional<E> valorDe(const Nombre<E> (&tabla)[N], const QString& texto) {
    for (const auto& n : tabla)
        if (texto.compare(QLatin1String(n.texto), Qt::CaseInsensitive) == 0)
            return n.valor;
    return std::nullopt;
}

// The table's names in table order, joined by commas, for error messages; for the horizontal
// alignments this gives "izquierda, centro, derecha".
template <typename E, std::size_t N>
QString listaDe(const Nombre<E> (&tabla)[N]) {
    QStringList l;
    for (const auto& n : tabla) l.append(QString::fromLatin1(n.texto));
    return l.join(QStringLiteral(", "));
}

// Types whose literal text is kept in <contenido>. The writer emits that element only for these
// types.
bool llevaTexto(TipoObjeto t) {
    return t == TipoObjeto::Texto || t == TipoObjeto::Memo || t == TipoObjeto::CodigoBarras ||
           t == TipoObjeto::Codigo2D;
}
// Types for which the writer emits a <fuente> element. The reader accepts <fuente> on any object.
bool llevaFuente(TipoObjeto t) {
    return t == TipoObjeto::Texto || t == TipoObjeto::TextoDatos || t == TipoObjeto::Memo ||
           t == TipoObjeto::MemoDatos || t == TipoObjeto::VariableSistema ||
           t == TipoObjeto::Variable || t == TipoObjeto::CodigoBarras ||
           t == TipoObjeto::CodigoBarrasDatos;
}
// Types for which the writer emits "formato". The reader reads "formato" on any object.
bool llevaFormato(TipoObjeto t) {
    return t == TipoObjeto::TextoDatos || t == TipoObjeto::MemoDatos ||
           t == TipoObjeto::VariableSistema || t == TipoObjeto::Variable;
}

// The step an element adds to a comment's anchor: objects and parameters go by their own
// name, so a comment follows its object when objects are added, removed or reordered.
QString segmentoAncla(const QString& padre, const QString& elemento, const QString& nombre) {
    // Only parametro elements and band objects are keyed by name. For example, an object "Total"
    // in the detail band gets the anchor "plantilla/detalle/Total", while the page element stays
    // "plantilla/pagina". An empty name falls back to the element name.
    static const QStringList conNombre = {QStringLiteral("parametros"),
                                          QStringLiteral("encabezado"), QStringLiteral("detalle"),
                                          QStringLiteral("pie")};
    return conNombre.contains(padre) && !nombre.isEmpty() ? nombre : elemento;
}

// --- Reading -------------------------------------------------------------------------------

// A small element tree with line numbers, so every fault can say where it is.
struct Nodo {
    QString nombre;
    QXmlStreamAttributes atributos;
    // All character data inside the element, joined as it arrived, including the whitespace
    // between child elements. Trimming is left to each consumer.
    QString texto;
    qint64 linea = 0;
    // Children in document order, owned by their parent. The tree is freed only when the root goes
    // away.
    std::vector<std::unique_ptr<Nodo>> hijos;
};

// Reads a single template. nombre_ is used only in error messages, and comentarios_ is filled
// while the tree is built and then handed to the result.
class Lector {
public:
    explicit Lector(QString nombre) : nombre_(std::move(nombre)) {}

    // Order matters here. Building the tree catches malformed XML, the root and its version are
    // checked next, then the children are read, the sheet is read, and the duplicate check runs
    // last over the finished template.
    Plantilla leer(const QByteArray& xml) {
        const std::unique_ptr<Nodo> raiz = arbol(xml);
        if (raiz->nombre != QLatin1String("plantilla"))
            falla(raiz->linea,
                  QStringLiteral("no es una plantilla de etiqueta (el elemento principal es "
                                 "<%1>, no <plantilla>)")
                      .arg(raiz->nombre));
        // The version is required and must be an integer from 1 to kVersionFormato. For example,
        // "0" and "abc" both fail, and so does a number above the supported one.
        const QString version = raiz->atributos.value(QLatin1String("formato")).toString();
        if (version.isEmpty())
            falla(raiz->linea,
                  QStringLiteral("falta la versión de formato (atributo \"formato\")"));
        bool ok = false;
        const int v = version.toInt(&ok);
        if (!ok || v < 1)
            falla(raiz->linea,
                  QStringLiteral("la versión de formato \"%1\" no es válida").arg(version));
        if (v > Plantilla::kVersionFormato)
            falla(raiz->linea,
                  QStringLiteral("la versión de formato %1 es más nueva que la que este "
                                 "programa lee (%2)")
                      .arg(v)
                      .arg(Plantilla::kVersionFormato));

        Plantilla p;
        p.nombre = nombre_;
        // <detalle> is the only band that must be present. The header and footer are optional.
        bool hayDetalle = false;
        const Nodo* hoja = nullptr;  // read once the label's page is known
        for (const auto& h : raiz->hijos) {
            const Nodo& n = *h;
            if (n.nombre == QLatin1String("trabajo")) {
                p.nombreTrabajo = texto(n, "nombre");
                p.tituloPdf = texto(n, "tituloPdf");
            } else if (n.nombre == QLatin1String("pagina")) {
                p.pagina = pagina(n);
            } else if (n.nombre == QLatin1String("hoja") && v >= 2) {
                hoja = &n;
            } else if (n.nombre == QLatin1String("parametros")) {
                // Parameters are appended, so repeated <parametros> elements add up. Elements such
                // as <pagina> that occur twice are replaced instead, and the last one wins.
                for (const auto& hp : n.hijos) p.parametros.append(parametro(*hp));
            } else if (n.nombre == QLatin1String("datos")) {
                // If "tuberia" is absent, the default already in p.datos is kept. Only the first
                // <sql> child is read, and its text is trimmed.
                p.datos.tuberia = texto(n, "tuberia", p.datos.tuberia);
                if (const Nodo* sql = hijo(n, "sql"))
                    p.datos.sql = sql->texto.trimmed();
            } else if (n.nombre == QLatin1String("encabezado")) {
                p.encabezado = banda(n);
            } else if (n.nombre == QLatin1String("detalle")) {
                p.detalle = banda(n);
                hayDetalle = true;
            } else if (n.nombre == QLatin1String("pie")) {
                p.pie = banda(n);
            } else if (n.nombre == QLatin1String("script")) {
                // The script is kept untrimmed, exactly as it appears in the file.
                p.script = n.texto;
            } else {
                falla(n.linea, QStringLiteral("elemento desconocido <%1>").arg(n.nombre));
            }
        }
        if (!hayDetalle)
            falla(raiz->linea, QStringLiteral("falta la banda <detalle>"));
        // The sheet is read after the loop because its default steps are the label's width and
        // height, and <pagina> may come after <hoja> in the file.
        if (hoja)
            p.pagina.hoja = leerHoja(*hoja, p.pagina);
        // Names are checked once the whole template exists, because the objects of all bands must
        // be unique together.
        revisarNombres(*raiz, p);
        p.comentarios = std::move(comentarios_);
        return p;
    }

    // Never returns, which is why logico and enumerado can end in a call to it. A line number of 0
    // means there is no position to report, and the message then leaves the line out.
    [[noreturn]] void falla(qint64 linea, const QString& que) const {
        if (linea > 0)
            throw ErrorReporte(QStringLiteral("No se puede leer la plantilla \"%1\": línea %2: %3.")
                                   .arg(nombre_)
                                   .arg(linea)
                                   .arg(que));
        throw ErrorReporte(
            QStringLiteral("No se puede leer la plantilla \"%1\": %2.").arg(nombre_, que));
    }

private:
    // Builds the tree in one pass with a stack of raw pointers to the open nodes, each owned by
    // its parent. rutas follows the same stack with the anchor of each open element. Each comment
    // waits in sueltos until the next start or end tag gives it a place.
    std::unique_ptr<Nodo> arbol(const QByteArray& xml) {
        QXmlStreamReader r(xml);
        std::unique_ptr<Nodo> raiz;
        std::vector<Nodo*> pila;
        QStringList rutas;    // the anchor of each open element
        QStringList sueltos;  // comments waiting for the element they stand before
        // Attaches every waiting comment to the given anchor, in the order the comments appeared.
        auto anclar = [&](const QString& ancla) {
            for (const QString& t : sueltos) comentarios_.append({ancla, t});
            sueltos.clear();
        };
        while (!r.atEnd()) {
            r.readNext();
            // The reader's error is reported after the loop, once the remaining comments have been
            // anchored.
            if (r.hasError())
                break;
            if (r.isStartElement()) {
                // The depth is checked before pushing, so an element nested deeper than
                // kProfundidadMaximaXml fails at its own line.
                if (pila.size() >= std::size_t(plataforma::kProfundidadMaximaXml))
                    falla(r.lineNumber(), plataforma::textoDemasiadoProfundo());
                auto n = std::make_unique<Nodo>();
                n->nombre = r.name().toString();
                n->atributos = r.attributes();
                n->linea = r.lineNumber();
                Nodo* crudo = n.get();
                // The root has no parent, so it gets an empty parent name and its anchor is its
                // element name, "plantilla".
                const QString segmento =
                    segmentoAncla(pila.empty() ? QString() : pila.back()->nombre, crudo->nombre,
                                  crudo->atributos.value(QLatin1String("nombre")).toString());
                rutas.append(rutas.isEmpty() ? segmento
                                             : rutas.last() + QLatin1Char('/') + segmento);
                // Comments just before a start tag belong to that element. This includes comments
                // before the root, which get "plantilla".
                anclar(rutas.last());
                if (pila.empty()) {
                    raiz = std::move(n);
                } else {
                    pila.back()->hijos.push_back(std::move(n));
                }
                // crudo still points at the node after n was moved into its owner.
                pila.push_back(crudo);
            } else if (r.isEndElement()) {
                // Comments just before an end tag get the element's anchor plus "/", meaning "at
                // the end of this element". For example, "plantilla/detalle/" means "after the
                // last object of detalle". takeLast keeps rutas in step with pila.
                anclar(rutas.takeLast() + QLatin1Char('/'));
                pila.pop_back();
            } else if (r.isCharacters() && !pila.empty()) {
                pila.back()->texto += r.text();
            } else if (r.isComment()) {
                sueltos.append(r.text().toString());
            }
        }
        // Comments after the root's end tag get an empty anchor. The writer matches that anchor
        // only when it closes the root, so these comments are written after the root.
        anclar(QString());
        if (r.hasError()) {
            // An empty or whitespace-only input also makes the reader fail. That case is reported
            // as an empty file instead of a parse error.
            if (xml.trimmed().isEmpty())
                falla(0, QStringLiteral("el archivo está vacío"));
            falla(r.lineNumber(), QStringLiteral("XML mal formado (columna %1: %2)")
                                      .arg(r.columnNumber())
                                      .arg(r.errorString()));
        }
        // leer dereferences the root, so a missing root must fail here.
        if (!raiz)
            falla(0, QStringLiteral("el archivo está vacío"));
        return raiz;
    }

    // Returns the first child with that name, or nullptr. Later children with the same name are
    // ignored.
    static const Nodo* hijo(const Nodo& n, const char* nombre) {
        for (const auto& h : n.hijos)
            if (h->nombre == QLatin1String(nombre))
                return h.get();
        return nullptr;
    }

    static bool tiene(const Nodo& n, const char* atributo) {
        return n.atributos.hasAttribute(QLatin1String(atributo));
    }

    // Tells an absent attribute, which yields omision, apart from a present but empty one, which
    // yields an empty string.
    static QString texto(const Nodo& n, const char* atributo, const QString& omision = {}) {
        if (!tiene(n, atributo))
            return omision;
        return n.atributos.value(QLatin1String(atributo)).toString();
    }

    // An absent attribute and an empty one fail alike.
    QString obligatorio(const Nodo& n, const char* atributo) const {
        const QString v = texto(n, atributo);
        if (v.isEmpty())
            falla(n.linea, QStringLiteral("<%1> sin el atributo \"%2\"")
                               .arg(n.nombre, QLatin1String(atributo)));
        return v;
    }

    // An absent attribute yields omision. A present value is trimmed and must parse as a finite
    // number, so "", "abc", "inf" and "nan" all fail.
    double numero(const Nodo& n, const char* atributo, double omision) const {
        if (!tiene(n, atributo))
            return omision;
        const QString v = texto(n, atributo);
        bool ok = false;
        const double d = v.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(d))
            falla(n.linea, QStringLiteral("el valor \"%1\" de \"%2\" no es un número")
                               .arg(v, QLatin1String(atributo)));
        return d;
    }

    // Zero passes; only values below zero fail. For example, ancho="0" reads as 0, while "-1"
    // fails.
    double positivo(const Nodo& n, const char* atributo, double omision) const {
        const double d = numero(n, atributo, omision);
        if (d < 0)
            falla(n.linea, QStringLiteral("\"%1\" no puede ser negativo (%2)")
                               .arg(QLatin1String(atributo))
                               .arg(d));
        return d;
    }

    // After trimming and lowercasing, the accepted values are si, sí, true and 1, or no, false and
    // 0. Any other word fails, for example "yes".
    bool logico(const Nodo& n, const char* atributo, bool omision) const {
        if (!tiene(n, atributo))
            return omision;
        const QString v = texto(n, atributo).trimmed().toLower();
        if (v == QLatin1String("si") || v == QStringLiteral("sí") || v == QLatin1String("true") ||
            v == QLatin1String("1"))
            return true;
        if (v == QLatin1String("no") || v == QLatin1String("false") || v == QLatin1String("0"))
            return false;
        falla(n.linea, QStringLiteral("el valor \"%1\" de \"%2\" no es \"si\" ni \"no\"")
                           .arg(v, QLatin1String(atributo)));
    }

    // An empty attribute means transparent, while an absent one keeps the default. This is how
    // nombreColor's empty output for a fully transparent color reads back. Otherwise the value
    // must be a color QColor::fromString accepts, such as "#ff0000" or "red".
    QColor color(const Nodo& n, const char* atributo, const QColor& omision) const {
        if (!tiene(n, atributo))
            return omision;
        const QString v = texto(n, atributo).trimmed();
        if (v.isEmpty())
            return QColor(Qt::transparent);
        const QColor c = QColor::fromString(v);
        if (!c.isValid())
            falla(n.linea, QStringLiteral("el valor \"%1\" de \"%2\" no es un color")
                               .arg(v, QLatin1String(atributo)));
        return c;
    }

    // An absent attribute yields omision. An unknown value fails with the list of allowed names.
    template <typename E, std::size_t N>
    E enumerado(const Nodo& n, const char* atributo, const Nombre<E> (&tabla)[N], E omision) const {
        if (!tiene(n, atributo))
            return omision;
        const QString v = texto(n, atributo);
        if (const auto e = valorDe(tabla, v))
            return *e;
        falla(n.linea, QStringLiteral("el valor \"%1\" de \"%2\" no es ninguno de: %3")
                           .arg(v, QLatin1String(atributo), listaDe(tabla)));
    }

    // Width and height fall back to Pagina's defaults, but a result of zero fails. The margins
    // must leave room: a width of 100 with left and right margins of 60 and 40 fails, because 100
    // >= 100. columnas must be a whole number from 1 to 100, so "2.5" fails.
    Pagina pagina(const Nodo& n) const {
        Pagina p;
        p.ancho = positivo(n, "ancho", p.ancho);
        p.alto = positivo(n, "alto", p.alto);
        if (p.ancho <= 0 || p.alto <= 0)
            falla(n.linea, QStringLiteral("la página debe tener ancho y alto"));
        p.margenSuperior = positivo(n, "margenSuperior", 0);
        p.margenInferior = positivo(n, "margenInferior", 0);
        p.margenIzquierdo = positivo(n, "margenIzquierdo", 0);
        p.margenDerecho = positivo(n, "margenDerecho", 0);
        if (p.margenIzquierdo + p.margenDerecho >= p.ancho ||
            p.margenSuperior + p.margenInferior >= p.alto)
            falla(n.linea, QStringLiteral("los márgenes no dejan espacio en la página"));
        const double columnas = numero(n, "columnas", 1);
        if (columnas < 1 || columnas > 100 || columnas != std::floor(columnas))
            falla(n.linea, QStringLiteral("\"columnas\" debe ser un entero de 1 a 100"));
        p.columnas = static_cast<int>(columnas);
        p.espacioColumnas = positivo(n, "espacioColumnas", 0);
        return p;
    }

    // filas and columnas default to 1 and must be whole numbers from 1 to 500. The steps default
    // to the label size, so by default the labels touch. problemaHoja returns an empty text when
    // the sheet layout is acceptable, and any other text is the failure message.
    Hoja leerHoja(const Nodo& n, const Pagina& etiqueta) const {
        Hoja h;
        h.ancho = positivo(n, "ancho", h.ancho);
        h.alto = positivo(n, "alto", h.alto);
        auto entero = [&](const char* atributo) {
            const double v = numero(n, atributo, 1);
            if (v < 1 || v > 500 || v != std::floor(v))
                falla(n.linea, QStringLiteral("\"%1\" debe ser un entero de 1 a 500")
                                   .arg(QLatin1String(atributo)));
            return static_cast<int>(v);
        };
        h.filas = entero("filas");
        h.columnas = entero("columnas");
        h.izquierda = positivo(n, "izquierda", 0);
        h.arriba = positivo(n, "arriba", 0);
        h.pasoHorizontal = positivo(n, "pasoHorizontal", etiqueta.ancho);
        h.pasoVertical = positivo(n, "pasoVertical", etiqueta.alto);
        if (const QString problema = problemaHoja(h, QSizeF(etiqueta.ancho, etiqueta.alto));
            !problema.isEmpty())
            falla(n.linea, problema);
        return h;
    }

    // The default value is parsed according to the type. An empty text gives 0, 0.0, an empty
    // string or a null date. For Logico, logico() fails on its own message and ok stays true.
    Parametro parametro(const Nodo& n) const {
        if (n.nombre != QLatin1String("parametro"))
            falla(n.linea,
                  QStringLiteral("elemento desconocido <%1> en <parametros>").arg(n.nombre));
        Parametro p;
        p.nombre = obligatorio(n, "nombre");
        p.tipo = enumerado(n, "tipo", kTiposParametro, TipoParametro::Texto);
        const QString d = texto(n, "predeterminado");
        bool ok = true;
        switch (p.tipo) {
            case TipoParametro::Entero:
                p.predeterminado = d.isEmpty() ? 0LL : d.toLongLong(&ok);
                break;
            case TipoParametro::Decimal:
                p.predeterminado = d.isEmpty() ? 0.0 : d.toDouble(&ok);
                break;
            case TipoParametro::Texto:
                p.predeterminado = d;
                break;
            case TipoParametro::Fecha:
                if (!d.isEmpty()) {
                    // Dates use the ISO year-month-day form. Text that does not parse leaves ok
                    // false, and the failure below reports it.
                    const QDate f = QDate::fromString(d, Qt::ISODate);
                    ok = f.isValid();
                    p.predeterminado = f;
                } else {
                    // A null value that still has the type QDate, so an unset date keeps its type.
                    p.predeterminado = QVariant(QMetaType::fromType<QDate>());
                }
                break;
            case TipoParametro::Logico:
                p.predeterminado = logico(n, "predeterminado", false);
                break;
        }
        if (!ok)
            falla(n.linea, QStringLiteral("el valor predeterminado \"%1\" del parámetro %2 no "
                                          "es de su tipo")
                               .arg(d, p.nombre));
        return p;
    }

    // Every child of a band must be an object element, and objects keep their file order. A
    // missing "alto" reads as 0.
    Banda banda(const Nodo& n) const {
        Banda b;
        b.alto = positivo(n, "alto", 0);
        for (const auto& h : n.hijos) b.objetos.append(objeto(*h));
        return b;
    }

    // The element name chooses the type, without regard to case. x and y may be negative, but
    // width and height may not.
    Objeto objeto(const Nodo& n) const {
        Objeto o;
        const auto tipo = valorDe(kTipos, n.nombre);
        if (!tipo)
            falla(n.linea, QStringLiteral("tipo de objeto desconocido <%1>").arg(n.nombre));
        o.tipo = *tipo;
        o.nombre = obligatorio(n, "nombre");
        o.caja = QRectF(numero(n, "x", 0), numero(n, "y", 0), positivo(n, "ancho", 0),
                        positivo(n, "alto", 0));
        o.visible = logico(n, "visible", true);
        o.color = color(n, "color", o.color);
        o.fondo = color(n, "fondo", o.fondo);
        o.alineacionH = enumerado(n, "alineacion", kAlineacionesH, o.alineacionH);
        o.alineacionV = enumerado(n, "alineacionVertical", kAlineacionesV, o.alineacionV);
        o.ajustarLineas = logico(n, "ajustarLineas", o.ajustarLineas);
        o.autoAjustar = logico(n, "autoAjustar", o.autoAjustar);
        // The designer saves a data object whose field is still to be chosen; the file must
        // open again so that it can be chosen.
        if (esDatos(o.tipo))
            o.campo = texto(n, "campo");
        // "formato" is read for every type, even though only llevaFormato types write it.
        o.formato = texto(n, "formato");
        // Without <fuente> the object keeps its default font. With it, the size must be above
        // zero, and negrita, cursiva and subrayado default to false rather than to the object's
        // defaults.
        if (const Nodo* f = hijo(n, "fuente")) {
            o.fuente.familia = texto(*f, "familia", o.fuente.familia);
            o.fuente.puntos = positivo(*f, "puntos", o.fuente.puntos);
            if (o.fuente.puntos <= 0)
                falla(f->linea, QStringLiteral("el tamaño de la fuente debe ser mayor que cero"));
            o.fuente.negrita = logico(*f, "negrita", false);
            o.fuente.cursiva = logico(*f, "cursiva", false);
            o.fuente.subrayado = logico(*f, "subrayado", false);
        }
        // The content text is taken raw, untrimmed and for any type.
        if (const Nodo* c = hijo(n, "contenido"))
            o.texto = c->texto;
        switch (o.tipo) {
            case TipoObjeto::Imagen: {
                o.estirar = logico(n, "estirar", o.estirar);
                o.mantenerProporcion = logico(n, "mantenerProporcion", o.mantenerProporcion);
                o.centrar = logico(n, "centrar", o.centrar);
                if (const Nodo* d = hijo(n, "datosImagen")) {
                    // fromBase64's lenient default skips characters that are not Base64, such as
                    // the line breaks the writer inserts. The decoded bytes must then load as an
                    // image.
                    o.imagen = QByteArray::fromBase64(d->texto.toLatin1());
                    if (QImage::fromData(o.imagen).isNull())
                        falla(d->linea,
                              QStringLiteral("la imagen de \"%1\" no se puede leer").arg(o.nombre));
                }
                break;
            }
            case TipoObjeto::Linea:
            case TipoObjeto::Rectangulo:
                o.grosor = positivo(n, "grosor", o.grosor);
                o.relleno = color(n, "relleno", o.relleno);
                o.inversa = logico(n, "inversa", o.inversa);
                break;
            case TipoObjeto::VariableSistema:
                o.variable = enumerado(n, "variable", kVariables, o.variable);
                break;
            default:
                break;
        }
        if (esCodigo(o.tipo)) {
            AjustesBarras& b = o.barras;
            const bool dosD = o.tipo == TipoObjeto::Codigo2D || o.tipo == TipoObjeto::Codigo2DDatos;
            // 2D types default to Qr and the other code types to Code39. A symbology from the
            // wrong family fails, for example a 2D symbology on codigoBarras.
            b.simbologia = enumerado(n, "simbologia", kSimbologias,
                                     dosD ? Simbologia::Qr : Simbologia::Code39);
            if (esDosDimensiones(b.simbologia) != dosD)
                falla(n.linea,
                      QStringLiteral("la simbología \"%1\" no es de %2")
                          .arg(texto(n, "simbologia"), dosD ? QStringLiteral("dos dimensiones")
                                                            : QStringLiteral("una dimensión")));
            // For 2D codes a missing anchoModulo reads as 0, which is allowed. A one-dimensional
            // code needs a module width above zero.
            b.anchoModulo = positivo(n, "anchoModulo", dosD ? 0.0 : b.anchoModulo);
            if (!dosD && b.anchoModulo <= 0)
                falla(n.linea, QStringLiteral("\"anchoModulo\" debe ser mayor que cero"));
            // The ratio is checked to lie between 2 and 3 for every code type, even though it is
            // written only for esDosAnchos symbologies. When it is absent, the default from
            // AjustesBarras is what gets checked.
            b.relacion = numero(n, "relacion", b.relacion);
            if (b.relacion < 2 || b.relacion > 3)
                falla(n.linea, QStringLiteral("\"relacion\" debe estar entre 2 y 3"));
            b.digitoControl = logico(n, "digitoControl", b.digitoControl);
            b.textoLegible = logico(n, "textoLegible", b.textoLegible);
            // Left unset when absent, so "not given" stays distinct from "no". The writer emits
            // the attribute only when it is set.
            if (tiene(n, "obligatorio"))
                b.obligatorio = logico(n, "obligatorio", true);
            // A whole number from 0 to 8, default 0. The writer emits it only when it is not 0.
            const double correccion = numero(n, "correccion", 0);
            if (correccion < 0 || correccion > 8 || correccion != std::floor(correccion))
                falla(n.linea, QStringLiteral("\"correccion\" debe ser un entero de 0 a 8"));
            b.correccion = static_cast<int>(correccion);
        }
        return o;
    }

    // Object names are compared in upper case, so "Total" and "TOTAL" clash. Parameters are
    // checked in a separate set, so a parameter may share a name with an object. The root's line
    // is reported because the objects' nodes are not kept.
    void revisarNombres(const Nodo& raiz, const Plantilla& p) const {
        QSet<QString> vistos;
        for (const Objeto* o : p.objetos()) {
            const QString clave = o->nombre.toUpper();
            if (vistos.contains(clave))
                falla(raiz.linea, QStringLiteral("hay dos objetos llamados \"%1\"").arg(o->nombre));
            vistos.insert(clave);
        }
        QSet<QString> parametros;
        for (const Parametro& prm : p.parametros) {
            const QString clave = prm.nombre.toUpper();
            if (parametros.contains(clave))
                falla(raiz.linea,
                      QStringLiteral("el parámetro %1 está declarado dos veces").arg(prm.nombre));
            parametros.insert(clave);
        }
    }

    // Used in every error message.
    QString nombre_;
    // Comments in document order, each with its anchor. They are moved into the Plantilla at the
    // end of leer.
    QVector<Comentario> comentarios_;
};

// --- Writing -------------------------------------------------------------------------------

QString num(double v) {
    // Twelve significant digits in the shortest form, so 25.4 is written as "25.4" rather than
    // with binary noise. Larger values switch to exponent form, for example "1.23456789012e+12".
    return QString::number(v, 'g', 12);
}
QString sino(bool v) {
    // Always the Spanish words, which logico accepts.
    return v ? QStringLiteral("si") : QStringLiteral("no");
}
QString nombreColor(const QColor& c) {
    // A fully transparent color is written as an empty text, which the reader turns back into
    // transparent. Opaque colors use #rrggbb, and any other alpha uses #aarrggbb.
    if (c.alpha() == 0)
        return {};
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

// Writes the elements and puts each kept comment back before the element its anchor names. A
// comment whose element is gone (its object was deleted or renamed) ends up at the end of the
// element that held it; one that lost even that, after the root.
class Escritor {
public:
    // Keeps its own copy of the comments to place. writeStartDocument writes the XML declaration
    // before the root.
    Escritor(QByteArray* salida, QVector<Comentario> comentarios)
        : w_(salida), pendientes_(std::move(comentarios)) {
        w_.setAutoFormatting(true);
        w_.setAutoFormattingIndent(2);
        w_.writeStartDocument();
    }

    // `segmento` is the step the element adds to the anchors (by default its own name).
    void abrir(const QString& elemento, const QString& segmento = {}) {
        const QString paso = segmento.isEmpty() ? elemento : segmento;
        // Builds the anchor the same way arbol does, so a comment is written before the start tag
        // of the element it was read before.
        rutas_.append(rutas_.isEmpty() ? paso : rutas_.last() + QLatin1Char('/') + paso);
        soltar([this](const QString& ancla) { return ancla == rutas_.last(); });
        w_.writeStartElement(elemento);
    }
    void cerrar() {
        // Before the end tag, everything anchored at or below this element comes out. This covers
        // comments anchored to its end and comments whose element is gone. For example,
        // "plantilla/detalle/Viejo" never matches after Viejo is deleted, so it is written here
        // when detalle closes.
        const QString dentro = rutas_.takeLast() + QLatin1Char('/');
        soltar([&dentro](const QString& ancla) { return ancla.startsWith(dentro); });
        w_.writeEndElement();
        if (rutas_.isEmpty()) {
            // Closing the root flushes every comment still pending, including the empty anchors of
            // comments that followed the root.
            soltar([](const QString&) { return true; });
            w_.writeEndDocument();
        }
    }
    void atributo(const QString& nombre, const QString& valor) { w_.writeAttribute(nombre, valor); }
    void texto(const QString& elemento, const QString& valor) { conTexto(elemento, valor, false); }
    void cdata(const QString& elemento, const QString& valor) { conTexto(elemento, valor, true); }

private:
    // Comments that stood inside a text go before its element: between the text and the end
    // tag they would be indented, and the indentation would become part of the text.
    void conTexto(const QString& elemento, const QString& valor, bool cdata) {
        const QString ruta = rutas_.last() + QLatin1Char('/') + elemento;
        const QString dentro = ruta + QLatin1Char('/');
        // Matches both the element's own anchor and anything anchored inside it.
        soltar([&](const QString& ancla) { return ancla == ruta || ancla.startsWith(dentro); });
        w_.writeStartElement(elemento);
        cdata ? w_.writeCDATA(valor) : w_.writeCharacters(valor);
        w_.writeEndElement();
    }

    template <typename F>
    void soltar(F toca) {
        // Comments come out in their stored order, and each one is erased as it is written, so
        // each is written at most once.
        for (auto it = pendientes_.begin(); it != pendientes_.end();) {
            if (toca(it->ancla)) {
                w_.writeComment(it->texto);
                it = pendientes_.erase(it);
            } else {
                ++it;
            }
        }
    }

    QXmlStreamWriter w_;
    QVector<Comentario> pendientes_;
    // Anchors of the open elements, innermost last. It is empty only before the root opens and
    // after it closes.
    QStringList rutas_;
};

// Position and size are always written. Most other attributes are written only when they differ
// from the reader's fallback. The object's name is its anchor segment, matching segmentoAncla.
void escribirObjeto(Escritor& w, const Objeto& o) {
    w.abrir(nombreDe(kTipos, o.tipo), o.nombre);
    w.atributo(QStringLiteral("nombre"), o.nombre);
    w.atributo(QStringLiteral("x"), num(o.caja.x()));
    w.atributo(QStringLiteral("y"), num(o.caja.y()));
    w.atributo(QStringLiteral("ancho"), num(o.caja.width()));
    w.atributo(QStringLiteral("alto"), num(o.caja.height()));
    if (!o.visible)
        w.atributo(QStringLiteral("visible"), sino(false));
    // campo is written even when empty, because the reader accepts a data object without a chosen
    // field.
    if (esDatos(o.tipo))
        w.atributo(QStringLiteral("campo"), o.campo);
    if (llevaFormato(o.tipo) && !o.formato.isEmpty())
        w.atributo(QStringLiteral("formato"), o.formato);
    if (o.color != QColor(Qt::black))
        w.atributo(QStringLiteral("color"), nombreColor(o.color));
    if (o.fondo.alpha() != 0)
        w.atributo(QStringLiteral("fondo"), nombreColor(o.fondo));
    if (o.alineacionH != AlineacionH::Izquierda)
        w.atributo(QStringLiteral("alineacion"), nombreDe(kAlineacionesH, o.alineacionH));
    if (o.alineacionV != AlineacionV::Arriba)
        w.atributo(QStringLiteral("alineacionVertical"), nombreDe(kAlineacionesV, o.alineacionV));
    if (o.ajustarLineas)
        w.atributo(QStringLiteral("ajustarLineas"), sino(true));
    if (o.autoAjustar)
        w.atributo(QStringLiteral("autoAjustar"), sino(true));
    switch (o.tipo) {
        case TipoObjeto::Imagen:
            // Image flags are written on every image, whatever their values.
            w.atributo(QStringLiteral("estirar"), sino(o.estirar));
            w.atributo(QStringLiteral("mantenerProporcion"), sino(o.mantenerProporcion));
            w.atributo(QStringLiteral("centrar"), sino(o.centrar));
            break;
        case TipoObjeto::Linea:
        case TipoObjeto::Rectangulo:
            w.atributo(QStringLiteral("grosor"), num(o.grosor));
            if (o.relleno.alpha() != 0)
                w.atributo(QStringLiteral("relleno"), nombreColor(o.relleno));
            if (o.inversa)
                w.atributo(QStringLiteral("inversa"), sino(true));
            break;
        case TipoObjeto::VariableSistema:
            w.atributo(QStringLiteral("variable"), nombreDe(kVariables, o.variable));
            break;
        default:
            break;
    }
    if (esCodigo(o.tipo)) {
        const AjustesBarras& b = o.barras;
        w.atributo(QStringLiteral("simbologia"), nombreDe(kSimbologias, b.simbologia));
        w.atributo(QStringLiteral("anchoModulo"), num(b.anchoModulo));
        // The ratio and check digit are written only for esDosAnchos symbologies, and the
        // human-readable text flag only for one-dimensional ones.
        if (esDosAnchos(b.simbologia)) {
            w.atributo(QStringLiteral("relacion"), num(b.relacion));
            w.atributo(QStringLiteral("digitoControl"), sino(b.digitoControl));
        }
        if (!esDosDimensiones(b.simbologia))
            w.atributo(QStringLiteral("textoLegible"), sino(b.textoLegible));
        if (b.correccion != 0)
            w.atributo(QStringLiteral("correccion"), QString::number(b.correccion));
        if (b.obligatorio)
            w.atributo(QStringLiteral("obligatorio"), sino(*b.obligatorio));
    }
    // A bar code's font is that of its text line.
    const bool fuenteSinUso = esCodigo(o.tipo) && !o.barras.textoLegible && o.fuente == Fuente();
    if (llevaFuente(o.tipo) && !fuenteSinUso) {
        w.abrir(QStringLiteral("fuente"));
        w.atributo(QStringLiteral("familia"), o.fuente.familia);
        w.atributo(QStringLiteral("puntos"), num(o.fuente.puntos));
        if (o.fuente.negrita)
            w.atributo(QStringLiteral("negrita"), sino(true));
        if (o.fuente.cursiva)
            w.atributo(QStringLiteral("cursiva"), sino(true));
        if (o.fuente.subrayado)
            w.atributo(QStringLiteral("subrayado"), sino(true));
        w.cerrar();
    }
    // Reading takes a missing <contenido> as empty text.
    if (llevaTexto(o.tipo) && !o.texto.isEmpty())
        w.texto(QStringLiteral("contenido"), o.texto);
    if (o.tipo == TipoObjeto::Imagen && !o.imagen.isEmpty()) {
        // Base64 in lines of 76, so the file stays readable and diffs stay small.
        const QByteArray b64 = o.imagen.toBase64();
        // The leading line break puts the first Base64 line on its own line. 200 Base64
        // characters, for example, become lines of 76, 76 and 48.
        QString lineas = QStringLiteral("\n");
        for (qsizetype i = 0; i < b64.size(); i += 76)
            lineas += QString::fromLatin1(b64.mid(i, 76)) + QLatin1Char('\n');
        w.texto(QStringLiteral("datosImagen"), lineas);
    }
    w.cerrar();
}

// The height is always written, and the objects are written in their stored order.
void escribirBanda(Escritor& w, const char* nombre, const Banda& b) {
    w.abrir(QLatin1String(nombre));
    w.atributo(QStringLiteral("alto"), num(b.alto));
    for (const Objeto& o : b.objetos) escribirObjeto(w, o);
    w.cerrar();
}

// The inverse of Lector::parametro. A null date becomes an empty text, which reads back as a null
// date. Decimal values go through num, and integers and texts through QVariant::toString.
QString textoPredeterminado(const Parametro& p) {
    const QVariant& v = p.predeterminado;
    switch (p.tipo) {
        case TipoParametro::Fecha:
            return v.toDate().isValid() ? v.toDate().toString(Qt::ISODate) : QString();
        case TipoParametro::Logico:
            return sino(v.toBool());
        case TipoParametro::Decimal:
            return num(v.toDouble());
        default:
            return v.toString();
    }
}

}  // namespace

// nombre is used only in error messages. A new Lector is built for each call.
Plantilla leerPlantillaXml(const QByteArray& xml, const QString& nombre) {
    return Lector(nombre).leer(xml);
}

// Only the file name appears in the messages. A missing file gets its own message, which shows the
// full path with the platform's separators. Other open errors pass on the error text of QFile.
QByteArray leerArchivoPlantilla(const QString& ruta) {
    const QString nombre = QFileInfo(ruta).fileName();
    QFile f(ruta);
    if (!f.exists())
        throw ErrorReporte(QStringLiteral("No se puede leer la plantilla \"%1\": no existe el "
                                          "archivo \"%2\".")
                               .arg(nombre, QDir::toNativeSeparators(ruta)));
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorReporte(QStringLiteral("No se puede leer la plantilla \"%1\": %2.")
                               .arg(nombre, f.errorString()));
    return f.readAll();
}

Plantilla leerPlantilla(const QString& ruta) {
    // Reads the bytes, then parses them, with the file name used for messages.
    return leerPlantillaXml(leerArchivoPlantilla(ruta), QFileInfo(ruta).fileName());
}

// Optional elements that would stay empty are left out: reading gives them their defaults.
// The version written is the oldest that holds the template, so older programs keep reading
// what does not need the newer format (and a file saved unchanged stays as it was).
QByteArray plantillaXml(const Plantilla& p) {
    QByteArray salida;
    // The template's kept comments go to the writer, so a file that is read and saved again keeps
    // them.
    Escritor w(&salida, p.comentarios);
    w.abrir(QStringLiteral("plantilla"));
    // Version 2 is written exactly when a sheet exists, which matches the reader accepting <hoja>
    // only from version 2 on.
    w.atributo(QStringLiteral("formato"), QString::number(p.pagina.hoja ? 2 : 1));

    if (!p.nombreTrabajo.isEmpty() || !p.tituloPdf.isEmpty()) {
        w.abrir(QStringLiteral("trabajo"));
        if (!p.nombreTrabajo.isEmpty())
            w.atributo(QStringLiteral("nombre"), p.nombreTrabajo);
        if (!p.tituloPdf.isEmpty())
            w.atributo(QStringLiteral("tituloPdf"), p.tituloPdf);
        w.cerrar();
    }

    const Pagina& pg = p.pagina;
    w.abrir(QStringLiteral("pagina"));
    w.atributo(QStringLiteral("ancho"), num(pg.ancho));
    w.atributo(QStringLiteral("alto"), num(pg.alto));
    // The page's size, margins and column count are always written. Only the column gap is left
    // out when it is 0.
    w.atributo(QStringLiteral("margenSuperior"), num(pg.margenSuperior));
    w.atributo(QStringLiteral("margenInferior"), num(pg.margenInferior));
    w.atributo(QStringLiteral("margenIzquierdo"), num(pg.margenIzquierdo));
    w.atributo(QStringLiteral("margenDerecho"), num(pg.margenDerecho));
    w.atributo(QStringLiteral("columnas"), QString::number(pg.columnas));
    if (pg.espacioColumnas != 0)
        w.atributo(QStringLiteral("espacioColumnas"), num(pg.espacioColumnas));
    w.cerrar();
    if (const auto& h = pg.hoja) {
        w.abrir(QStringLiteral("hoja"));
        w.atributo(QStringLiteral("ancho"), num(h->ancho));
        w.atributo(QStringLiteral("alto"), num(h->alto));
        w.atributo(QStringLiteral("filas"), QString::number(h->filas));
        w.atributo(QStringLiteral("columnas"), QString::number(h->columnas));
        w.atributo(QStringLiteral("izquierda"), num(h->izquierda));
        w.atributo(QStringLiteral("arriba"), num(h->arriba));
        w.atributo(QStringLiteral("pasoHorizontal"), num(h->pasoHorizontal));
        w.atributo(QStringLiteral("pasoVertical"), num(h->pasoVertical));
        w.cerrar();
    }

    if (!p.parametros.isEmpty()) {
        w.abrir(QStringLiteral("parametros"));
        for (const Parametro& prm : p.parametros) {
            // Each parameter's anchor segment is its name, so its comments follow it when
            // parameters are reordered.
            w.abrir(QStringLiteral("parametro"), prm.nombre);
            w.atributo(QStringLiteral("nombre"), prm.nombre);
            w.atributo(QStringLiteral("tipo"), nombreDe(kTiposParametro, prm.tipo));
            w.atributo(QStringLiteral("predeterminado"), textoPredeterminado(prm));
            w.cerrar();
        }
        w.cerrar();
    }

    // <datos> is written when there is SQL or a non-default pipe. Comparing with a default
    // VistaDatos keeps untouched data settings out of the file.
    if (!p.datos.sql.isEmpty() || p.datos.tuberia != VistaDatos().tuberia) {
        w.abrir(QStringLiteral("datos"));
        w.atributo(QStringLiteral("tuberia"), p.datos.tuberia);
        if (!p.datos.sql.isEmpty())
            w.texto(QStringLiteral("sql"), p.datos.sql);
        w.cerrar();
    }

    if (p.encabezado)
        escribirBanda(w, "encabezado", *p.encabezado);
    // detalle is always written, because the reader fails without it.
    escribirBanda(w, "detalle", p.detalle);
    if (p.pie)
        escribirBanda(w, "pie", *p.pie);

    if (!p.script.isEmpty())
        w.cdata(QStringLiteral("script"), p.script);
    // Closing the root writes the remaining comments and ends the document. Only then is salida
    // complete.
    w.cerrar();
    return salida;
}

void escribirPlantilla(const Plantilla& p, const QString& ruta) {
    // reemplazarArchivo returns an empty text on success, and otherwise an error message, which is
    // thrown as ErrorReporte.
    const QString falla = plataforma::reemplazarArchivo(ruta, plantillaXml(p));
    if (!falla.isEmpty())
        throw ErrorReporte(falla);
}

}  // namespace reporte
