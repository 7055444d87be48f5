/*
 * Measures element nesting by streaming through the XML with QXmlStreamReader and counting open
 * elements, so no tree is built.
 */
#include "ProfundidadXml.h"

#include <QXmlStreamReader>

namespace plataforma {

QString textoDemasiadoProfundo() {
    return QStringLiteral("el documento anida más de %1 niveles de elementos")
        .arg(kProfundidadMaximaXml);
}

bool xmlDemasiadoProfundo(const QByteArray& datos) {
    QXmlStreamReader r(datos);
    int profundidad = 0;
    // A parse error ends the loop with false, leaving the malformed document to its real parser.
    // The 65th nested start tag returns true at once.
    while (!r.atEnd() && !r.hasError()) {
        switch (r.readNext()) {
            case QXmlStreamReader::StartElement:
                if (++profundidad > kProfundidadMaximaXml)
                    return true;
                break;
            case QXmlStreamReader::EndElement:
                --profundidad;
                break;
            default:
                break;
        }
    }
    return false;
}

}  // namespace plataforma
