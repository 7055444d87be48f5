#include "Guion.h"

#include <QDir>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {
// Long enough for a load through the embedded engine; a step that waits longer is lost.
constexpr int kEsperaMaxima = 60000;
// A window that just showed gets this long to lay itself out and paint before it is used.
constexpr int kAsentarse = 250;
// Widgets are flat colours plus the edges of antialiased text: the 256 most used colours, every
// other pixel taking the nearest of them, keep a screenshot as it was at a third of its size.
// (Qt's own quantising shifts the flat colours themselves.)
QImage conPaleta(const QImage& original) {
    const QImage imagen = original.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, qint64> usos;
    for (int y = 0; y < imagen.height(); ++y) {
        const auto* fila = reinterpret_cast<const QRgb*>(imagen.constScanLine(y));
        for (int x = 0; x < imagen.width(); ++x) ++usos[fila[x]];
    }
    QList<QPair<qint64, QRgb>> colores;
    for (auto it = usos.cbegin(); it != usos.cend(); ++it) colores.append({it.value(), it.key()});
    std::sort(colores.begin(), colores.end(), std::greater<>());
    QList<QRgb> paleta;
    for (int i = 0; i < colores.size() && i < 256; ++i) paleta.append(colores[i].second);
    return imagen.convertToFormat(QImage::Format_Indexed8, paleta);
}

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
    if (lanzado_)
        return;
    if (pasos_.empty()) {
        // Only once every step opened inside a dialog's loop has come back out.
        if (enCurso_ == 0) {
            reloj_.stop();
            if (alTerminar_)
                alTerminar_(true);
        }
        return;
    }
    // A step still at work goes first, unless it waits in a dialog or a menu it opened: then
    // the next step is the one to answer it.
    if (enCurso_ > 0 && !QApplication::activeModalWidget() && !QApplication::activePopupWidget())
        return;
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
    auto paso = std::make_shared<Paso>(std::move(pasos_.front()));
    pasos_.pop_front();
    visto_ = nullptr;
    // Run from the event queue, not from this timer's slot: Qt does not fire a timer again while
    // its slot is still running, so a step that opens a dialog would leave no one to answer it.
    lanzado_ = true;
    QMetaObject::invokeMethod(
        this,
        [this, paso, destino = QPointer<QWidget>(w)] {
            lanzado_ = false;
            if (!destino)
                return fallar("gone before its turn: " + paso->descripcion);
            std::printf("capturas: %s\n", qPrintable(paso->descripcion));
            std::fflush(stdout);
            ++enCurso_;
            esperando_.start();
            paso->accion(destino);
            --enCurso_;
            esperando_.start();
        },
        Qt::QueuedConnection);
}

void Guion::grabar(QWidget* w, const QString& nombre) {
    QApplication::processEvents();
    const QImage imagen = conPaleta(w->grab().toImage());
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
