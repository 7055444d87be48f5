#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "labels/RegistroImpresion.h"

namespace fb {
class Conexion;
}

namespace sesion {
class BarraEstado;
struct ValoresSesion;
}  // namespace sesion

namespace historial {

// Writes each print run into the company's print history once the run is over, on a thread and
// an attachment of its own: the print hands the run over and goes on at once, whatever the
// database makes the write cost (a commit with forced writes, a slow network). The run and its
// rows go in one statement per kFilasPorBloque rows, prepared once.
//
// A run it cannot write is lost, never the print: the status bar's notice panel says so, once
// per run. A database whose schema predates the history (a step SYSDBA has not run yet) is told
// there at each run; its tables are looked for once per attachment.
class EscritorHistorial : public etiquetas::RegistroImpresion {
public:
    EscritorHistorial(fb::Conexion& conexion, const sesion::ValoresSesion& sesion,
                      sesion::BarraEstado& barra, QString nombreEquipo);
    // Writes what is still to be written before it goes.
    ~EscritorHistorial() override;

    // Takes the run with the session's user, workstation and connection as they are now.
    void registrar(const etiquetas::CorridaImpresa& corrida) noexcept override;
    // Until every run handed over is written or given up (its notice then on its way to the
    // window's event loop).
    void esperar();

    static constexpr int kFilasPorBloque = 32;
    static constexpr int kPanel = 3;
    static inline const QString kNoGuardado =
        QStringLiteral("El historial de impresión no se guardó: %1");

private:
    struct Pendiente {
        etiquetas::CorridaImpresa corrida;
        QStringList parametros;
        int servidorLocal = 0;
        QString usuario;
        int equipo = 0;
    };
    struct Enlace;

    void trabajar();
    // The notice to give; empty when the run was written.
    QString escribir(std::unique_ptr<Enlace>& enlace, const Pendiente& p);
    void escribir(Enlace& enlace, const Pendiente& p);
    void avisar(const QString& texto);

    fb::Conexion& conexion_;
    const sesion::ValoresSesion& sesion_;
    sesion::BarraEstado& barra_;
    QString nombreEquipo_;
    QObject contexto_;
    std::mutex mutex_;
    std::condition_variable hay_;
    std::condition_variable hecho_;
    std::deque<Pendiente> cola_;
    bool escribiendo_ = false;
    bool fin_ = false;
    std::thread hilo_;
};

}  // namespace historial
