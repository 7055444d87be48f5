#pragma once

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

#include "platform/ErrorTexto.h"

namespace sesion {

// A small XML tree that keeps attributes in the order they were written, so a settings file
// rewritten after a change reads the same as before apart from that change (Qt's DOM writes
// attributes in hash order, which differs from run to run). Whitespace between elements is
// not kept; the file is written indented.
struct NodoXml {
    enum class Tipo { Elemento, Texto, Comentario, Instruccion };
    Tipo tipo = Tipo::Elemento;
    QString nombre;  // element name, or the instruction's target
    QString texto;   // text, comment or instruction data
    QVector<QPair<QString, QString>> atributos;
    QVector<NodoXml> hijos;

    NodoXml* hijo(const QString& nombreElemento);  // first child element of that name
    NodoXml& agregarHijo(const QString& nombreElemento);
    const QString* atributo(const QString& nombreAtributo) const;
    void setAtributo(const QString& nombreAtributo, const QString& valor);
};

class ErrorXml : public plataforma::ErrorTexto {
public:
    using ErrorTexto::ErrorTexto;
};

struct DocumentoXml {
    QVector<NodoXml> antes;  // comments and instructions before the root
    NodoXml raiz;

    static DocumentoXml leer(const QByteArray& datos);  // throws ErrorXml with the parser's text
    QByteArray escribir() const;
};

}  // namespace sesion
