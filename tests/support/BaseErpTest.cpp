/*
 * Checks that the company and system databases built by erp::CarpetaErp give the values the
 * program reads from them: prices, discounts, stock and role access. Both databases are built once
 * per suite in a temporary folder. Each test then opens its own connection, transaction and query
 * on the company file, and these are torn down with the test.
 */
#include <gtest/gtest.h>

#include "support/ImpresionQt.h"

#include <QDate>
#include <QTemporaryDir>

#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/Decimal.h"
#include "fb/ErrorBD.h"
#include "fb/Transaccion.h"
#include "support/BaseErp.h"
#include "support/BaseTemporal.h"

// The stand-in ERP must compute what the program reads from it: prices, discounts, stock,
// and the role's rights.
class BaseErpTest : public ::testing::Test {
protected:
    // The folder and databases are statics built once for the whole suite. TearDownTestSuite
    // deletes `carpeta` before `dir`, so the folder is removed last.
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        carpeta = new erp::CarpetaErp(dir->path());
        carpeta->crearSistema();
        carpeta->crearEmpresa("EMPRESA_A");
    }
    static void TearDownTestSuite() {
        delete carpeta;
        delete dir;
    }

    // Text is parsed and rescaled to two decimals, so values from columns of any scale compare as
    // strings like "50.00".
    static QString decimal(const QVariant& v) {
        return fb::Decimal::desdeTexto(v.toString()).conEscala(2).toString();
    }

    static inline QTemporaryDir* dir = nullptr;
    static inline erp::CarpetaErp* carpeta = nullptr;
    // Members initialize in declaration order, so `q` gets a live connection and transaction. They
    // need `carpeta`, which the suite setup has already built.
    fb::Conexion cx{prueba::parametrosLocales(carpeta->rutaEmpresa("EMPRESA_A"))};
    fb::Transaccion t{cx};
    fb::Consulta q{cx, t};
};

TEST_F(BaseErpTest, PreciosDeCincoListas) {
    q.add("select * from precios_art(:n_art, 'S', 42, 43, 3998, 3999, 21882)");
    q.setParam("n_art", 1001);
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(decimal(q.fieldByName("PRECIO1")), "50.00");
    EXPECT_EQ(decimal(q.fieldByName("PRECIO4")), "47.50");
    // For an article with no prices, PRECIO1 still reads as zero.
    q.setParam("n_art", 1007);  // no prices at all
    q.open();
    EXPECT_EQ(decimal(q.fieldByName("PRECIO1")), "0.00");
}

TEST_F(BaseErpTest, DescuentoDelClienteEventual) {
    struct Caso {
        int articulo;
        const char* descuento;
    };
    // The procedure's output is read through q.filas(): eight columns, with the discount in the
    // third.
    q.add("execute procedure get_dscto_art(20571, :n_art, 'TODAY', 'NOW', 1, 0)");
    for (const Caso& c : {Caso{1001, "10.00"}, Caso{1002, "15.00"}, Caso{1003, "5.00"},
                          Caso{1004, "10.00"}, Caso{1005, "10.00"}}) {
        q.setParam("n_art", c.articulo);
        q.execSql();
        ASSERT_EQ(q.filas().columnas().size(), 8);
        EXPECT_EQ(decimal(q.filas().valor(0, 2)), c.descuento) << c.articulo;
    }
}

TEST_F(BaseErpTest, ExistenciaPorAlmacenYFecha) {
    struct Caso {
        int articulo;
        int almacen;
        QDate fecha;
        const char* existencia;
    };
    q.add("select articulo_id, existencia from exival_art(:n_art, :n_alm, :f_fecha, 'S')");
    const QDate hoy = QDate::currentDate();
    for (const Caso& c :
         {Caso{1001, 19, hoy, "70.00"}, Caso{1002, 19, hoy, "2.40"},
          Caso{1004, 19, QDate(2024, 6, 15), "7.00"}, Caso{1004, 19, QDate(2024, 6, 14), "0.00"},
          Caso{1001, 20, hoy, "5.00"}}) {
        q.setParam("n_art", c.articulo);
        q.setParam("n_alm", c.almacen);
        q.setParam("f_fecha", c.fecha);
        q.open();
        ASSERT_EQ(q.recordCount(), 1);
        EXPECT_EQ(q.fieldByName("ARTICULO_ID").toInt(), c.articulo);
        EXPECT_EQ(decimal(q.fieldByName("EXISTENCIA")), c.existencia)
            << c.articulo << " " << c.fecha.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(BaseErpTest, ElRolDaAccesoALosUsuariosDelErp) {
    // Each call opens its own connection with the given parameters and counts the names containing
    // 'tornillo'.
    auto leer = [](const QStringList& lista) {
        fb::Conexion c(lista);
        fb::Transaccion tr(c);
        fb::Consulta s(c, tr);
        s.setSql("select count(*) as n from articulos where nombre containing 'tornillo'");
        s.open();
        return s.fieldByName("N").toInt();
    };
    const QString ruta = carpeta->rutaEmpresa("EMPRESA_A");
    // With the third parameter given, the user can read the company; with the user alone, the
    // connection throws fb::ErrorBD.
    EXPECT_EQ(leer(prueba::parametrosLocales(ruta, "CAJERO", "USUARIO_MICROSIP")), 1);
    EXPECT_THROW(leer(prueba::parametrosLocales(ruta, "CAJERO")), fb::ErrorBD);

    fb::Conexion sistema(prueba::parametrosLocales(carpeta->rutaSistema(), "CAJERO"));
    fb::Transaccion tr(sistema);
    fb::Consulta s(sistema, tr);
    // Both sides go through upper(), so the lowercase "cajero" matches however the name is stored.
    s.setSql("select acceso_empresas from usuarios where upper(nombre) = upper(:c_usuario)");
    s.setParam("C_USUARIO", "cajero");
    s.open();
    EXPECT_EQ(s.fieldByName("ACCESO_EMPRESAS").toString(), "N");
}
