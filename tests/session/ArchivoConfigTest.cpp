/*
 * Tests ArchivoConfig, which reads and writes attribute values on named elements of an XML file
 * whose path it receives at construction. Each test starts in an empty temporary folder, may seed
 * the file with prueba::escribir, calls the leer and escribir methods, and then compares the bytes
 * on disk through prueba::contenido. The tests pin several behaviours: reading a missing value
 * stores its default, bad numbers and bad booleans fall back differently, and malformed, too
 * deeply nested or unsavable files raise sesion::ErrorXml while the file keeps its earlier bytes.
 */
#include <gtest/gtest.h>

#include "support/Archivos.h"
#include "support/DiscoLleno.h"
#include "support/ImpresionQt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "session/ArchivoConfig.h"
#include "session/DocumentoXml.h"

using sesion::ArchivoConfig;

namespace {

using prueba::contenido;
using prueba::escribir;

class ArchivoConfigTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order. dir must exist before ruta asks it for a path,
    // and ruta must be set before config is built from it.
    QTemporaryDir dir;
    QString ruta = dir.filePath("config.xml");
    ArchivoConfig config{ruta};
};

}  // namespace

// With no file at all, a read returns the default and writes a new file whose root is Config and
// whose section holds that default.
TEST_F(ArchivoConfigTest, SinArchivoSeCreaConElValorPorOmision) {
    EXPECT_EQ(config.leerTexto("Conexion", "Usuario", "SYSDBA"), "SYSDBA");
    const QByteArray texto = contenido(ruta);
    EXPECT_TRUE(texto.contains("<Config>")) << texto.constData();
    EXPECT_TRUE(texto.contains(R"(<Conexion Usuario="SYSDBA"/>)")) << texto.constData();
}

TEST_F(ArchivoConfigTest, ValoresGuardadosYConversiones) {
    escribir(ruta, R"(<?xml version="1.0"?>
<Raiz>
  <Equipo idEquipo="x12"/>
  <ventana Scalada="-3"/>
  <Buscar CualquierPosicion="true" CoincidirMayMin="quizas"/>
  <Conexion Usuario="cajero" Vacio=""/>
  <conexion Usuario="otra seccion"/>
</Raiz>
)");
    EXPECT_EQ(config.leerEntero("Equipo", "idEquipo", 7), 0);  // not a number: 0, not 7
    EXPECT_EQ(config.leerEntero("ventana", "Scalada", 0), -3);
    // An empty attribute also reads as 0, not the default 5.
    EXPECT_EQ(config.leerEntero("Conexion", "Vacio", 5), 0);
    // Booleans follow a different rule from leerEntero: an unreadable value gives back the default
    // instead of a fixed value.
    EXPECT_TRUE(config.leerBooleano("Buscar", "CualquierPosicion", false));
    EXPECT_TRUE(config.leerBooleano("Buscar", "CoincidirMayMin", true));     // unreadable: default
    EXPECT_EQ(config.leerTexto("Conexion", "Usuario", "SYSDBA"), "cajero");  // names keep case

    config.escribirEntero("Equipo", "idEquipo", 4711);
    config.escribirBooleano("Buscar", "CualquierPosicion", false);
    EXPECT_EQ(config.leerEntero("Equipo", "idEquipo", 0), 4711);
    EXPECT_FALSE(config.leerBooleano("Buscar", "CualquierPosicion", true));
    EXPECT_TRUE(contenido(ruta).contains("<Raiz>"));  // another root name is used as it is
}

TEST_F(ArchivoConfigTest, UnaPropiedadFaltanteSeAgregaUnaVez) {
    config.escribirTexto("Conexion", "Usuario", "SYSDBA");
    EXPECT_EQ(config.leerEntero("Conexion", "Formato", 0), 0);
    const QByteArray tras = contenido(ruta);
    // The missing attribute is appended after the existing one on the same element, written with
    // the default 0 that was returned.
    EXPECT_TRUE(tras.contains(R"(<Conexion Usuario="SYSDBA" Formato="0"/>)")) << tras.constData();
    // The second read finds the stored 0, ignores the new default 9 and leaves the bytes
    // identical, so nothing is rewritten.
    EXPECT_EQ(config.leerEntero("Conexion", "Formato", 9), 0);
    EXPECT_EQ(contenido(ruta), tras);
}

