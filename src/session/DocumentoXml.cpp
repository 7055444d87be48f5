/*
 * Parses XML bytes into a NodoXml tree and writes it back, keeping attribute order and namespace
 * declarations. leer keeps a stack of pointers to the open elements. A start tag is appended under
 * the top element and pushed, and an end tag pops. Other nodes go under the top element or, when
 * none is open, into antes. escribir writes a new prolog, then antes, then the root through the
 * recursive escribirNodo.
 */
#include "DocumentoXml.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "platform/ProfundidadXml.h"

namespace sesion {

// Returns the first Elemento child with exactly that name, skipping other node kinds; null when
// there is none.
NodoXml* NodoXml::hijo(const QString& nombreElemento) {
    for (NodoXml& h : hijos)
        if (h.tipo == Tipo::Elemento && h.nombre == nombreElemento)
            return &h;
    return nullptr;
}

// The new child is an Elemento by default; the returned reference points into hijos and may dangle
// after the next append to it.
NodoXml& NodoXml::agregarHijo(const QString& nombreElemento) {
    NodoXml n;
    n.nombre = nombreElemento;
    hijos.append(n);
    return hijos.last();
}

const QString* NodoXml::atributo(const QString& nombreAtributo) const {
    for (const auto& a : atributos)
        if (a.first == nombreAtributo)
            return &a.second;
    return nullptr;
}

// An existing name keeps its position and only takes the new value; a new name goes to the end, so
// a rewritten file lists its attributes in the same order.
void NodoXml::setAtributo(const QString& nombreAtributo, const QString& valor) {
    for (auto& a : atributos)
        if (a.first == nombreAtributo) {
            a.second = valor;
            return;
        }
    atributos.append({nombreAtributo, valor});
}

DocumentoXml DocumentoXml::leer(const QByteArray& datos) {
    DocumentoXml doc;
    QXmlStreamReader r(datos);
    // Holds the open elements, innermost last. A parent's hijos is not appended to while one of
    // its children is open, so the pointer pushed for that child stays valid until it is popped.
    QVector<NodoXml*> pila;
    bool hayRaiz = false;
    // With no element open (before the root starts or after it ends), comments and instructions
    // land in antes and text is dropped.
    auto agregar = [&](NodoXml n) {
        if (pila.isEmpty()) {
            if (n.tipo != NodoXml::Tipo::Texto)
                doc.antes.append(n);
        } else {
            pila.last()->hijos.append(n);
        }
    };
    while (!r.atEnd() && !r.hasError()) {
        switch (r.readNext()) {
            case QXmlStreamReader::StartElement: {
                // The depth is checked before the node is built, so the stack never grows past the
                // platform's depth limit.
                if (pila.size() >= plataforma::kProfundidadMaximaXml)
                    throw ErrorXml(QStringLiteral("%1 (línea %2)")
                                       .arg(plataforma::textoDemasiadoProfundo())
                                       .arg(r.lineNumber()));
                NodoXml n;
                n.nombre = r.qualifiedName().toString();
                // The reader reports namespace declarations apart from the attributes; kept as
                // attributes they are written back, and prefixed names stay bound.
                for (const QXmlStreamNamespaceDeclaration& d : r.namespaceDeclarations())
                    n.atributos.append({d.prefix().isEmpty()
                                            ? QStringLiteral("xmlns")
                                            : QStringLiteral("xmlns:") + d.prefix().toString(),
                                        d.namespaceUri().toString()});
                for (const QXmlStreamAttribute& a : r.attributes())
                    n.atributos.append({a.qualifiedName().toString(), a.value().toString()});
                if (pila.isEmpty()) {
                    doc.raiz = n;
                    hayRaiz = true;
                    pila.append(&doc.raiz);
                } else {
                    pila.last()->hijos.append(n);
                    pila.append(&pila.last()->hijos.last());
                }
                break;
            }
            case QXmlStreamReader::EndElement:
                pila.removeLast();
                break;
            case QXmlStreamReader::Characters:
                // Whitespace-only runs such as indentation are skipped, so writing the tree
                // indented and reading it again does not pile up spacing.
                if (!r.isWhitespace())
                    agregar({NodoXml::Tipo::Texto, {}, r.text().toString(), {}, {}});
                break;
            case QXmlStreamReader::Comment:
                agregar({NodoXml::Tipo::Comentario, {}, r.text().toString(), {}, {}});
                break;
            case QXmlStreamReader::ProcessingInstruction:
                agregar({NodoXml::Tipo::Instruccion,
                         r.processingInstructionTarget().toString(),
                         r.processingInstructionData().toString(),
                         {},
                         {}});
                break;
            default:
                break;
        }
    }
    if (r.hasError())
        throw ErrorXml(QStringLiteral("%1 (línea %2, columna %3)")
                           .arg(r.errorString())
                           .arg(r.lineNumber())
                           .arg(r.columnNumber()));
    if (!hayRaiz)
        throw ErrorXml(QStringLiteral("El documento XML no tiene elemento raíz."));
    return doc;
}

namespace {
void escribirNodo(QXmlStreamWriter& w, const NodoXml& n) {
    switch (n.tipo) {
        case NodoXml::Tipo::Texto:
            w.writeCharacters(n.texto);
            return;
        case NodoXml::Tipo::Comentario:
            w.writeComment(n.texto);
            return;
        case NodoXml::Tipo::Instruccion:
            w.writeProcessingInstruction(n.nombre, n.texto);
            return;
        case NodoXml::Tipo::Elemento:
            break;
    }
    w.writeStartElement(n.nombre);
    for (const auto& a : n.atributos) w.writeAttribute(a.first, a.second);
    for (const NodoXml& h : n.hijos) escribirNodo(w, h);
    w.writeEndElement();
}
}  // namespace

QByteArray DocumentoXml::escribir() const {
    QByteArray salida;
    QXmlStreamWriter w(&salida);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    // The input's own XML declaration is not kept as a node; the writer emits a new one here.
    w.writeStartDocument();
    for (const NodoXml& n : antes) escribirNodo(w, n);
    escribirNodo(w, raiz);
    w.writeEndDocument();
    return salida;
}

}  // namespace sesion
