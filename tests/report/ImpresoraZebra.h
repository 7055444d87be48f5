#pragma once

// A thermal label printer as CUPS drives it: a queue of the test's CUPS server with CUPS's own
// Zebra ZPL driver, sending to a TCP port of the test's own, and a reader of what arrives there
// (the driver's ZPL graphic, one per page) as the printer would print it.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTcpServer>
#include <QVector>

namespace prueba {

// One page the printer received: its dots (black on white, one pixel per dot) and how many
// times it prints it (the page's ^PQ).
struct PaginaZpl {
    QImage puntos;
    int copias = 1;
};

// Every page of a ZPL stream: each ~DG graphic, expanded from the ZPL hex compression, with the
// ^PQ of the label format that prints it.
QVector<PaginaZpl> paginasZpl(const QByteArray& zpl);

class ImpresoraZebra {
public:
    // A queue named EtiquetadoZebra<dpi> at `dpi` (203, 300 or 600) for labels of `hoja` mm.
    // Needs the test's CUPS server (scripts/lib/cups.sh) and root; lista() says whether it is
    // there.
    ImpresoraZebra(int dpi, const QSizeF& hoja);
    ~ImpresoraZebra();
    ImpresoraZebra(const ImpresoraZebra&) = delete;
    ImpresoraZebra& operator=(const ImpresoraZebra&) = delete;

    bool lista() const { return !cola_.isEmpty(); }
    QString cola() const { return cola_; }
    QString error() const { return error_; }
    // What the printer received until `paginas` pages have come (or `esperaMs` have passed).
    QVector<PaginaZpl> recibir(int paginas, int esperaMs = 60000);

private:
    QTcpServer servidor_;
    QString cola_;
    QString error_;
};

}  // namespace prueba
