/*
 * Writes a file whole or not at all. ArchivoEntero creates a uniquely named temporary file beside
 * the target and takes writes into it through QIODevice. On confirmar it syncs that file to disk,
 * closes it and renames it over the target. Small per-platform wrappers hide the POSIX and Windows
 * calls and leave any failure in errno. The first errno seen is kept in error_, and causa and
 * textoFallaEscritura turn it into a Spanish message telling the user what to do. Calls go open,
 * writes, then confirmar, and whatever is left unconfirmed is deleted by the destructor.
 */
#include "EscrituraArchivo.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace plataforma {

namespace {

// The few file calls the writer needs; each leaves the cause of a failure in errno.
#ifdef Q_OS_WIN
const wchar_t* nativa(const QString& ruta) {
    return reinterpret_cast<const wchar_t*>(ruta.utf16());
}
int crearNuevo(const QString& ruta, const QString&) {
    int descriptor = -1;
    // _wsopen_s returns its error code instead of setting errno, so it is stored in errno to match
    // the other wrappers. _O_EXCL makes a taken name fail with EEXIST, which open() answers with a
    // new name. _SH_DENYRW keeps other processes from opening the file while it is written.
    errno = _wsopen_s(&descriptor, nativa(QDir::toNativeSeparators(ruta)),
                      _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _SH_DENYRW, _S_IREAD | _S_IWRITE);
    return descriptor;
}
long long escribir(int descriptor, const char* datos, long long tamano) {
    return _write(descriptor, datos, static_cast<unsigned>(tamano));
}
bool aDisco(int descriptor) {
    return _commit(descriptor) == 0;
}
bool cerrar(int descriptor) {
    return _close(descriptor) == 0;
}
bool renombrar(const QString& de, const QString& a) {
    if (MoveFileExW(nativa(QDir::toNativeSeparators(de)), nativa(QDir::toNativeSeparators(a)),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    // The folder took the temporary file, so a refusal here is the old file held open.
    switch (GetLastError()) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            errno = ENOSPC;
            break;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            errno = EBUSY;
            break;
        default:
            errno = EIO;
    }
    return false;
}
void borrar(const QString& ruta) {
    _wunlink(nativa(QDir::toNativeSeparators(ruta)));
}
#else
int crearNuevo(const QString& ruta, const QString& original) {
    const QByteArray nombre = QFile::encodeName(ruta);
    // O_EXCL fails with EEXIST when the name is taken, which open() answers with another name.
    // O_CLOEXEC keeps the descriptor out of child processes.
    const int descriptor =
        ::open(nombre.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // The file keeps the permissions it had (a settings file shared by the workstation's users).
    struct stat datos {};
    // When the original is missing or cannot be stat'ed, the new file keeps 0666 less the process
    // umask.
    if (descriptor >= 0 && ::stat(QFile::encodeName(original).constData(), &datos) == 0)
        ::fchmod(descriptor, datos.st_mode & 07777);
    return descriptor;
}
long long escribir(int descriptor, const char* datos, long long tamano) {
    return ::write(descriptor, datos, static_cast<size_t>(tamano));
}
bool aDisco(int descriptor) {
    return ::fsync(descriptor) == 0;
}
bool cerrar(int descriptor) {
    return ::close(descriptor) == 0;
}
bool renombrar(const QString& de, const QString& a) {
    return ::rename(QFile::encodeName(de).constData(), QFile::encodeName(a).constData()) == 0;
}
void borrar(const QString& ruta) {
    ::unlink(QFile::encodeName(ruta).constData());
}
#endif

// EDQUOT, an exceeded quota, counts as a full disk only where the system defines it. Codes with no
// advice of their own get the generic text.
QString causa(int error) {
    switch (error) {
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return QStringLiteral(
                "no hay espacio en el disco. Libere espacio y vuelva a intentarlo");
        case EROFS:
        case EACCES:
        case EPERM:
            return QStringLiteral(
                "la carpeta es de solo lectura. Pida permiso de escritura en ella "
                "o guarde en otra carpeta");
        case EBUSY:
        case ETXTBSY:
            return QStringLiteral(
                "el archivo está en uso. Ciérrelo en el programa que lo tiene "
                "abierto y vuelva a intentarlo");
        case ENOENT:
        case ENOTDIR:
            return QStringLiteral("la carpeta no existe");
        default:
            return QStringLiteral("el sistema no pudo escribirlo");
    }
}

}  // namespace

QString textoFallaEscritura(const QString& ruta, int errorSistema) {
    // Example: "/a/b.txt" with ENOSPC gives `No se puede guardar "/a/b.txt": no hay espacio en el
    // disco. Libere espacio y vuelva a intentarlo. (Detalle: ...)`, with the system's strerror
    // text as the detail.
    return QStringLiteral("No se puede guardar \"%1\": %2. (Detalle: %3)")
        .arg(QDir::toNativeSeparators(ruta), causa(errorSistema),
             QString::fromLocal8Bit(std::strerror(errorSistema)));
}

ArchivoEntero::ArchivoEntero(QString ruta) : ruta_(std::move(ruta)) {}

ArchivoEntero::~ArchivoEntero() {
    descartar();
}

bool ArchivoEntero::open(OpenMode modo) {
    // Only WriteOnly, optionally with Truncate or Unbuffered, is accepted. ReadOnly, Append,
    // another bit or a second open returns false and leaves error_ as it was.
    if (isOpen() || (modo & ~(WriteOnly | Truncate | Unbuffered)) != 0 || !(modo & WriteOnly))
        return false;
    // Beside the file, so the rename stays on its disk; a name no other writer uses.
    for (int intento = 0; intento < 10 && descriptor_ < 0; ++intento) {
        // The name is the target plus a random 32-bit number in base 36, e.g.
        // "ajustes.ini.1x9k3.tmp". Only EEXIST tries another name, up to ten times, and any other
        // error stops at once.
        temporal_ =
            ruta_ + QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate(), 0, 36);
        descriptor_ = crearNuevo(temporal_, ruta_);
        if (descriptor_ < 0 && errno != EEXIST)
            break;
    }
    if (descriptor_ < 0) {
        error_ = errno;
        temporal_.clear();
        return false;
    }
    // Unbuffered sends every write() straight to writeData, so nothing waits in a QIODevice buffer
    // when confirmar syncs the descriptor.
    return QIODevice::open(WriteOnly | Unbuffered);
}

qint64 ArchivoEntero::writeData(const char* datos, qint64 tamano) {
    // error_ is sticky: after the first failure every later write is refused, and confirmar then
    // skips the rename.
    if (error_ != 0)
        return -1;
    qint64 escritos = 0;
    while (escritos < tamano) {
        const long long n = escribir(descriptor_, datos + escritos, tamano - escritos);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A short write with no error is a full disk that the next write would tell.
            error_ = n < 0 ? errno : ENOSPC;
            return -1;
        }
        // A partial write advances by what was taken: 4096 of 10000 bytes leaves 5904 for the next
        // call.
        escritos += n;
    }
    return escritos;
}

