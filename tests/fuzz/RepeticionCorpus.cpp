// Replays a fuzz target's corpus without libFuzzer: every file under the folders (or the files)
// given is fed to the target once. A crash or a sanitizer report fails the run; a target that
// returns normally for every input passes.
#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano);

namespace {

bool repetir(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(ruta));
        return false;
    }
    const QByteArray datos = f.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(datos.constData()),
                           size_t(datos.size()));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int archivos = 0;
    bool bien = true;
    for (int i = 1; i < argc; ++i) {
        const QString raiz = QString::fromLocal8Bit(argv[i]);
        if (QFileInfo(raiz).isFile()) {
            bien &= repetir(raiz);
            ++archivos;
            continue;
        }
        if (!QFileInfo(raiz).isDir()) {
            std::fprintf(stderr, "no such corpus: %s\n", qPrintable(raiz));
            bien = false;
            continue;
        }
        QDirIterator it(raiz, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            bien &= repetir(it.next());
            ++archivos;
        }
    }
    std::printf("%d inputs replayed\n", archivos);
    return bien && archivos > 0 ? 0 : 1;
}
