/*
 * Tests ArchivoPerfiles against a connection-profile file shaped the way the ERP writes it. In
 * that file, each child of the nested Conexiones element is one profile, with Tipo_de_acceso,
 * Nombre_del_servidor, Protocolo and Directorio_de_datos as text children. Reading through listar
 * and leer must leave the file byte for byte. Writing through agregar, modificar and eliminar must
 * keep elements the class does not know, and it rewrites the XML declaration. Malformed,
 * incomplete, too deep or unsavable files end in ErrorArchivoPerfiles, whose texto() the tests
 * inspect, and a failed save leaves the previous bytes in place.
 */
#include <gtest/gtest.h>

#include "support/Archivos.h"
#include "support/DiscoLleno.h"
#include "support/ImpresionQt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "session/ArchivoPerfiles.h"

using sesion::ArchivoPerfiles;
using sesion::ErrorArchivoPerfiles;
using sesion::PerfilErp;

namespace {

using prueba::contenido;
using prueba::escribir;

// As the ERP writes it: standalone before encoding, and elements this program does not know.
const char* kArchivoErp =
    R"(<?xml version="1.0" standalone="no" encoding="utf-8"?>
<ProgramData>
  <LocalMachine>
    <Software>
      <Microsip>
        <Idioma>es</Idioma>
        <Conexiones>
          <Servidor_Central>
            <Tipo_de_acceso>0</Tipo_de_acceso>
            <Nombre_del_servidor>srv-central</Nombre_del_servidor>
            <Protocolo>0</Protocolo>
            <Directorio_de_datos>C:\Microsip datos\</Directorio_de_datos>
            <Extra>se queda</Extra>
          </Servidor_Central>
          <Local>
            <Tipo_de_acceso>1</Tipo_de_acceso>
            <Directorio_de_datos>D:\Datos\</Directorio_de_datos>
          </Local>
        </Conexiones>
      </Microsip>
    </Software>
  </LocalMachine>
</ProgramData>
)";

}  // namespace

TEST(ArchivoPerfiles, LeeElArchivoDelErpSinCambiarlo) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("ProgramData.xml");
    escribir(ruta, kArchivoErp);
    ArchivoPerfiles archivo(ruta);

    // listar returns the profile element names in file order, underscores and all.
    EXPECT_EQ(archivo.listar(), (QStringList{"Servidor_Central", "Local"}));
    // leer also accepts the name with a blank: "Servidor Central" finds the element
    // Servidor_Central.
    const PerfilErp p = archivo.leer("Servidor Central");
    EXPECT_EQ(p.tipoAcceso, "0");
    EXPECT_EQ(p.servidor, "srv-central");
    EXPECT_EQ(p.carpetaDatos, "C:\\Microsip datos\\");
    const PerfilErp local = archivo.leer("Local");
    EXPECT_EQ(local.servidor, "");  // missing element: empty text
    // An unknown profile yields empty fields rather than an error.
    EXPECT_EQ(archivo.leer("No existe").carpetaDatos, "");
    // Reading alone never rewrites the file, so the ERP's declaration with standalone before
    // encoding survives.
    EXPECT_EQ(contenido(ruta), QByteArray(kArchivoErp));
}

TEST(ArchivoPerfiles, EscribeGuardandoLoQueNoConoce) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("ProgramData.xml");
    escribir(ruta, kArchivoErp);
    ArchivoPerfiles archivo(ruta);

    // The PerfilErp braces are positional; the later leer checks show protocolo in third place and
    // carpetaDatos in fourth.
    archivo.agregar("Mi Demo", {"1", "", "-1", "/srv/demo/"});
    archivo.agregar("Mi Demo", {"1", "", "0", "/srv/demo2/"});  // same name: values replaced
    archivo.modificar("Servidor Central", {"0", "otro", "1", "E:\\"});
    archivo.eliminar("Local");
    // Removing a profile that is not there is silent.
    archivo.eliminar("Nunca existio");

    // The new profile is stored as Mi_Demo, with its blank turned into an underscore, and placed
    // after the profiles that remain.
    EXPECT_EQ(archivo.listar(), (QStringList{"Servidor_Central", "Mi_Demo"}));
    EXPECT_EQ(archivo.leer("Mi Demo").carpetaDatos, "/srv/demo2/");
    EXPECT_EQ(archivo.leer("Servidor_Central").protocolo, "1");
    const QByteArray texto = contenido(ruta);
    EXPECT_TRUE(texto.contains("<Idioma>es</Idioma>"));
    EXPECT_TRUE(texto.contains("<Extra>se queda</Extra>"));
    // After a write, the declaration is regenerated in the other order, with encoding in upper
    // case and before standalone.
    EXPECT_TRUE(texto.startsWith(R"(<?xml version="1.0" encoding="UTF-8" standalone="no"?>)"));
    // A name starting with a digit is refused; such a name could not serve as an XML element name.
    EXPECT_THROW(archivo.agregar("1 malo", {}), ErrorArchivoPerfiles);
}

