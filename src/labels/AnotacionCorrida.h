#pragma once

#include <exception>

#include "RegistroImpresion.h"

namespace etiquetas {

// Takes note of one print run while it goes, for the command that runs it, and hands it to the
// register when it goes out of scope: after the run's long-run guard is gone, so the window is
// free again while it is written. Without a register it notes nothing.
class AnotacionCorrida {
public:
    AnotacionCorrida(RegistroImpresion* registro, CorridaImpresa::Origen origen,
                     const QString& formato, const QString& impresora);
    ~AnotacionCorrida();
    AnotacionCorrida(const AnotacionCorrida&) = delete;
    AnotacionCorrida& operator=(const AnotacionCorrida&) = delete;

    void planear(int etiquetas) { corrida_.totalEtiquetas = etiquetas; }
    // A row's labels reached the printer, one page each; rows of no labels sent nothing.
    void enviada(const FilaImpresa& fila);
    // Sheets went out: the rows laid on them in order, the first `etiquetas` labels of them.
    void hojasEnviadas(const QVector<FilaImpresa>& filas, int etiquetas, int hojas);
    void cancelada() { corrida_.fin = CorridaImpresa::Fin::Cancelada; }
    void fallida(std::exception_ptr error);

    // Runs `paso`; an exception out of it marks the run failed with its text and goes on up.
    template <class Paso>
    decltype(auto) vigilar(Paso&& paso) {
        try {
            return paso();
        } catch (...) {
            fallida(std::current_exception());
            throw;
        }
    }

private:
    RegistroImpresion* registro_;
    CorridaImpresa corrida_;
};

}  // namespace etiquetas