TEST_F(ArchivoConfigTest, UnArchivoMalFormadoNoSeToca) {
    const QByteArray roto = "<Config><Conexion Usuario=\"A\"></Config>";
    escribir(ruta, roto);
    // Both a read and a write refuse the unclosed element with ErrorXml, and neither replaces the
    // broken file.
    EXPECT_THROW(config.leerTexto("Conexion", "Usuario", "SYSDBA"), sesion::ErrorXml);
    EXPECT_THROW(config.escribirEntero("Conexion", "Empresa", 1), sesion::ErrorXml);
    EXPECT_EQ(contenido(ruta), roto);
}

TEST_F(ArchivoConfigTest, EnUnDiscoLlenoElArchivoQuedaEnteroYLaFallaSeDice) {
    prueba::DiscoLleno disco(dir.filePath("disco"));
    // DiscoLleno needs a small mounted file system; without one the test is skipped, not failed.
    if (!disco.listo())
        GTEST_SKIP() << "no tmpfs mount here (needs root)";
    const QString enDisco = QDir(disco.carpeta()).filePath("config.xml");
    ArchivoConfig lleno(enDisco);
    // The first save runs while space is free, which gives a known good file to compare against
    // after the failed save.
    lleno.escribirTexto("Conexion", "Usuario", "CAJERO");
    const QByteArray antes = contenido(enDisco);
    disco.llenar();
    try {
        // A 3000-character value makes the new file larger than the old one, so the save needs
        // space the filled disk no longer has.
        lleno.escribirTexto("Conexion", "Perfil", QString(3000, 'p'));
        FAIL() << "the save on a full disk reported success";
    } catch (const sesion::ErrorXml& e) {
        EXPECT_TRUE(e.texto().startsWith("No se puede guardar")) << e.texto().toStdString();
        EXPECT_TRUE(e.texto().contains(enDisco)) << e.texto().toStdString();
        EXPECT_TRUE(e.texto().contains(": no hay espacio en el disco.")) << e.texto().toStdString();
    }
    EXPECT_EQ(contenido(enDisco), antes);
    // Only config.xml is left in the folder: whatever the failed save wrote on the way was
    // removed.
    EXPECT_EQ(QDir(disco.carpeta()).entryList(QDir::Files).size(), 1);  // no temporary left
}

TEST_F(ArchivoConfigTest, LosEspaciosDeNombresDeclaradosSeConservan) {
    escribir(ruta, R"(<?xml version="1.0"?>
<Config xmlns="urn:zelvan" xmlns:z="urn:zelvan:extra" z:version="2">
  <z:Equipo idEquipo="4"/>
</Config>
)");
    // Adding a new unprefixed section must keep both namespace declarations on the root and still
    // yield a file that DocumentoXml::leer accepts.
    config.escribirEntero("ventana", "Scalada", 1);
    const QByteArray tras = contenido(ruta);
    EXPECT_TRUE(tras.contains(R"(xmlns="urn:zelvan")")) << tras.constData();
    EXPECT_TRUE(tras.contains(R"(xmlns:z="urn:zelvan:extra")")) << tras.constData();
    EXPECT_NO_THROW(sesion::DocumentoXml::leer(tras));
    // The prefixed element is found by its qualified name exactly as written, z:Equipo.
    EXPECT_EQ(config.leerEntero("z:Equipo", "idEquipo", 0), 4);
    EXPECT_EQ(config.leerEntero("ventana", "Scalada", 0), 1);
}

TEST_F(ArchivoConfigTest, UnArchivoDemasiadoAnidadoSeRechazaSinLeerloEntero) {
    QByteArray hondo = "<Config>";
    // The 200000 elements are never closed, yet the expected error is the depth limit and not
    // malformed input, so reading stops once nesting passes 64 levels.
    for (int i = 0; i < 200000; ++i) hondo += "<a>";
    escribir(ruta, hondo);
    try {
        config.leerTexto("Conexion", "Usuario", "SYSDBA");
        FAIL();
    } catch (const sesion::ErrorXml& e) {
        EXPECT_TRUE(e.texto().contains("más de 64 niveles")) << e.texto().toStdString();
    }
    EXPECT_EQ(contenido(ruta), hondo);
}
