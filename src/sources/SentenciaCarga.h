#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

namespace fuentes {

// One bulk load's statement, line by line as the load builds it, with its parameters and what
// each result row carries. The same statement runs either inside one server-side block or
// row by row (see Carga).
struct SentenciaCarga {
    struct Parametro {
        QString nombre;
        QString tipoSql;  // how the server-side block declares it ("INTEGER", "DATE", ...)
        QVariant valor;
    };
    enum class Cuenta {
        Una,  // one label per result row
        Num,  // the row's NUM column
    };

    QStringList lineas;
    QVector<Parametro> parametros;
    Cuenta cuenta = Cuenta::Una;
    // The result rows carry clave, tipo and fecha of a lot or serial number.
    bool lotes = false;

    void add(const QString& linea) { lineas.append(linea); }
    void setParam(const QString& nombre, const QString& tipoSql, const QVariant& valor) {
        parametros.append({nombre, tipoSql, valor});
    }
    // A text parameter declared as long as its value; a null text binds NULL.
    void setParamTexto(const QString& nombre, const QString& valor);
};

// The catalogue and stock loads.
SentenciaCarga cargaLineaGrupo(bool grupo, const QString& id, std::optional<QDate> cambioPrecio);
SentenciaCarga cargaClasificador(bool porValor, const QString& id,
                                 std::optional<QDate> cambioPrecio);

struct FiltroExistencias {
    int almacen = 0;
    QDate fecha;
    std::optional<QDate> creadosDesde;  // the articles created on that day or later
    bool soloActivos = false;
    std::optional<QString> localizacion;
    std::optional<QDate> cambioPrecio;
};
SentenciaCarga cargaExistencias(const FiltroExistencias& f);

// The document loads. `documento` is the inventory concept's key (as text) or the kind code;
// `folio` already justified.
enum class TipoDocumento { Inventario, Compras, Ventas, PuntoVenta };
SentenciaCarga cargaDocumento(TipoDocumento tipo, const QString& documento, const QString& folio,
                              bool lotes, bool sinComponentes);

}  // namespace fuentes
