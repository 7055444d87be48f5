// Any bytes as the workstation's settings file: read the settings the program reads at start
// and change one. A refusal is an ErrorTexto; a crash, a hang or an out-of-bounds read is a
// fault.
#include "ArchivoFuzz.h"
#include "platform/ErrorTexto.h"
#include "session/ArchivoConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const sesion::ArchivoConfig config(fuzz::comoArchivo(datos, tamano, "config.xml"));
    try {
        config.leerEntero(QStringLiteral("Equipo"), QStringLiteral("idEquipo"), 0);
        config.leerTexto(QStringLiteral("Regional"), QStringLiteral("Locale"), QString());
        config.leerBooleano(QStringLiteral("Impresion"), QStringLiteral("VerificarCodigos"), true);
        config.leerEntrada(QStringLiteral("Calibracion"), QStringLiteral("Impresora"),
                           QStringLiteral("Zebra GK420t"));
        config.escribirEntrada(QStringLiteral("Calibracion"), QStringLiteral("Impresora"),
                               QStringLiteral("Zebra GK420t"),
                               {{QStringLiteral("reduccionBarras"), QStringLiteral("1")}});
    } catch (const plataforma::ErrorTexto&) {
    }
    return 0;
}
