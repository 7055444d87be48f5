#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/Transaccion.h"
#include "support/BaseErp.h"
#include "support/BaseTemporal.h"

TEST(BaseErp, CarpetaConSistemaYEmpresa) {
    QTemporaryDir dir;
    erp::CarpetaErp carpeta(dir.path());
    carpeta.crearSistema();
    const QString empresa = carpeta.crearEmpresa("EMPRESA_A");
    EXPECT_TRUE(carpeta.carpetaDatos().endsWith('/'));

    fb::Conexion cx(prueba::parametrosLocales(carpeta.rutaSistema()));
    fb::Transaccion t(cx);
    fb::Consulta q(cx, t);
    q.setSql("select count(*) as n from usuarios");
    q.open();
    EXPECT_GT(q.fieldByName("N").toInt(), 0);
}
