/*
 * Stands in for a thermal label printer during tests. The constructor registers a print queue on
 * the test's print server with lpadmin, pointing at a localhost TCP port that servidor_ listens
 * on. recibir() then collects the bytes each print job sends to that port. paginasZpl() turns each
 * ~DG graphic in those bytes into a one-bit image, along with the ^PQ copy count that follows it.
 * The destructor removes the queue again, but only if the constructor managed to create it.
 */
#include "ImpresoraZebra.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <memory>

namespace prueba {

namespace {

// ZPL's repeat counts: G..Y are 1..19, g..z are 20..400 in steps of 20; they add up.
int repeticion(char c) {
    if (c >= 'G' && c <= 'Y')
        return c - 'G' + 1;
    if (c >= 'g' && c <= 'z')
        return (c - 'g' + 1) * 20;
    return 0;
}

// Returns the value of an uppercase hex digit, or -1 for any other character; lowercase letters
// are repeat counts, not digits.
int nibble(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The rows of one graphic's hex data, each `porFila` bytes.
QImage expandir(const QByteArray& datos, int total, int porFila) {
    // Rows are total bytes divided by bytes per row, so a remainder is dropped. The image is given
    // at least one row so that it is never zero-high.
    const int filas = porFila > 0 ? total / porFila : 0;
    QImage img(porFila * 8, std::max(filas, 1), QImage::Format_Mono);
    // Index 0 is white and index 1 is black, so a 1 bit in the data prints a dot; the fill starts
    // every pixel white.
    img.setColor(0, qRgb(255, 255, 255));
    img.setColor(1, qRgb(0, 0, 0));
    img.fill(0);
    QByteArray fila;  // nibbles of the row being read
    // Starts as a row of zero nibbles, so a ':' before any row has closed repeats a white row.
    QByteArray anterior(porFila * 2, 0);
    int y = 0;
    // Pads the row with `relleno` nibbles up to its full length, then packs nibble pairs into
    // bytes. A row past `filas` is counted but not drawn. The padded row is kept in anterior for
    // ':' to repeat.
    auto cerrar = [&](int relleno) {
        while (fila.size() < porFila * 2) fila.append(char(relleno));
        if (y < filas) {
            uchar* linea = img.scanLine(y);
            for (int i = 0; i < porFila; ++i) linea[i] = uchar(fila[2 * i] << 4 | fila[2 * i + 1]);
        }
        ++y;
        anterior = fila;
        fila.clear();
    };
    int cuenta = 0;
    for (const char c : datos) {
        // Counts add up until a hex digit uses them: "hJ" is 40 + 4, so the next digit is written
        // 44 times.
        if (const int r = repeticion(c)) {
            cuenta += r;
        } else if (const int n = nibble(c); n >= 0) {
            // With no count pending, the digit is written once. A run may fill one row and carry
            // on into the next, because a full row closes inside the loop.
            for (int i = 0; i < std::max(cuenta, 1); ++i) {
                fila.append(char(n));
                if (fila.size() == porFila * 2)
                    cerrar(0);
            }
            cuenta = 0;
        } else if (c == ',') {
            cerrar(0);
        } else if (c == '!') {
            cerrar(0xF);
        } else if (c == ':') {
            fila = anterior;
            cerrar(0);
        }
    }
    return img;
}

}  // namespace

QVector<PaginaZpl> paginasZpl(const QByteArray& zpl) {
    // Captures the byte total, the bytes per row and the hex data, which runs up to the next ~ or
    // ^ command.
    static const QRegularExpression grafico(QStringLiteral("~DG[^,]*,(\\d+),(\\d+),([^~^]*)"));
    static const QRegularExpression copias(QStringLiteral("\\^PQ(\\d+)"));
    QVector<PaginaZpl> r;
    // Latin-1 maps each byte to one character and back, so toLatin1 on a captured group gives back
    // the original bytes.
    const QString texto = QString::fromLatin1(zpl);
    auto it = grafico.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        PaginaZpl p;
        p.puntos = expandir(m.captured(3).toLatin1(), m.captured(1).toInt(), m.captured(2).toInt());
        // The label format after the graphic says how many times it prints.
        const int fin = texto.indexOf(QStringLiteral("^XZ"), m.capturedEnd());
        // Only the text between the end of the graphic and the next ^XZ is searched for ^PQ.
        // Without a match the page keeps copias = 1.
        const auto c = copias.match(texto.mid(m.capturedEnd(), fin - m.capturedEnd()));
        if (c.hasMatch())
            p.copias = c.captured(1).toInt();
        r.append(p);
    }
    return r;
}

namespace {

// On a timeout after 30 s, or on a nonzero exit status, the command's stderr goes into *error and
// false is returned. `error` must not be null.
bool lpadmin(const QStringList& argumentos, QString* error) {
    QProcess p;
    p.start(QStringLiteral("lpadmin"), argumentos);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        *error = QString::fromUtf8(p.readAllStandardError());
        return false;
    }
    return true;
}

QString milimetros(double v) {
    return QString::number(v, 'f', 3);
}

}  // namespace

