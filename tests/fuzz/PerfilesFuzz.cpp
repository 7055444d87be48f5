// Any bytes as the ERP's profile file: list the profiles, read each, and add one. A refusal is
// an ErrorArchivoPerfiles; a crash, a hang or an out-of-bounds read is a fault.
#include "ArchivoFuzz.h"
#include "session/ArchivoPerfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    const sesion::ArchivoPerfiles archivo(fuzz::comoArchivo(datos, tamano, "ProgramData.xml"));
    try {
        for (const QString& nombre : archivo.listar()) archivo.leer(nombre);
        archivo.agregar(QStringLiteral("Nuevo perfil"),
                        {QStringLiteral("0"), QStringLiteral("srv"), QStringLiteral("0"),
                         QStringLiteral("C:\\Datos\\")});
    } catch (const plataforma::ErrorTexto&) {
    }
    return 0;
}
