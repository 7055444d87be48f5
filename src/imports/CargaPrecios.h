#pragma once

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "fb/Consulta.h"

namespace fb {
class Transaccion;
}

namespace plataforma {
class Ui;
}

namespace etiquetas {
class Ocupado;
class VentanaSalida;
}  // namespace etiquetas

namespace libro {
class LibroExcel;
}

namespace importaciones {

// A price change run: each worksheet row names an article (key in A, else name in B), a price
// list (name or key in C), a price (D), a currency (E, blank for the local one) and a margin
// (F, blank for 0); the article's price in that list is updated, or created when it has none.
// Rows that cannot be applied are logged and skipped; a blank B ends the data.
//
// It writes on the working list's transaction, so while it runs it holds the loading flag:
// the list's own commands, which would commit or roll back that transaction under it, are
// refused meanwhile. It begins by committing what the list had pending; on any error it rolls
// back every price it applied, so a half-applied price list never goes live.
//
// The rows go to the server in chunks of `filasPorBloque` worksheet rows, one execution per
// chunk (a network link would otherwise cost a round trip per row); the log keeps row order.
// Progress, window messages and "Cancelar" come between chunks. With one row per chunk the
// run is the row-by-row one.
class CargaPrecios {
public:
    using Registro = std::function<void(const QString& linea)>;

    static constexpr int kFilasPorBloque = 100;

    CargaPrecios(fb::Transaccion& transaccion, plataforma::Ui& ui, etiquetas::Ocupado& ocupado,
                 etiquetas::VentanaSalida& ventana, const QLocale& configuracionRegional,
                 int filasPorBloque = kFilasPorBloque);
    ~CargaPrecios();
    CargaPrecios(const CargaPrecios&) = delete;
    CargaPrecios& operator=(const CargaPrecios&) = delete;

    // One run over the workbook at `ruta`. Each log line goes to `registrar` as it is written;
    // the log is saved as LOG_precio.TXT in `carpetaLog` at the end and returned, and
    // `registrar` then gets where it went. On an error the log ends with an ERROR line and the
    // error is thrown on, after the rollback.
    QStringList ejecutar(const QString& ruta, const QString& carpetaLog, const Registro& registrar);

    static inline const QString kArchivoLog = QStringLiteral("LOG_precio.TXT");
    static inline const QString kTerminado = QStringLiteral("TERMINADO");
    static inline const QString kCancelado = QStringLiteral("CANCELADO POR EL USUARIO");

private:
    struct Fila {
        int n = 0;
        QString a, b, c, d, e, f;
    };
    // A row to apply: the values the chunk statement takes.
    struct Envio {
        int n = 0;
        QString articulo;  // B, for its log line
        QVariant clave;    // A, NULL when it names no article
        QVariant nombre;   // B, likewise
        int lista = 0;
        double precio = 0;
        int moneda = 0;
        double margen = 0;
    };
    // A row read in the current chunk: its skip line, or the index of its Envio.
    struct Entrada {
        int n = 0;
        QString linea;
        int envio = -1;
    };
    static Fila leer(const libro::LibroExcel& libro, int n);
    // Checks a row and resolves its currency and list: the log line of a skipped row, else the
    // row to apply goes to `envio`.
    std::optional<QString> revisar(const Fila& fila, Envio& envio);
    // Applies the chunk's rows and logs its lines in row order.
    void aplicarBloque(const Registro& anotar);
    // Runs `q` for `envios` (padded with rows that touch nothing); 'S' or 'N' per row.
    QString enviar(fb::Consulta& q, int filas, const Envio* envios, qsizetype cuantos);
    std::optional<int> moneda(const QString& nombre);
    std::optional<int> listaPrecios(const QString& nombreOClave);
    // Runs a lookup: `columna` of its first row, when it returned one. A text the parameter
    // cannot hold finds nothing.
    static std::optional<int> buscar(fb::Consulta& q, const QString& columna,
                                     const QString& parametro = {}, const QString& valor = {});

    fb::Transaccion& transaccion_;
    plataforma::Ui& ui_;
    etiquetas::Ocupado& ocupado_;
    etiquetas::VentanaSalida& ventana_;
    QLocale configuracion_;

    const int filasPorBloque_;

    // Prepared once, re-executed for every row or chunk.
    fb::Consulta fdMoneda_;
    fb::Consulta fdMonedaLocal_;
    fb::Consulta fdListaNombre_;
    fb::Consulta fdListaClave_;
    fb::Consulta fdBloque_;  // a whole chunk
    fb::Consulta fdFila_;    // one row: a chunk with one row to apply, and the rows of a
                             // refused chunk one by one, to name the row the database refuses

    // The chunk being read.
    QList<Entrada> entradas_;
    QList<Envio> envios_;
    int fila_ = 0;  // the row an error would name; 0 between rows

    // Currencies and price lists found during this run: a workbook names the same few on
    // every row, and each lookup is a round trip through a server.
    QHash<QString, int> monedas_;
    std::optional<int> monedaLocal_;
    QHash<QString, int> listas_;
};

}  // namespace importaciones
