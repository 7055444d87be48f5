#include "Guion.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <cstdio>

namespace {
// Long enough for a load through the embedded engine; a step that waits longer is lost.
constexpr int kEsperaMaxima = 60000;
// A window that just showed gets this long to lay itself out and paint before it is used.
constexpr int kAsentarse = 250;
}  // namespace

Guion::Guion(QString carpetaImagenes) : carpeta_(std::move(carpetaImagenes)) {
    connect(&reloj_, &QTimer::timeout, this, &Guion::revisar);
}

void Guion::paso(const QString& descripcion, Espera espera, Accion accion) {
    pasos_.push_back({descripcion, std::move(espera), std::move(accion)});
}

void Guion::empezar(std::function<void(bool)> alTerminar) {
    alTerminar_ = std::move(alTerminar);
    if (!QDir().mkpath(carpeta_))
        return fallar("cannot create " + carpeta_);
    esperando_.start();
    reloj_.start(20);
}

Guion::Espera Guion::emergente() {
    return [] { return QApplication::activePopupWidget(); };
}

Guion::Espera Guion::cuando(std::function<bool()> condicion, QWidget* w) {
    return [condicion = std::move(condicion), w]() { return condicion() ? w : nullptr; };
}

void Guion::revisar() {
    if (pasos_.empty()) {
        // Only once every step opened inside a dialog's loop has come back out.
        if (!actuando_) {
            reloj_.stop();
            if (alTerminar_)
                alTerminar_(true);
        }
        return;
    }
    QWidget* w = pasos_.front().espera();
    if (!w) {
        visto_ = nullptr;
        if (esperando_.elapsed() > kEsperaMaxima)
            fallar("waited in vain: " + pasos_.front().descripcion);
        return;
    }
    if (w != visto_) {
        visto_ = w;
        desdeVisto_.start();
        return;
    }
    if (desdeVisto_.elapsed() < kAsentarse)
        return;
    Paso paso = std::move(pasos_.front());
    pasos_.pop_front();
    visto_ = nullptr;
    std::printf("capturas: %s\n", qPrintable(paso.descripcion));
    std::fflush(stdout);
    const bool anterior = actuando_;
    actuando_ = true;
    esperando_.start();
    paso.accion(w);
    esperando_.start();
    actuando_ = anterior;
}

void Guion::grabar(QWidget* w, const QString& nombre) {
    QApplication::processEvents();
    const QImage imagen = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString ruta = QDir(carpeta_).filePath(nombre + ".png");
    // Quality 0 is PNG's strongest compression.
    if (!imagen.save(ruta, "PNG", 0))
        return fallar("cannot write " + ruta);
    ++imagenes_;
}

void Guion::fallar(const QString& texto) {
    std::fprintf(stderr, "capturas: %s\n", qPrintable(texto));
    reloj_.stop();
    pasos_.clear();
    if (alTerminar_)
        alTerminar_(false);
}
