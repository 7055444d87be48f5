#pragma once

#include <QPair>
#include <QString>
#include <QVector>

namespace sesion {

// The workstation's settings file: sections under the root element, each setting an attribute
// of its section. Every call reads the file anew and every change is saved at once, so two
// copies of the program in one folder see each other's settings. Saving goes through a
// temporary file renamed over the old one: a crash or a full disk never leaves it cut short.
// A file that does not parse raises ErrorXml with the parser's text and is left as it is.
class ArchivoConfig {
public:
    explicit ArchivoConfig(QString ruta = QStringLiteral("config.xml"));

    // A missing setting is stored with the default and the default is returned.
    QString leerTexto(const QString& objeto, const QString& propiedad,
                      const QString& defecto) const;
    // Text that is not a whole number reads as 0, not as the default.
    int leerEntero(const QString& objeto, const QString& propiedad, int defecto) const;
    // "true" and "false" (any case); other text reads as the default.
    bool leerBooleano(const QString& objeto, const QString& propiedad, bool defecto) const;

    void escribirTexto(const QString& objeto, const QString& propiedad, const QString& valor) const;
    void escribirEntero(const QString& objeto, const QString& propiedad, int valor) const;
    void escribirBooleano(const QString& objeto, const QString& propiedad, bool valor) const;

    // Settings kept per name inside a section (a printer's): the attributes of the section's
    // child <elemento nombre="..."> other than its name, none when there is no such child.
    // Reading stores nothing; writing replaces that child's settings with `valores`.
    QVector<QPair<QString, QString>> leerEntrada(const QString& objeto, const QString& elemento,
                                                 const QString& nombre) const;
    void escribirEntrada(const QString& objeto, const QString& elemento, const QString& nombre,
                         const QVector<QPair<QString, QString>>& valores) const;

private:
    // The stored text, or the default after storing it.
    QString leer(const QString& objeto, const QString& propiedad, const QString& defecto) const;
    void escribir(const QString& objeto, const QString& propiedad, const QString& valor) const;

    QString ruta_;
};

}  // namespace sesion
