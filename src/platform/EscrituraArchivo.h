#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace plataforma {

// What the user can do about a file that could not be written, told by the system's error
// number: "No se puede guardar "<file>": no hay espacio en el disco. …", "… la carpeta es de solo
// lectura …", "… el archivo está en uso …", with the system's own text only as the detail at the
// end. Every writer of the program reports its failures with this one text.
QString textoFallaEscritura(const QString& ruta, int errorSistema);

// A file written whole or not at all. What is written goes to a temporary file beside it;
// `confirmar` puts it on the disk and only then renames it over the file. Until then, and after
// any failure, the old file stays as it was; the temporary file goes with the object unless it
// was confirmed. Streams (a PDF) write into it page by page.
// (QSaveFile alone renames a short or unflushed file over the old one on a full disk, and keeps
// no cause a user could act on.)
class ArchivoEntero : public QIODevice {
public:
    explicit ArchivoEntero(QString ruta);
    ~ArchivoEntero() override;
    ArchivoEntero(const ArchivoEntero&) = delete;
    ArchivoEntero& operator=(const ArchivoEntero&) = delete;

    // Creates the temporary file (WriteOnly only); false with `falla()` set when it cannot.
    bool open(OpenMode modo) override;
    bool isSequential() const override { return true; }
    // Empty once the file is replaced; otherwise why not (textoFallaEscritura), the old file
    // untouched.
    QString confirmar();
    // The first failure so far, in the user's words; empty while all went well.
    QString falla() const;
    const QString& ruta() const { return ruta_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* datos, qint64 tamano) override;

private:
    void descartar();

    QString ruta_;
    QString temporal_;
    int descriptor_ = -1;
    int error_ = 0;  // the system's error number of the first failure
    bool confirmado_ = false;
};

// Replaces the file at `ruta` with `datos` whole or not at all (ArchivoEntero); an empty text
// means success, anything else is the user's message naming the file.
QString reemplazarArchivo(const QString& ruta, const QByteArray& datos);

}  // namespace plataforma