ImpresoraZebra::ImpresoraZebra(int dpi, const QSizeF& hoja) {
    // Without the queue variable there is no server to register with; error_ says why, and cola_
    // stays empty, so lista() is false.
    if (qEnvironmentVariable("ETIQUETADO_CUPS_COLA").isEmpty()) {
        error_ = QStringLiteral("no print server: scripts/test starts one (scripts/lib/cups.sh)");
        return;
    }
    if (!servidor_.listen(QHostAddress::LocalHost)) {
        error_ = servidor_.errorString();
        return;
    }
    const QString cola = QStringLiteral("EtiquetadoZebra%1").arg(dpi);
    // -E enables the queue. The page size is given in millimetres to three decimals, for example
    // 53.5 x 28 becomes Custom.53.500x28.000mm.
    if (lpadmin({QStringLiteral("-p"), cola, QStringLiteral("-E"), QStringLiteral("-v"),
                 QStringLiteral("socket://127.0.0.1:%1").arg(servidor_.serverPort()),
                 QStringLiteral("-m"), QStringLiteral("drv:///sample.drv/zebra.ppd"),
                 QStringLiteral("-o"),
                 QStringLiteral("PageSize=Custom.%1x%2mm")
                     .arg(milimetros(hoja.width()), milimetros(hoja.height())),
                 QStringLiteral("-o"), QStringLiteral("Resolution=%1dpi").arg(dpi)},
                &error_))
        cola_ = cola;
}

ImpresoraZebra::~ImpresoraZebra() {
    QString error;
    // The removal's error is discarded, since a destructor has nowhere to report it.
    if (!cola_.isEmpty())
        lpadmin({QStringLiteral("-x"), cola_}, &error);
}

QVector<PaginaZpl> ImpresoraZebra::recibir(int paginas, int esperaMs) {
    QByteArray recibido;
    QVector<PaginaZpl> r;
    std::unique_ptr<QTcpSocket> conexion;
    QElapsedTimer reloj;
    reloj.start();
    // Polls in 100 ms steps so that the overall `esperaMs` limit is checked often, and serves one
    // connection at a time.
    while (reloj.elapsed() < esperaMs) {
        if (!conexion) {
            if (servidor_.waitForNewConnection(100))
                conexion.reset(servidor_.nextPendingConnection());
            continue;
        }
        conexion->waitForReadyRead(100);
        recibido += conexion->readAll();
        // A job ends when the peer disconnects. The remaining bytes are read, then everything
        // received so far, across all jobs, is parsed again. Bytes of a job still open when time
        // runs out are never parsed.
        if (conexion->state() != QAbstractSocket::ConnectedState) {
            recibido += conexion->readAll();
            conexion.reset();
            r = paginasZpl(recibido);
            if (r.size() >= paginas)
                break;
        }
    }
    return r;
}

}  // namespace prueba
