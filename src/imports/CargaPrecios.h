#pragma once

#include <QHash>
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
class CargaPrecios {
public:
    using Registro = std::function<void(const QString& linea)>;

    CargaPrecios(fb::Transaccion& transaccion, plataforma::Ui& ui, etiquetas::Ocupado& ocupado,
                 etiquetas::VentanaSalida& ventana, const QLocale& configuracionRegional);
    ~CargaPrecios();
    CargaPrecios(const CargaPrecios&) = delete;
    CargaPrecios& operator=(const CargaPrecios&) = delete;

    // One run over the workbook at `ruta`. Each log line goes to `registrar` as it is written;
    // the log is saved to `rutaLog` at the end and returned. On an error the log ends with an
    // ERROR line and the error is thrown on, after the rollback.
    QStringList ejecutar(const QString& ruta, const QString& rutaLog, const Registro& registrar);

    static inline const QString kTerminado = QStringLiteral("TERMINADO");
    static inline const QString kCancelado = QStringLiteral("CANCELADO POR EL USUARIO");

private:
    struct Fila {
        int n = 0;
        QString a, b, c, d, e, f;
    };
    static Fila leer(const libro::LibroExcel& libro, int n);
    // Applies one row; the log line of a skipped row, nothing for an applied one.
    std::optional<QString> aplicar(const Fila& fila);
    std::optional<int> moneda(const QString& nombre);
    std::optional<int> listaPrecios(const QString& nombreOClave);
    // Finds the article by its key, else by its name, and updates or creates its price in
    // the list; false when there is no such article.
    bool guardarPrecio(const QString& clave, const QString& nombre, int listaId, double precio,
                       int monedaId, double margen);
    // Runs a lookup: `columna` of its first row, when it returned one.
    static std::optional<int> buscar(fb::Consulta& q, const QString& columna,
                                     const QString& parametro = {}, const QVariant& valor = {});
    void deshacer();

    fb::Transaccion& transaccion_;
    plataforma::Ui& ui_;
    etiquetas::Ocupado& ocupado_;
    etiquetas::VentanaSalida& ventana_;
    QLocale configuracion_;

    // Prepared once, re-executed for every row.
    fb::Consulta fdMoneda_;
    fb::Consulta fdMonedaLocal_;
    fb::Consulta fdListaNombre_;
    fb::Consulta fdListaClave_;
    fb::Consulta fdGuardar_;

    // Currencies and price lists found during this run: a workbook names the same few on
    // every row, and each lookup is a round trip through a server.
    QHash<QString, int> monedas_;
    std::optional<int> monedaLocal_;
    QHash<QString, int> listas_;
};

}  // namespace importaciones
