#pragma once

#include <QString>
#include <optional>

#include "fb/Consulta.h"
#include "fb/Transaccion.h"
#include "labels/RegistroImpresion.h"

namespace sesion {
class BarraEstado;
struct ValoresSesion;
}  // namespace sesion

namespace historial {

// Writes each print run into the company's print history once the run is over, in a
// transaction of its own: the run and its rows go in one statement per kFilasPorBloque rows,
// prepared once, so a run of a thousand rows costs some thirty round trips to the server.
//
// A run it cannot write is lost, never the print: the status bar's notice panel says so, once
// per run. A database whose schema predates the history (a step SYSDBA has not run yet) is told
// there at each run; its tables are looked for once a session.
class EscritorHistorial : public etiquetas::RegistroImpresion {
public:
    EscritorHistorial(fb::Conexion& conexion, const sesion::ValoresSesion& sesion,
                      sesion::BarraEstado& barra, QString nombreEquipo);

    void registrar(const etiquetas::CorridaImpresa& corrida) noexcept override;

    static constexpr int kFilasPorBloque = 32;
    static constexpr int kPanel = 3;
    static inline const QString kNoGuardado =
        QStringLiteral("El historial de impresión no se guardó: %1");

private:
    void escribir(const etiquetas::CorridaImpresa& corrida);

    const sesion::ValoresSesion& sesion_;
    sesion::BarraEstado& barra_;
    QString nombreEquipo_;
    fb::Transaccion trans_;
    fb::Consulta bloque_;
    std::optional<bool> hayTablas_;
};

}  // namespace historial
