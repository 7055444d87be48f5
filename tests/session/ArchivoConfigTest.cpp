#include <gtest/gtest.h>

#include "support/Archivos.h"
#include "support/ImpresionQt.h"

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
    QTemporaryDir dir;
    QString ruta = dir.filePath("config.xml");
    ArchivoConfig config{ruta};
};

}  // namespace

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
    EXPECT_EQ(config.leerEntero("Conexion", "Vacio", 5), 0);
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
    EXPECT_TRUE(tras.contains(R"(<Conexion Usuario="SYSDBA" Formato="0"/>)")) << tras.constData();
    EXPECT_EQ(config.leerEntero("Conexion", "Formato", 9), 0);
    EXPECT_EQ(contenido(ruta), tras);
}

TEST_F(ArchivoConfigTest, UnArchivoMalFormadoNoSeToca) {
    const QByteArray roto = "<Config><Conexion Usuario=\"A\"></Config>";
    escribir(ruta, roto);
    EXPECT_THROW(config.leerTexto("Conexion", "Usuario", "SYSDBA"), sesion::ErrorXml);
    EXPECT_THROW(config.escribirEntero("Conexion", "Empresa", 1), sesion::ErrorXml);
    EXPECT_EQ(contenido(ruta), roto);
}
