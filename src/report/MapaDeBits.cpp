#include "MapaDeBits.h"

#include <algorithm>
#include <cstring>

namespace reporte {

namespace {

bool puro(QRgb p) {
    const QRgb rgb = p & 0xFFFFFF;
    return rgb == 0 || rgb == 0xFFFFFF;
}

}  // namespace

QImage aMapaDeBits(const QImage& origen) {
    const QImage pagina = origen.format() == QImage::Format_RGB32
                              ? origen
                              : origen.convertToFormat(QImage::Format_RGB32);
    const int ancho = pagina.width();
    const int alto = pagina.height();
    QImage bits(ancho, alto, QImage::Format_Mono);
    bits.setColorTable({0xFFFFFFFF, 0xFF000000});
    // Every dot as it is, eight to a byte, and where the greys are.
    int x0 = ancho;
    int x1 = -1;
    int y0 = alto;
    int y1 = -1;
    for (int y = 0; y < alto; ++y) {
        const auto* fila = reinterpret_cast<const QRgb*>(pagina.constScanLine(y));
        uchar* destino = bits.scanLine(y);
        std::memset(destino, 0, size_t(bits.bytesPerLine()));
        // Without branches, eight dots at a time: a page is a few hundred thousand dots.
        unsigned gris = 0;
        int x = 0;
        for (; x + 8 <= ancho; x += 8) {
            unsigned b = 0;
            for (int k = 0; k < 8; ++k) {
                const unsigned rgb = fila[x + k] & 0xFFFFFFu;
                b = (b << 1) | unsigned(rgb == 0);
                gris |= unsigned(rgb - 1u < 0xFFFFFEu);  // neither black nor white
            }
            destino[x >> 3] = uchar(b);
        }
        for (; x < ancho; ++x) {
            const unsigned rgb = fila[x] & 0xFFFFFFu;
            destino[x >> 3] |= uchar(unsigned(rgb == 0) << (7 - (x & 7)));
            gris |= unsigned(rgb - 1u < 0xFFFFFEu);
        }
        if (!gris)
            continue;
        int primero = 0;
        while (puro(fila[primero])) ++primero;
        int ultimo = ancho - 1;
        while (puro(fila[ultimo])) --ultimo;
        x0 = std::min(x0, primero);
        x1 = std::max(x1, ultimo);
        y0 = std::min(y0, y);
        y1 = y;
    }
    if (y1 < 0)
        return bits;
    // The diffusion over the greys' rows. Before the first of them it carries no error; within
    // them the error it spreads moves at most one dot sideways per row, so a margin as wide as
    // the rows are many keeps the greys' dots as the whole page's diffusion makes them. The
    // left edge falls on a byte, so the rows copy whole bytes.
    const int filas = y1 - y0 + 1;
    const int izquierda = std::max(0, x0 - filas - 1) & ~7;
    const int derecha = std::min(ancho, x1 + filas + 2);
    const QImage difundida = pagina.copy(izquierda, y0, derecha - izquierda, filas)
                                 .convertToFormat(QImage::Format_Mono, Qt::DiffuseDither);
    const int llenos = (derecha - izquierda) / 8;
    const int resto = (derecha - izquierda) % 8;
    const uchar mascara = uchar(0xFF << (8 - resto));
    for (int y = 0; y < filas; ++y) {
        const uchar* de = difundida.constScanLine(y);
        uchar* a = bits.scanLine(y0 + y) + izquierda / 8;
        std::memcpy(a, de, size_t(llenos));
        if (resto)
            a[llenos] = uchar((a[llenos] & ~mascara) | (de[llenos] & mascara));
    }
    return bits;
}

}  // namespace reporte
