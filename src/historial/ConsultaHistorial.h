#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <optional>

#include "fb/Consulta.h"
#include "fb/Transaccion.h"
#include "labels/RegistroImpresion.h"

namespace historial {

// What the history dialog asks for: runs from `desde` to `hasta` (whole days, both included)
// whose user, workstation and template contain the texts given (any case; empty asks nothing).
struct Filtro {
    QDate desde;
    QDate hasta;
    QString usuario;
    QString equipo;
    QString formato;
};

// One print run as the history keeps it.
struct Corrida {
    int id = 0;
    QDateTime fecha;
    int equipo = 0;
    QString nombreEquipo;
    QString usuario;
    etiquetas::CorridaImpresa::Origen origen = etiquetas::CorridaImpresa::Origen::Listado;
    QString formato;
    QString impresora;
    int etiquetas = 0;
    int totalEtiquetas = 0;
    int paginas = 0;
    etiquetas::CorridaImpresa::Fin fin = etiquetas::CorridaImpresa::Fin::Terminada;
    QString motivo;
};

// Reads the print history in its own read-only transaction, newest run first, a page at a
// time: each page continues after the last run of the one before, through the date index, so
// the thousandth page costs what the first does however many runs the history holds.
class ConsultaHistorial {
public:
    explicit ConsultaHistorial(fb::Conexion& conexion);

    // Up to kPorPagina runs; after `ultima` when given (the last run of the previous page).
    QVector<Corrida> pagina(const Filtro& filtro, const std::optional<Corrida>& ultima = {});
    // A run's rows in the order they printed.
    QVector<etiquetas::FilaImpresa> filas(int idCorrida);

    // Whether the company's schema has the history yet (version 9).
    bool disponible();

    static constexpr int kPorPagina = 200;
    static inline const QString kSinTablas = QStringLiteral(
        "El historial de impresión espera la actualización de los metadatos: entre con el "
        "usuario SYSDBA.");

private:
    void renovar();

    fb::Transaccion trans_;
    fb::Consulta corridas_;
    fb::Consulta filas_;
};

// Deletes the runs older than the days set in the module settings (DIAS_HISTORIAL, 365 when
// missing or not positive) counted back from `hoy`, with their rows, and commits; the runs
// deleted. A database without the history deletes nothing.
int depurar(fb::Conexion& conexion, const QDate& hoy);

}  // namespace historial
