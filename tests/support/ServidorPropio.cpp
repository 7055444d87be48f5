/*
 * Starts a private Firebird server through the shell library, parses its one-line reply into
 * folder, process, port and password, and lets a test kill and restart that process. Each failed
 * constructor step stores a reason and returns early, leaving the process id and folder unset, so
 * detener and the destructor then do nothing. puertoSinServidor reserves a loopback port once per
 * program run.
 */
#include "ServidorPropio.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <stdexcept>

namespace prueba {

namespace {

const QString kScript = QStringLiteral(ETIQUETADO_FUENTES "/scripts/lib/firebird.sh");

bool aceptaConexiones(int puerto) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return false;
    sockaddr_in dir{};
    dir.sin_family = AF_INET;
    dir.sin_port = htons(static_cast<uint16_t>(puerto));
    dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool conecta = ::connect(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) == 0;
    ::close(s);
    return conecta;
}

}  // namespace

int puertoSinServidor() {
    // Runs once per program: binding to port 0 lets the kernel pick a free port, and the socket
    // never listens, so connections to it are refused. If the lambda throws, the next call tries
    // again.
    static const int puerto = [] {
        // Left open on purpose: the port stays ours until the program ends.
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in dir{};
        dir.sin_family = AF_INET;
        dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t largo = sizeof dir;
        if (s < 0 || ::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0 ||
            ::getsockname(s, reinterpret_cast<sockaddr*>(&dir), &largo) != 0)
            throw std::runtime_error("no port of our own on 127.0.0.1");
        return static_cast<int>(ntohs(dir.sin_port));
    }();
    return puerto;
}

ServidorPropio::ServidorPropio() {
    if (::geteuid() != 0) {
        motivo_ = QStringLiteral("a server of its own needs root");
        return;
    }
    if (!QFile::exists(QStringLiteral("/usr/sbin/firebird"))) {
        motivo_ = QStringLiteral("no Firebird server installed");
        return;
    }
    // fb_iniciar leaves the server running in the background of a shell that then ends; what
    // the test needs of it comes back on one line.
    QProcess bash;
    bash.start(
        QStringLiteral("bash"),
        {QStringLiteral("-c"),
         QStringLiteral("source '%1' && fb_iniciar >/dev/null && "
                        "echo \"$FB_DIR|$FB_PID|$ETIQUETADO_FB_SERVIDOR|$ETIQUETADO_FB_CLAVE\"")
             .arg(kScript)});
    // Waits up to 60 s; a timeout or a non-zero exit keeps the script's standard error as the
    // reason.
    if (!bash.waitForFinished(60000) || bash.exitCode() != 0) {
        motivo_ = QStringLiteral("the server did not start: ") +
                  QString::fromLocal8Bit(bash.readAllStandardError());
        return;
    }
    const QStringList partes =
        QString::fromLocal8Bit(bash.readAllStandardOutput()).trimmed().split('|');
    if (partes.size() != 4) {
        motivo_ = QStringLiteral("unexpected answer from fb_iniciar");
        return;
    }
    carpeta_ = partes[0];
    raiz_ = QDir(carpeta_).filePath(QStringLiteral("raiz"));
    datos_ = QDir(carpeta_).filePath(QStringLiteral("datos"));
    pid_ = partes[1].toLongLong();
    puerto_ = partes[2].section('/', 1).toInt();
    clave_ = partes[3];
}

ServidorPropio::~ServidorPropio() {
    detener();
    if (!carpeta_.isEmpty())
        QDir(carpeta_).removeRecursively();
}

void ServidorPropio::abrirAlServidor(const QString& ruta) {
    // 0x7777 sets every read, write and execute flag of QFileDevice, for owner, user, group and
    // others.
    QFile::setPermissions(ruta, QFileDevice::Permissions(0x7777));
}

bool ServidorPropio::esperarPuerto(bool abierto) const {
    // Polls every 50 ms for up to 30 s, about 600 tries, until the port's state matches abierto.
    const QDeadlineTimer plazo(30000);
    while (!plazo.hasExpired()) {
        if (aceptaConexiones(puerto_) == abierto)
            return true;
        QThread::msleep(50);
    }
    return false;
}

void ServidorPropio::detener() {
    if (pid_ <= 0)
        return;
    ::kill(static_cast<pid_t>(pid_), SIGKILL);
    // Not our child (the starting shell or a detached start was): wait for the port to close.
    pid_ = 0;
    // pid_ is cleared first, so a second detener returns at once and reanudar knows to start the
    // server.
    esperarPuerto(false);
}

void ServidorPropio::reanudar() {
    if (pid_ > 0)
        return;
    const QString lock = QDir(carpeta_).filePath(QStringLiteral("lock"));
    qint64 pid = 0;
    // Runs the server as the firebird user with this server's root folder and a lock folder under
    // its own folder.
    QProcess::startDetached(
        QStringLiteral("setpriv"),
        {QStringLiteral("--reuid=firebird"), QStringLiteral("--regid=firebird"),
         QStringLiteral("--init-groups"), QStringLiteral("env"),
         QStringLiteral("FIREBIRD=") + raiz_, QStringLiteral("FIREBIRD_LOCK=") + lock,
         QStringLiteral("/usr/sbin/firebird")},
        QString(), &pid);
    pid_ = pid;
    esperarPuerto(true);
}

}  // namespace prueba
