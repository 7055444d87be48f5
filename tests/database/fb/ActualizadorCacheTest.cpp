/*
 * Tests ActualizadorCache::aplicar, which writes a cached result set's edits, inserts and deletes
 * back to the table through the given transaction. Each test edits the ConjuntoFilas of a query
 * opened in the fixture. It applies the changes, checks the failures it returns and the state of
 * each row, and then commits. The results are read back in a separate transaction, which sees only
 * committed data.
 */
#include <gtest/gtest.h>

#include "support/ImpresionQt.h"

#include "fb/ActualizadorCache.h"
#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/ScriptSql.h"
#include "fb/Transaccion.h"
#include "support/BaseTemporal.h"

using namespace fb;

namespace {

class ActualizadorCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(
            ScriptSql::ejecutar("create table det (id integer, num integer, nota varchar(200));\n"
                                "insert into det values (1, 1, null);\n"
                                "insert into det values (2, 1, 'dos');\n"
                                "insert into det values (3, 1, 'tres');\n",
                                t, true)
                .exito());
        // The query mixes an alias with a computed column (doble), so the updater has to write to
        // the base table while the cache holds a column the table lacks.
        lista.setSql("select d.id, d.num, d.nota, d.num * 2 as doble from det d order by d.id");
        lista.open();
    }

    // Reads the first column of every row through its own transaction. That is why each test
    // commits t before calling it.
    QVariantList columna(const QString& sql) {
        Transaccion otra(cx);
        Consulta q(cx, otra);
        q.setSql(sql);
        q.open();
        QVariantList v;
        for (q.first(); !q.eof(); q.next()) v.append(q.filas().valor(q.fila(), 0));
        return v;
    }

    prueba::BaseTemporal base;
    Conexion cx{base.parametros()};
    Transaccion t{cx};
    Consulta lista{cx, t};
};

}  // namespace

TEST_F(ActualizadorCacheTest, AplicaEdicionesYBorradosBuscandoPorTodosLosValores) {
    ConjuntoFilas& f = lista.filas();
    // The original value here is NULL, so the search that uses every original value has to match
    // NULL on this row.
    f.setValor(0, f.indiceColumna("NOTA"), "nueva");  // the row read NULL there
    f.setValor(1, f.indiceColumna("NUM"), 5);
    f.borrar(2);
    EXPECT_TRUE(f.hayCambios());

    const auto fallas = ActualizadorCache::aplicar(f, t);
    EXPECT_TRUE(fallas.isEmpty());
    EXPECT_FALSE(f.hayCambios());
    // Row 2 (id 3) is removed from the cache as well as from the table, which leaves two rows.
    EXPECT_EQ(f.filas(), 2);
    t.commit();
    EXPECT_EQ(columna("select nota from det order by id"), (QVariantList{"nueva", "dos"}));
    EXPECT_EQ(columna("select num from det order by id"), (QVariantList{1, 5}));
}

// Row 2 is changed and committed by another transaction while the cache still holds 'dos'. Its
// lookup by all original values then matches nothing.
TEST_F(ActualizadorCacheTest, UnaFilaCambiadaEntretantoNoSeEscribeYSeInforma) {
    {
        Transaccion otra(cx);
        Consulta q(cx, otra);
        q.setSql("update det set nota = 'ajena' where id = 2");
        q.execSql();
    }  // committed
    ConjuntoFilas& f = lista.filas();
    f.setValor(0, f.indiceColumna("NUM"), 9);
    f.setValor(1, f.indiceColumna("NUM"), 9);

    const auto fallas = ActualizadorCache::aplicar(f, t);
    ASSERT_EQ(fallas.size(), 1);
    EXPECT_EQ(fallas[0].fila, 1);
    EXPECT_EQ(f.estado(1), ConjuntoFilas::Estado::Modificada);  // the edit is kept, not lost
    EXPECT_EQ(f.estado(0), ConjuntoFilas::Estado::SinCambios);
    t.commit();
    // Row id 1 was written and ids 2 and 3 were not. Only row index 1 was reported, so the failure
    // of one row does not stop the others.
    EXPECT_EQ(columna("select num from det order by id"), (QVariantList{9, 1, 1}));
    EXPECT_EQ(columna("select nota from det where id = 2"), (QVariantList{"ajena"}));
}

TEST_F(ActualizadorCacheTest, LasFilasNuevasSeInsertanYLasBorradasAntesNoLleganALaBase) {
    ConjuntoFilas& f = lista.filas();
    const int nueva = f.agregarNueva({4, QVariant(), QVariant(), QVariant()});
    f.setValor(nueva, f.indiceColumna("NOTA"), "cuatro");  // NUM stays NULL: not named
    EXPECT_EQ(f.estado(nueva), ConjuntoFilas::Estado::Nueva);
    // A row added and deleted before aplicar is never sent to the table, as the id list read back
    // shows.
    f.borrar(f.agregarNueva({5, 1, "cinco", QVariant()}));
    EXPECT_EQ(f.filas(), 4);

    EXPECT_TRUE(ActualizadorCache::aplicar(f, t).isEmpty());
    EXPECT_EQ(f.estado(nueva), ConjuntoFilas::Estado::SinCambios);
    t.commit();
    EXPECT_EQ(columna("select id from det order by id"), (QVariantList{1, 2, 3, 4}));
    EXPECT_EQ(columna("select nota from det where id = 4 and num is null"),
              (QVariantList{"cuatro"}));
}