TEST(ArchivoPerfiles, ArchivoNuevoYArchivosDefectuosos) {
    QTemporaryDir dir;
    // The parent folder does not exist yet. listar on the absent file throws, and after crear the
    // same object lists no profiles.
    ArchivoPerfiles nuevo(dir.filePath("Microsip/ProgramData.xml"));
    EXPECT_FALSE(nuevo.existe());
    EXPECT_THROW(nuevo.listar(), ErrorArchivoPerfiles);
    nuevo.crear();
    EXPECT_TRUE(nuevo.listar().isEmpty());

    const QString roto = dir.filePath("roto.xml");
    escribir(roto, "<ProgramData><LocalMachine>");
    // A truncated file makes agregar throw before anything is written.
    EXPECT_THROW(ArchivoPerfiles(roto).agregar("X", {}), ErrorArchivoPerfiles);
    EXPECT_EQ(contenido(roto), QByteArray("<ProgramData><LocalMachine>"));  // nothing written

    const QString incompleto = dir.filePath("incompleto.xml");
    escribir(incompleto,
             "<ProgramData><LocalMachine><Software><Microsip/></Software>"
             "</LocalMachine></ProgramData>");
    try {
        ArchivoPerfiles(incompleto).listar();
        FAIL();
    } catch (const ErrorArchivoPerfiles& e) {
        // A file that parses but stops before the Conexiones level fails with exactly the
        // kSinEstructura text.
        EXPECT_EQ(e.texto(), ArchivoPerfiles::kSinEstructura);
    }
}

// The file is the ERP's: a change that changes nothing leaves it byte for byte, and a save that
// cannot finish leaves it whole.
TEST(ArchivoPerfiles, SoloSeReescribeCuandoCambiaYNuncaAMedias) {
    QTemporaryDir dir;
    prueba::DiscoLleno disco(dir.filePath("disco"));
    // Without the small mount, the unchanged-file half still runs in the plain temporary folder,
    // and only the full-disk half is skipped.
    const bool conDisco = disco.listo();
    const QString ruta = QDir(conDisco ? disco.carpeta() : dir.path()).filePath("ProgramData.xml");
    escribir(ruta, kArchivoErp);
    ArchivoPerfiles perfiles(ruta);
    // Neither deleting nor modifying a missing profile changes the document, so the file is not
    // rewritten and keeps the ERP's own declaration.
    perfiles.eliminar("No Existe");
    perfiles.modificar("No Existe", {"1", "", "-1", "/otra"});
    EXPECT_EQ(contenido(ruta), QByteArray(kArchivoErp));

    if (!conDisco)
        GTEST_SKIP() << "no tmpfs mount here (needs root)";
    disco.llenar();
    try {
        // The 3000-character folder makes the rewritten file larger than the original, so it
        // cannot fit on the filled disk.
        perfiles.agregar("Sucursal", {"0", "srv-sucursal", "0", QString(3000, 'd')});
        FAIL() << "the save on a full disk reported success";
    } catch (const ErrorArchivoPerfiles& e) {
        EXPECT_TRUE(e.texto().contains("ProgramData.xml")) << e.texto().toStdString();
        EXPECT_TRUE(e.texto().contains(": no hay espacio en el disco.")) << e.texto().toStdString();
    }
    // After the failed save, the original ERP bytes are still in place.
    EXPECT_EQ(contenido(ruta), QByteArray(kArchivoErp));
}

TEST(ArchivoPerfiles, UnArchivoDemasiadoAnidadoSeRechaza) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath("ProgramData.xml");
    // Here every element is closed, so the file is well formed and only the 64-level limit can
    // reject it.
    QByteArray hondo = "<ProgramData>";
    for (int i = 0; i < 200000; ++i) hondo += "<a>";
    for (int i = 0; i < 200000; ++i) hondo += "</a>";
    escribir(ruta, hondo + "</ProgramData>");
    try {
        ArchivoPerfiles(ruta).listar();
        FAIL();
    } catch (const ErrorArchivoPerfiles& e) {
        EXPECT_TRUE(e.texto().contains("más de 64 niveles")) << e.texto().toStdString();
    }
}