QString ArchivoEntero::confirmar() {
    if (confirmado_)
        return {};
    // Confirming without a successful open sets EBADF, so the caller gets a message instead of an
    // empty success.
    if (error_ == 0 && descriptor_ < 0)
        error_ = EBADF;
    // The data reaches the disk before the rename, so the target name never points at contents
    // still held only in the cache.
    if (error_ == 0 && !aDisco(descriptor_))
        error_ = errno;
    if (descriptor_ >= 0) {
        // The descriptor is closed even after a failure. A close error counts only when nothing
        // failed earlier, which keeps the first cause.
        const bool cerrado = cerrar(descriptor_);
        if (!cerrado && error_ == 0)
            error_ = errno;
        descriptor_ = -1;
    }
    if (error_ == 0 && !renombrar(temporal_, ruta_))
        error_ = errno;
    QIODevice::close();
    if (error_ != 0) {
        // descartar deletes the temporary file while error_ stays set, so a repeated call returns
        // the same message.
        descartar();
        return falla();
    }
    confirmado_ = true;
    // With the name cleared, the destructor's descartar has nothing left to delete.
    temporal_.clear();
    return {};
}

QString ArchivoEntero::falla() const {
    return error_ == 0 ? QString() : textoFallaEscritura(ruta_, error_);
}

void ArchivoEntero::descartar() {
    // Serves the destructor and a failed confirmar. Close and unlink results are ignored because
    // the outcome is already decided.
    if (descriptor_ >= 0) {
        cerrar(descriptor_);
        descriptor_ = -1;
    }
    if (!temporal_.isEmpty()) {
        borrar(temporal_);
        temporal_.clear();
    }
    if (isOpen())
        QIODevice::close();
}

QString reemplazarArchivo(const QString& ruta, const QByteArray& datos) {
    ArchivoEntero archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        return archivo.falla();
    // The write result is not checked: a failure is kept in error_, and confirmar reports it after
    // skipping the sync and the rename.
    archivo.write(datos);
    return archivo.confirmar();
}

}  // namespace plataforma
