/*
 * Reads and edits the ERP's connection-profile file through QDomDocument. cargar reads the bytes,
 * reorders a declaration that has standalone before encoding, refuses nesting that is too deep,
 * parses, and sets a standard declaration. The conexiones helper walks from the root ProgramData
 * down the fixed path to Conexiones. Each operation then finds a profile by its stored name,
 * rewrites its four field elements, and saves the whole document through guardar, so every call
 * loads, changes and writes within itself.
 */
#include "ArchivoPerfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "platform/EscrituraArchivo.h"
#include "platform/ProfundidadXml.h"
#include "platform/Sistema.h"

namespace sesion {

namespace {

// The levels below the root ProgramData, in order; crear builds exactly this chain.
const QStringList kRutaPerfiles{"LocalMachine", "Software", "Microsip", "Conexiones"};
// Same order as PerfilErp's members, which fijarCampos and leer rely on when they index by
// position.
const QStringList kCampos{"Tipo_de_acceso", "Nombre_del_servidor", "Protocolo",
                          "Directorio_de_datos"};

// The profile path below the root, each level by exact name, creating nothing.
QDomElement conexiones(const QDomDocument& doc) {
    QDomElement e = doc.documentElement();
    if (e.isNull() || e.tagName() != "ProgramData")
        return {};
    for (const QString& nivel : kRutaPerfiles) {
        e = e.firstChildElement(nivel);
        if (e.isNull())
            return {};
    }
    return e;
}

void fijarDeclaracion(QDomDocument& doc) {
    // Replaces an existing xml declaration or puts this one before the first node, so a saved file
    // carries version, encoding and standalone in that order.
    const QDomProcessingInstruction nueva =
        doc.createProcessingInstruction("xml", R"(version="1.0" encoding="UTF-8" standalone="no")");
    const QDomNode primero = doc.firstChild();
    if (primero.isProcessingInstruction() && primero.nodeName() == "xml")
        doc.replaceChild(nueva, primero);
    else
        doc.insertBefore(nueva, primero);
}

// The profile element called `guardado`; null when there is none. An empty name matches
// nothing: the DOM's lookup by an empty name would return the first element of any name.
QDomElement elementoPerfil(const QDomElement& conexiones, const QString& guardado) {
    if (guardado.isEmpty())
        return {};
    return conexiones.firstChildElement(guardado);
}

void fijarCampos(QDomDocument& doc, QDomElement perfil, const PerfilErp& p) {
    const QString valores[] = {p.tipoAcceso, p.servidor, p.protocolo, p.carpetaDatos};
    for (int i = 0; i < kCampos.size(); ++i) {
        // Reuses the first element of that name, or appends one at the end; all its children are
        // then removed, so old text or nested elements give way to one text node.
        QDomElement campo = perfil.firstChildElement(kCampos[i]);
        if (campo.isNull())
            campo = perfil.appendChild(doc.createElement(kCampos[i])).toElement();
        while (campo.hasChildNodes()) campo.removeChild(campo.firstChild());
        campo.appendChild(doc.createTextNode(valores[i]));
    }
}

}  // namespace

ArchivoPerfiles::ArchivoPerfiles(QString ruta) : ruta_(std::move(ruta)) {}

QString ArchivoPerfiles::rutaPredeterminada() {
    return QDir(plataforma::carpetaDatosComunes()).filePath("Microsip/ProgramData.xml");
}

bool ArchivoPerfiles::existe() const {
    return QFileInfo::exists(ruta_);
}

QString ArchivoPerfiles::nombreGuardado(const QString& nombre) {
    // "Caja 1" is stored as "Caja_1".
    return QString(nombre).replace(' ', '_');
}

QDomDocument ArchivoPerfiles::cargar() const {
    QFile f(ruta_);
    if (!f.open(QIODevice::ReadOnly))
        throw ErrorArchivoPerfiles(QStringLiteral("No se puede abrir %1: %2")
                                       .arg(QDir::toNativeSeparators(ruta_), f.errorString()));
    QByteArray texto = f.readAll();
    // Anchored at the file's start: an optional UTF-8 byte-order mark, then version, standalone
    // and encoding in that order, caught as groups 1 to 4.
    static const QRegularExpression declaracionInvertida(QStringLiteral(
        R"(^(\xEF\xBB\xBF)?<\?xml\s+version\s*=\s*(["'][^"']*["'])\s+)"
        R"((standalone\s*=\s*["'][^"']*["'])\s+(encoding\s*=\s*["'][^"']*["'])\s*\?>)"));
    // Latin-1 turns each byte into one character, so the BOM bytes match the \xEF\xBB\xBF escapes
    // and the match length in characters equals the number of bytes to replace in texto.
    const QString inicio = QString::fromLatin1(texto.left(200));
    const auto m = declaracionInvertida.match(inicio);
    if (m.hasMatch()) {
        const QString arreglada =
            QStringLiteral("%1<?xml version=%2 %3 %4?>")
                .arg(m.captured(1), m.captured(2), m.captured(4), m.captured(3));
        texto.replace(0, m.capturedLength(0), arreglada.toLatin1());
    }
    // The depth check runs before parsing, so an overly nested file is refused without being
    // parsed.
    if (plataforma::xmlDemasiadoProfundo(texto))
        throw ErrorArchivoPerfiles(
            QStringLiteral("No se puede leer %1: %2.")
                .arg(QDir::toNativeSeparators(ruta_), plataforma::textoDemasiadoProfundo()));
    QDomDocument doc;
    QString error;
    int linea = 0, columna = 0;
    // The parser's message goes out with its line and column.
    if (!doc.setContent(texto, &error, &linea, &columna))
        throw ErrorArchivoPerfiles(
            QStringLiteral("%1 (línea %2, columna %3)").arg(error).arg(linea).arg(columna));
    fijarDeclaracion(doc);
    return doc;
}

QStringList ArchivoPerfiles::listar() const {
    // Unlike leer, listar refuses a file that lacks the profile path.
    const QDomElement c = conexiones(cargar());
    if (c.isNull())
        throw ErrorArchivoPerfiles(kSinEstructura);
    QStringList nombres;
    // Names come back as stored, with underscores still in place of blanks.
    for (QDomElement e = c.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        nombres.append(e.tagName());
    return nombres;
}

PerfilErp ArchivoPerfiles::leer(const QString& nombre) const {
    // A missing path or profile gives a null element; firstChildElement on it is null and its
    // text() empty, so all four fields read empty.
    const QDomElement perfil = elementoPerfil(conexiones(cargar()), nombreGuardado(nombre));
    auto texto = [&](const QString& campo) { return perfil.firstChildElement(campo).text(); };
    return {texto(kCampos[0]), texto(kCampos[1]), texto(kCampos[2]), texto(kCampos[3])};
}

void ArchivoPerfiles::crear() const {
    QDomDocument doc;
    fijarDeclaracion(doc);
    QDomNode e = doc.appendChild(doc.createElement("ProgramData"));
    for (const QString& nivel : kRutaPerfiles) e = e.appendChild(doc.createElement(nivel));
    // Creates the folder chain first; the write then puts this new document in place of any file
    // at ruta_, profiles included.
    QDir().mkpath(QFileInfo(ruta_).absolutePath());
    guardar(doc);
}

void ArchivoPerfiles::agregar(const QString& nombre, const PerfilErp& perfil) const {
    QDomDocument doc = cargar();
    QDomElement c = conexiones(doc);
    if (c.isNull())
        throw ErrorArchivoPerfiles(kSinEstructura);
    const QString guardado = nombreGuardado(nombre);
    QDomElement e = elementoPerfil(c, guardado);
    if (e.isNull()) {
        // XML element names have rules of their own; a name that breaks them would make a
        // file neither the ERP nor this program can read again.
        static const QRegularExpression valido(QStringLiteral(R"(^[A-Za-z_][\w.\-]*$)"),
                                               QRegularExpression::UseUnicodePropertiesOption);
        // The first character must be a letter or underscore, then word characters, dots or
        // hyphens; Unicode properties let \w match accented letters. "Caja 1" becomes "Caja_1" and
        // passes; "1Caja" is refused. Only new profiles are checked.
        if (!valido.match(guardado).hasMatch())
            throw ErrorArchivoPerfiles(
                QStringLiteral("El nombre de conexión \"%1\" no es válido: use letras, números, "
                               "espacios, guiones o puntos, empezando con una letra.")
                    .arg(nombre));
        e = c.appendChild(doc.createElement(guardado)).toElement();
    }
    fijarCampos(doc, e, perfil);
    guardar(doc);
}

void ArchivoPerfiles::modificar(const QString& nombre, const PerfilErp& perfil) const {
    QDomDocument doc = cargar();
    // A missing profile path also gives a null element here, so that case returns without writing
    // as well.
    QDomElement e = elementoPerfil(conexiones(doc), nombreGuardado(nombre));
    if (e.isNull())
        return;  // no such profile: the shared file stays as it is
    fijarCampos(doc, e, perfil);
    guardar(doc);
}

void ArchivoPerfiles::eliminar(const QString& nombre) const {
    QDomDocument doc = cargar();
    QDomElement c = conexiones(doc);
    const QString guardado = nombreGuardado(nombre);
    bool quitado = false;
    // Looks up again after each removal, so every element of that name goes, duplicates included;
    // without the profile path nothing matches.
    for (QDomElement e = elementoPerfil(c, guardado); !e.isNull();
         e = elementoPerfil(c, guardado)) {
        c.removeChild(e);
        quitado = true;
    }
    // The file is written only when something was removed.
    if (quitado)
        guardar(doc);
}

void ArchivoPerfiles::guardar(const QDomDocument& doc) const {
    // Saved with an indent of two spaces per level.
    const QString falla = plataforma::reemplazarArchivo(ruta_, doc.toByteArray(2));
    if (!falla.isEmpty())
        throw ErrorArchivoPerfiles(falla);
}

}  // namespace sesion
