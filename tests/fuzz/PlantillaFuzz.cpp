// Any bytes as a template file: parse, and when it parses, write it back and parse that. A
// refusal is an ErrorReporte; a crash, a hang or an out-of-bounds read is a fault.
#include <cstddef>
#include <cstdint>

#include "report/ArchivoPlantilla.h"
#include "report/ErrorReporte.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const QByteArray xml = QByteArray::fromRawData(reinterpret_cast<const char*>(datos),
                                                   static_cast<qsizetype>(tamano));
    try {
        const reporte::Plantilla p = reporte::leerPlantillaXml(xml, QStringLiteral("prueba.rtm"));
        reporte::leerPlantillaXml(reporte::plantillaXml(p), QStringLiteral("prueba.rtm"));
    } catch (const reporte::ErrorReporte&) {
    }
    return 0;
}
