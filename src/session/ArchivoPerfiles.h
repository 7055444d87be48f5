#pragma once

#include <QDomDocument>
#include <QString>
#include <QStringList>

#include "platform/ErrorTexto.h"

namespace sesion {

// One connection profile of the ERP's profile file, as element texts.
struct PerfilErp {
    QString tipoAcceso;  // "0" remote; anything else local
    QString servidor;
    QString protocolo;  // "0" TCP/IP, "1" NetBEUI, "2" SPX, "-1" none
    QString carpetaDatos;
};

// A file that cannot be read, parsed or written; the text is the system's or the parser's.
class ErrorArchivoPerfiles : public plataforma::ErrorTexto {
public:
    using ErrorTexto::ErrorTexto;
};

// The ERP's own profile file (ProgramData.xml under "Microsip" in the common application-data
// folder), shared with every ERP program on the workstation. Read anew by every operation;
// written whole through a temporary file renamed over the old one, so a failed write leaves
// the previous content. Elements this program does not know are kept as they are.
class ArchivoPerfiles {
public:
    explicit ArchivoPerfiles(QString ruta);
    // The file's usual place on this workstation.
    static QString rutaPredeterminada();

    const QString& ruta() const { return ruta_; }
    bool existe() const;

    // Profile names are stored with each blank written as "_" (element names hold no blanks).
    static QString nombreGuardado(const QString& nombre);

    // Loads and parses. The ERP writes its declaration with standalone before encoding, which
    // conforming parsers reject; that is mended in memory only, never in the file.
    QDomDocument cargar() const;

    // The stored names under Conexiones, in document order. Throws kSinEstructura when the
    // profile path is incomplete.
    QStringList listar() const;
    // The profile's four texts; a missing element reads as empty text.
    PerfilErp leer(const QString& nombre) const;

    void crear() const;  // a new file with the empty profile path
    // Adds a profile; a profile already stored under the name gets the new values instead of
    // a second element of the same name, which the ERP could not tell apart.
    void agregar(const QString& nombre, const PerfilErp& perfil) const;
    void modificar(const QString& nombre, const PerfilErp& perfil) const;  // no match: unchanged
    void eliminar(const QString& nombre) const;

    static inline const QString kSinEstructura =
        QStringLiteral("El XML no cuenta con la estructura de conexión Microsip");

private:
    void guardar(const QDomDocument& doc) const;
    QString ruta_;
};

}  // namespace sesion
