#pragma once

// A disk with no room left, as a full share or a full system disk is met: a tmpfs of a few
// kilobytes mounted over a folder of the test's own (mounting needs root; `listo()` tells) and
// then filled. Files written before `llenar()` stay readable.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

namespace prueba {

class DiscoLleno {
public:
    explicit DiscoLleno(const QString& carpeta) : carpeta_(carpeta) {
        QDir().mkpath(carpeta_);
        listo_ =
            QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", carpeta_}) == 0;
    }
    ~DiscoLleno() {
        if (listo_)
            QProcess::execute("umount", {carpeta_});
    }
    DiscoLleno(const DiscoLleno&) = delete;
    DiscoLleno& operator=(const DiscoLleno&) = delete;

    bool listo() const { return listo_; }
    const QString& carpeta() const { return carpeta_; }

    // Takes every free block.
    void llenar() {
        QFile relleno(QDir(carpeta_).filePath(".relleno"));
        if (!relleno.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return;
        const QByteArray bloque(512, 'x');
        while (relleno.write(bloque) == bloque.size()) {
        }
    }

private:
    QString carpeta_;
    bool listo_ = false;
};

}  // namespace prueba
