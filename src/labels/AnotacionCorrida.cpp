/*
 * Collects one print run into a CorridaImpresa as it goes and passes it to the register from the
 * destructor, so any exit, an exception included, writes it once. Start time, format and printer
 * are fixed at construction; rows and pages add up as sends are reported; cancel or failure set
 * how it ended.
 */
#include "AnotacionCorrida.h"

#include <algorithm>

#include "platform/ErrorTexto.h"

namespace etiquetas {

AnotacionCorrida::AnotacionCorrida(RegistroImpresion* registro, CorridaImpresa::Origen origen,
                                   const QString& formato, const QString& impresora)
    : registro_(registro) {
    corrida_.origen = origen;
    corrida_.inicio = QDateTime::currentDateTime();
    corrida_.formato = formato;
    corrida_.impresora = impresora;
}

AnotacionCorrida::~AnotacionCorrida() {
    if (registro_)
        registro_->registrar(corrida_);
}

void AnotacionCorrida::enviada(const FilaImpresa& fila) {
    if (fila.etiquetas <= 0)
        return;
    corrida_.filas.append(fila);
    corrida_.paginas += fila.etiquetas;
}

void AnotacionCorrida::hojasEnviadas(const QVector<FilaImpresa>& filas, int etiquetas, int hojas) {
    corrida_.paginas += hojas;
    // Each row counts only up to the labels left: rows of 5 and 4 with 7 labels record 5 and 2,
    // then the loop stops.
    for (FilaImpresa f : filas) {
        if (etiquetas <= 0)
            break;
        if (f.etiquetas <= 0)
            continue;
        f.etiquetas = std::min(f.etiquetas, etiquetas);
        etiquetas -= f.etiquetas;
        corrida_.filas.append(f);
    }
}

void AnotacionCorrida::fallida(std::exception_ptr error) {
    corrida_.fin = CorridaImpresa::Fin::Fallida;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        corrida_.motivo = plataforma::textoError(e);
    } catch (...) {
        corrida_.motivo = QStringLiteral("Error desconocido.");
    }
}

}  // namespace etiquetas
