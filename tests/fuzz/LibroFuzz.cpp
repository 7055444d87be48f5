// Any bytes as a workbook: open, count the rows, read cells. A refusal is an ErrorLibro; a
// crash, a leak, a hang or an out-of-bounds read is a fault.
#include "libro/LibroExcel.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static const QLocale espana(QLocale::Spanish, QLocale::Spain);
    static const char* const columnas[] = {"A", "B", "C", "D", "E", "G", "AH"};
    libro::LibroExcel libro(espana);
    try {
        libro.abrirDatos(QByteArray::fromRawData(reinterpret_cast<const char*>(datos),
                                                 static_cast<qsizetype>(tamano)),
                         QStringLiteral("prueba"));
        const int filas = std::min(libro.filas(), 64);
        for (int f = 1; f <= filas; ++f)
            for (const char* columna : columnas)
                libro.texto(QLatin1String(columna) + QString::number(f));
    } catch (const libro::ErrorLibro&) {
    }
    return 0;
}
