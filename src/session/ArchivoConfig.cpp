/*
 * Keeps the workstation's settings as attributes of section elements under one XML root. The
 * unnamed helpers load the whole file into a DocumentoXml, find or add a section, find a named
 * entry, and save through plataforma::reemplazarArchivo. The private leer and escribir each load
 * the file anew and save it before returning, so no document is kept between calls. The typed
 * readers and writers turn values into text for those two, and the entry methods do the same for
 * per-name child elements.
 */
#include "ArchivoConfig.h"

#include <QFile>
#include "DocumentoXml.h"
#include "platform/EscrituraArchivo.h"

namespace sesion {

namespace {

DocumentoXml cargar(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorXml(QStringLiteral("No se puede abrir %1: %2").arg(ruta, f.errorString()));
    // The whole file is read into memory and parsed in one step; the QFile closes when it leaves
    // scope.
    return DocumentoXml::leer(f.readAll());
}

void guardar(const QString& ruta, const DocumentoXml& doc) {
    // An empty text means the write went through; any other text is the platform's description of
    // the failure and becomes the ErrorXml.
    const QString falla = plataforma::reemplazarArchivo(ruta, doc.escribir());
    if (!falla.isEmpty())
        throw ErrorXml(falla);
}

NodoXml& seccion(DocumentoXml& doc, const QString& objeto) {
    NodoXml* s = doc.raiz.hijo(objeto);
    // A missing section is appended to the root of this in-memory document; it reaches the file
    // only if the caller saves afterwards.
    return s ? *s : doc.raiz.agregarHijo(objeto);
}

const QString kNombre = QStringLiteral("nombre");

NodoXml* entrada(NodoXml& seccion, const QString& elemento, const QString& nombre) {
    // Returns the first element child with this tag whose nombre attribute equals nombre; other
    // node types and elements without nombre are skipped.
    for (NodoXml& h : seccion.hijos)
        if (h.tipo == NodoXml::Tipo::Elemento && h.nombre == elemento) {
            const QString* n = h.atributo(kNombre);
            if (n && *n == nombre)
                return &h;
        }
    return nullptr;
}

}  // namespace

ArchivoConfig::ArchivoConfig(QString ruta) : ruta_(std::move(ruta)) {}

QString ArchivoConfig::leer(const QString& objeto, const QString& propiedad,
                            const QString& defecto) const {
    // With no file, the first read creates it holding just this one setting, so even a read leaves
    // a file behind.
    if (!QFile::exists(ruta_)) {
        escribir(objeto, propiedad, defecto);
        return defecto;
    }
    DocumentoXml doc = cargar(ruta_);
    NodoXml& s = seccion(doc, objeto);
    if (const QString* valor = s.atributo(propiedad))
        return *valor;
    // Reached only when the setting is missing, so any section that seccion added on the way is
    // saved together with the default.
    s.setAtributo(propiedad, defecto);
    guardar(ruta_, doc);
    return defecto;
}

void ArchivoConfig::escribir(const QString& objeto, const QString& propiedad,
                             const QString& valor) const {
    DocumentoXml doc;
    // An existing file keeps its own root name; only a new document gets the root "Config".
    if (QFile::exists(ruta_))
        doc = cargar(ruta_);
    else
        doc.raiz.nombre = QStringLiteral("Config");
    seccion(doc, objeto).setAtributo(propiedad, valor);
    guardar(ruta_, doc);
}

QVector<QPair<QString, QString>> ArchivoConfig::leerEntrada(const QString& objeto,
                                                            const QString& elemento,
                                                            const QString& nombre) const {
    if (!QFile::exists(ruta_))
        return {};
    DocumentoXml doc = cargar(ruta_);
    NodoXml* s = doc.raiz.hijo(objeto);
    // A missing section means no entry, and nothing is added because this path never saves.
    const NodoXml* e = s ? entrada(*s, elemento, nombre) : nullptr;
    if (!e)
        return {};
    QVector<QPair<QString, QString>> r;
    // Attributes come back in their stored order, minus nombre.
    for (const auto& a : e->atributos)
        if (a.first != kNombre)
            r.append(a);
    return r;
}

void ArchivoConfig::escribirEntrada(const QString& objeto, const QString& elemento,
                                    const QString& nombre,
                                    const QVector<QPair<QString, QString>>& valores) const {
    DocumentoXml doc;
    if (QFile::exists(ruta_))
        doc = cargar(ruta_);
    else
        doc.raiz.nombre = QStringLiteral("Config");
    NodoXml& s = seccion(doc, objeto);
    NodoXml* e = entrada(s, elemento, nombre);
    if (!e) {
        e = &s.agregarHijo(elemento);
        e->setAtributo(kNombre, nombre);
    }
    // Drops every attribute the entry had before, so keys missing from valores are removed and
    // nombre stays first.
    e->atributos = {{kNombre, nombre}};
    for (const auto& [clave, valor] : valores) e->setAtributo(clave, valor);
    guardar(ruta_, doc);
}

QString ArchivoConfig::leerTexto(const QString& objeto, const QString& propiedad,
                                 const QString& defecto) const {
    return leer(objeto, propiedad, defecto);
}

int ArchivoConfig::leerEntero(const QString& objeto, const QString& propiedad, int defecto) const {
    bool ok = false;
    // With defecto 5, a missing setting is stored as "5" and read back as 5; a stored "abc" fails
    // toInt and yields 0.
    const int valor = leer(objeto, propiedad, QString::number(defecto)).toInt(&ok);
    return ok ? valor : 0;
}

bool ArchivoConfig::leerBooleano(const QString& objeto, const QString& propiedad,
                                 bool defecto) const {
    const QString texto =
        leer(objeto, propiedad, defecto ? QStringLiteral("true") : QStringLiteral("false"));
    // A stored "TRUE" reads true; a stored "yes" returns defecto and is left in the file as it is,
    // because the setting exists.
    if (texto.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (texto.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
        return false;
    return defecto;
}

void ArchivoConfig::escribirTexto(const QString& objeto, const QString& propiedad,
                                  const QString& valor) const {
    escribir(objeto, propiedad, valor);
}

void ArchivoConfig::escribirEntero(const QString& objeto, const QString& propiedad,
                                   int valor) const {
    escribir(objeto, propiedad, QString::number(valor));
}

void ArchivoConfig::escribirBooleano(const QString& objeto, const QString& propiedad,
                                     bool valor) const {
    escribir(objeto, propiedad, valor ? QStringLiteral("true") : QStringLiteral("false"));
}

}  // namespace sesion
