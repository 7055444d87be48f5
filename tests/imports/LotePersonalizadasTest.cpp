#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "LibroTabla.h"
#include "database/EmpresaInstalada.h"
#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/Transaccion.h"
#include "labels/ListaEtiquetas.h"
#include "labels/Ocupado.h"
#include "platform/UiPrueba.h"
#include "sources/ImportacionPersonalizada.h"
#include "sources/LotePersonalizadas.h"
#include "support/BaseTemporal.h"
#include "support/VentanaNula.h"

namespace {

constexpr int kEquipo = 31;

// "Importar" writes its rows in chunks: across the chunk edges every row arrives once, in
// worksheet order, with its own texts; a repeated row on an edge and a row without keys are
// left out as one by one; the short last chunk is written too.
TEST(LotePersonalizadasTest, LasFilasLleganEnOrdenAtravesDeLosBloques) {
    const int n = fuentes::LotePersonalizadas::kFilasPorBloque;
    QTemporaryDir dir;
    const QString empresa = dir.filePath("EMPRESA.fdb");
    prueba::crearEmpresaInstalada(empresa);
    QList<QStringList> filas;
    QStringList esperados;
    for (int i = 1; i <= 2 * n + 30; ++i) {
        QStringList fila{QStringLiteral("T%1").arg(i), QStringLiteral("B%1").arg(i),
                         QStringLiteral("Etiqueta %1").arg(i)};
        if (i == n + 1)
            fila = filas[n - 1];  // the first row of the second chunk repeats the last of the first
        if (i == 2 * n)
            fila = QStringList{"", "", "Sin claves"};
        filas << fila;
        if (i != n + 1 && i != 2 * n)
            esperados << QStringLiteral("%1|%2|%3|%4").arg(i).arg(fila[0], fila[1], fila[2]);
    }
    const QString libro = dir.filePath("personalizadas.xlsx");
    prueba::escribirTabla(libro, filas);

    prueba::VentanaNula ventana;
    plataforma::UiPrueba ui;
    etiquetas::Ocupado ocupado;
    fb::Conexion cx(prueba::parametrosLocales(empresa));
    etiquetas::ListaEtiquetas lista(cx, ventana, ui, ocupado, kEquipo);
    fuentes::ImportacionPersonalizada importacion(lista, ventana, ui, ocupado);
    importacion.importar(libro);

    fb::Transaccion t(cx);
    fb::Consulta q(cx, t);
    q.setSql(
        "select articulo_id, clave_texto, clave_barras, nombre_articulo, unidad_venta "
        "from zelvan_etiquetado_det where id_transaccion = :id order by zelvan_etiq_det_id");
    q.setParam("id", kEquipo);
    q.open();
    QStringList leidos;
    for (int i = 0; i < q.recordCount(); ++i) {
        leidos << QStringLiteral("%1|%2|%3|%4")
                      .arg(q.filas().valor(i, 0).toInt())
                      .arg(q.filas().valor(i, 1).toString(), q.filas().valor(i, 2).toString(),
                           q.filas().valor(i, 3).toString());
        EXPECT_EQ(q.filas().valor(i, 4).toString(), "PERSONALIZAR");
    }
    EXPECT_EQ(leidos, esperados);
    ASSERT_EQ(ui.cajas.size(), 2);
    EXPECT_EQ(ui.cajas[0].texto, "Los datos se han agrego previamente.");
}

}  // namespace
