// The bulk loads' engine on the stand-in ERP: each load's rows as the one-round-trip block
// writes them, compared with the list's own add row by row; the row and count rules; a lost
// server in the middle of a load.

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>
#include <memory>
#include <thread>

#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/Decimal.h"
#include "fb/ErrorBD.h"
#include "fb/Transaccion.h"
#include "labels/ListaEtiquetas.h"
#include "labels/Ocupado.h"
#include "labels/VentanaListado.h"
#include "platform/UiPrueba.h"
#include "sources/Carga.h"
#include "support/BaseErp.h"
#include "support/BaseTemporal.h"
#include "support/ServidorPropio.h"

using fuentes::Carga;
using fuentes::cargaClasificador;
using fuentes::cargaDocumento;
using fuentes::cargaExistencias;
using fuentes::cargaLineaGrupo;
using fuentes::SentenciaCarga;
using fuentes::TipoDocumento;
using plataforma::Icono;

namespace {

// Passed to the list as its last constructor argument and bound as :n wherever
// ZELVAN_ETIQUETADO_DET is read back by ID_TRANSACCION. The list's writes and these reads must use
// the same value, or the reads see none of the loaded rows.
constexpr int kEquipo = 4711;

// A window with no visible effect, so the list can run without widgets. It reports a label count
// of "1", an empty observation and no selected format, and both of its actions do nothing.
struct VentanaMuda : etiquetas::VentanaListado {
    void habilitarSalida(bool) override {}
    QString textoNumEtiqueta() const override { return QStringLiteral("1"); }
    QString textoObservacion() const override { return {}; }
    bool hayFormatoSeleccionado() const override { return false; }
    void previsualizar(int, const QString&) override {}
};

// One list row as stored, without its identifier.
using Fila = QVariantList;

// The list, its load engine and a company database, embedded or through a server.
struct Banco {
    // The members are built in declaration order: cx, ventana, ui and ocupado come before lista,
    // which holds references to them, and carga comes last because it takes lista. Reordering the
    // field declarations would hand unbuilt objects to the list or the engine. Both of the list's
    // transactions are started once here, before any load runs.
    explicit Banco(const QStringList& parametros)
        : cx(parametros), lista(cx, ventana, ui, ocupado, kEquipo), carga(lista, ui, ocupado) {
        lista.fdTrans.start();
        lista.fdTransCat.start();
    }

    // filas holds the stored rows without their identifier column, and ids holds those identifiers
    // in the same order. avisos counts the message boxes the load raised, and carga is what the
    // engine itself returned.
    struct Resultado {
        QVector<Fila> filas;
        QVector<int> ids;
        int avisos = 0;
        Carga::Resultado carga;
    };

    // The list and the recorded boxes are cleared first, so each result reflects only this load.
    // That lets the same bench run FilaPorFila and then UnViaje back to back. Every box raised
    // must be the not-found warning; any other icon, title or text fails the calling test.
    Resultado cargar(const SentenciaCarga& s, Carga::Via via, const QDate& hoy) {
        lista.LimpiarLista();
        ui.cajas.clear();
        carga.setVia(via);
        Resultado r;
        r.carga = carga.ejecutar(s, hoy);
        for (const auto& c : ui.cajas) {
            EXPECT_EQ(c.icono, Icono::Advertencia);
            EXPECT_EQ(c.titulo, "Zelvan Etiquetado");
            EXPECT_EQ(c.texto, etiquetas::ListaEtiquetas::kArticuloNoEncontrado);
            ++r.avisos;
        }
        // A transaction of its own reads the rows back once the load has returned.
        fb::Transaccion t(cx);
        fb::Consulta q(cx, t);
        q.setSql(
            "select ZELVAN_ETIQ_DET_ID, ARTICULO_ID, NUM_ETIQUTA, CLAVE_TEXTO, CLAVE_BARRAS, "
            "NOMBRE_ARTICULO, UNIDAD_VENTA, NOTA_MANUAL, SERIE_LOTE, CADUCIDAD, TIPO "
            "from ZELVAN_ETIQUETADO_DET where ID_TRANSACCION = :n order by ZELVAN_ETIQ_DET_ID");
        q.setParam("n", kEquipo);
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            Fila f;
            // Column 0, ZELVAN_ETIQ_DET_ID, is kept out of the row and stored in ids instead. Two
            // loads of the same data get different identifiers, and keeping them out lets their
            // rows still compare equal.
            for (int c = 1; c < q.filas().columnas().size(); ++c)
                f.append(q.filas().valor(q.fila(), c));
            r.filas.append(f);
            r.ids.append(q.filas().valor(q.fila(), 0).toInt());
        }
        return r;
    }

    // Runs one statement and commits it, so setup changes are visible to the loads that follow.
    void ejecutar(const QString& sql) {
        fb::Transaccion t(cx);
        fb::Consulta q(cx, t);
        q.setSql(sql);
        q.execSql();
        t.commit();
    }

    fb::Conexion cx;
    VentanaMuda ventana;
    plataforma::UiPrueba ui;
    etiquetas::Ocupado ocupado;
    etiquetas::ListaEtiquetas lista;
    Carga carga;
};

// Builds an expected row in the column order of the select in cargar, without the identifier. The
// unit is always "PZA" and the manual note is always an empty string.
Fila fila(int articulo, int num, const char* texto, const char* barras, const char* nombre,
          const char* serie, const QDate& caducidad, const char* tipo) {
    return {articulo,
            num,
            QString::fromUtf8(texto),
            QString::fromUtf8(barras),
            QString::fromUtf8(nombre),
            QStringLiteral("PZA"),
            QString(""),
            QString::fromUtf8(serie),
            caducidad,
            QString::fromUtf8(tipo)};
}

// Each test gets a fresh company file in its own temporary directory, built from the same three
// scripts and opened embedded with local parameters.
class CargasTest : public ::testing::Test {
protected:
    void SetUp() override {
        ruta = dir.filePath("EMPRESA.fdb");
        erp::crearBase(ruta, {erp::kEsquemaEmpresa, erp::kDatosEmpresa, erp::kPropioLista});
        banco = std::make_unique<Banco>(prueba::parametrosLocales(ruta));
    }
    QTemporaryDir dir;
    QString ruta;
    std::unique_ptr<Banco> banco;
    // Fixed so that rows without a lot or serial, which carry the load's date as their expiry,
    // give predictable values.
    const QDate hoy = QDate(2026, 12, 14);
};

struct Caso {
    const char* nombre;
    SentenciaCarga sentencia;
};

// Each stock filter is a copy of almacen19 with one field changed, so each case differs from plain
// stock in only one rule. almacen19.fecha is taken from the clock. The list covers lines, groups,
// classifiers, stock filters, every document kind with and without lots, a document without lines
// and a folio that does not exist.
std::vector<Caso> casos() {
    fuentes::FiltroExistencias almacen19;
    almacen19.almacen = 19;
    almacen19.fecha = QDate::currentDate();
    auto nuevos = almacen19;
    nuevos.creadosDesde = QDate(2024, 5, 1);
    auto activos = almacen19;
    activos.soloActivos = true;
    activos.creadosDesde = QDate(2023, 1, 1);
    auto localizacion = almacen19;
    localizacion.localizacion = QStringLiteral("A-01");
    auto precio = almacen19;
    precio.cambioPrecio = QDate(2024, 5, 10);
    return {
        {"linea", cargaLineaGrupo(false, "301", std::nullopt)},
        {"grupo", cargaLineaGrupo(true, "201", std::nullopt)},
        {"linea con cambio de precio", cargaLineaGrupo(false, "301", QDate(2024, 5, 10))},
        {"clasificador", cargaClasificador(false, "52", std::nullopt)},
        {"valor de clasificador", cargaClasificador(true, "511", std::nullopt)},
        {"existencias", cargaExistencias(almacen19)},
        {"existencias de nuevos", cargaExistencias(nuevos)},
        {"existencias de activos", cargaExistencias(activos)},
        {"existencias por localizacion", cargaExistencias(localizacion)},
        {"existencias con cambio de precio", cargaExistencias(precio)},
        {"inventario", cargaDocumento(TipoDocumento::Inventario, "1", "E00000001", false, false)},
        {"inventario con lotes",
         cargaDocumento(TipoDocumento::Inventario, "1", "E00000001", true, true)},
        {"inventario sin lineas",
         cargaDocumento(TipoDocumento::Inventario, "2", "E00000009", true, false)},
        {"compra", cargaDocumento(TipoDocumento::Compras, "C", "C00000001", false, false)},
        {"compra con lotes", cargaDocumento(TipoDocumento::Compras, "C", "C00000001", true, false)},
        {"recepcion con lotes",
         cargaDocumento(TipoDocumento::Compras, "R", "R00000001", true, false)},
        {"factura", cargaDocumento(TipoDocumento::Ventas, "F", "F00000001", false, false)},
        {"factura con lotes", cargaDocumento(TipoDocumento::Ventas, "F", "F00000001", true, false)},
        {"remision sin componentes",
         cargaDocumento(TipoDocumento::Ventas, "R", "R00000001", true, true)},
        {"venta de mostrador",
         cargaDocumento(TipoDocumento::PuntoVenta, "V", "A00000001", true, false)},
        {"devolucion", cargaDocumento(TipoDocumento::PuntoVenta, "D", "A00000002", true, true)},
        {"folio inexistente",
         cargaDocumento(TipoDocumento::Ventas, "F", "F00000099", false, false)},
    };
}

}  // namespace

// Whatever the load, the block writes exactly what the list's add writes row by row: the same
// columns, keys, counts and order, and the same missing articles.
TEST_F(CargasTest, EnUnViajeIgualQueFilaPorFila) {
    for (const Caso& c : casos()) {
        // SCOPED_TRACE names the failing case in every expectation of this iteration.
        SCOPED_TRACE(c.nombre);
        // Each call to cargar clears the list first, so the reference rows cannot leak into the
        // block's result.
        const auto referencia = banco->cargar(c.sentencia, Carga::Via::FilaPorFila, hoy);
        const auto bloque = banco->cargar(c.sentencia, Carga::Via::UnViaje, hoy);
        EXPECT_EQ(bloque.filas, referencia.filas);
        EXPECT_EQ(bloque.avisos, referencia.avisos);
        EXPECT_EQ(bloque.carga.filas, referencia.carga.filas);
        EXPECT_EQ(bloque.carga.faltantes, referencia.carga.faltantes);
        EXPECT_TRUE(std::is_sorted(bloque.ids.begin(), bloque.ids.end()));
    }
}

// A sale of one plain line, one line in two lots and one in three serial numbers.
TEST_F(CargasTest, LotesYSeriesUnaFilaPorLoteYPorSerie) {
    const auto r =
        banco->cargar(cargaDocumento(TipoDocumento::Ventas, "F", "F00000001", true, false),
                      Carga::Via::UnViaje, hoy);
    const QVector<Fila> esperadas = {
        fila(1001, 2, "TOR-014", "TOR-014", "Tornillo 1/4", "", hoy, ""),
        fila(1005, 1, "PEG-EPX", "PEG-EPX", "Pegamento epóxico 25 ml", "L-2401", QDate(2025, 6, 30),
             "L"),
        fila(1005, 2, "PEG-EPX", "PEG-EPX", "Pegamento epóxico 25 ml", "L-2402",
             QDate(2025, 12, 31), "L"),
        fila(1006, 1, "TAL-18V", "TAL-18V", "Taladro inalámbrico 18V", "SN-0001", hoy, "S"),
        fila(1006, 1, "TAL-18V", "TAL-18V", "Taladro inalámbrico 18V", "SN-0002", hoy, "S"),
        fila(1006, 1, "TAL-18V", "TAL-18V", "Taladro inalámbrico 18V", "SN-0003", hoy, "S"),
    };
    EXPECT_EQ(r.filas, esperadas);

    // Without the option, one row per line with its rounded units.
    const auto sencilla =
        banco->cargar(cargaDocumento(TipoDocumento::Ventas, "F", "F00000001", false, false),
                      Carga::Via::UnViaje, hoy);
    // Collects the count column (index 1) of each row. 1005's count of 3 equals its two lots, 1 +
    // 2, and 1006's count of 3 equals its three serials.
    QVector<int> cuentas;
    for (const Fila& f : sencilla.filas) cuentas.append(f[1].toInt());
    EXPECT_EQ(cuentas, (QVector<int>{2, 3, 3}));
}

// Units round to whole labels: 2.4 gives 2, 0.4 gives 0; stock at or below zero is left out.
TEST_F(CargasTest, CuentasYFiltros) {
    // An article created after the others, never stocked.
    banco->ejecutar(
        "insert into articulos (articulo_id, nombre, unidad_venta, fecha_hora_creacion) "
        "values (1050, 'Recién llegado', 'PZA', '2025-01-01 10:00:00')");
    // A load with the article and count pairs it must produce.
    struct Esperado {
        const char* nombre;
        SentenciaCarga sentencia;
        QVector<std::pair<int, int>> articulosYCuentas;
    };
    fuentes::FiltroExistencias almacen19;
    almacen19.almacen = 19;
    almacen19.fecha = QDate::currentDate();
    auto nuevos = almacen19;
    nuevos.creadosDesde = QDate(2024, 5, 1);
    auto activos = almacen19;
    activos.soloActivos = true;
    auto localizacion = almacen19;
    localizacion.localizacion = QStringLiteral("A-01");
    // In stock, 1003 stays with a count of 0, so a positive fraction below one is kept even though
    // it rounds to no label. With the creation filter, the unstocked 1050 is listed with 0. A
    // price change dated today yields no rows. In "dos valores", 1003 comes once for each row the
    // classifier query returns.
    const Esperado casos[] = {
        {"inventario",
         cargaDocumento(TipoDocumento::Inventario, "1", "E00000001", false, false),
         {{1001, 100}, {1002, 2}, {1003, 0}, {1005, 10}, {1006, 3}}},
        {"existencias",
         cargaExistencias(almacen19),
         {{1001, 70}, {1002, 2}, {1003, 0}, {1004, 7}, {1005, 10}, {1006, 3}}},
        {"creados despues", cargaExistencias(nuevos), {{1006, 3}, {1050, 0}}},
        {"localizacion", cargaExistencias(localizacion), {{1001, 70}, {1002, 2}}},
        {"grupo", cargaLineaGrupo(true, "202", std::nullopt), {{1003, 1}}},
        {"cambio de precio hoy", cargaLineaGrupo(false, "301", QDate::currentDate()), {}},
        {"cambio de precio", cargaLineaGrupo(false, "301", QDate(2024, 5, 10)), {{1001, 1}}},
        {"dos valores", cargaClasificador(false, "52", std::nullopt), {{1003, 1}, {1003, 1}}},
        {"remision sin componentes",
         cargaDocumento(TipoDocumento::Ventas, "R", "R00000001", false, true),
         {{1004, 1}}},
    };
    for (const Esperado& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto r = banco->cargar(c.sentencia, Carga::Via::UnViaje, hoy);
        QVector<std::pair<int, int>> obtenidos;
        for (const Fila& f : r.filas) obtenidos.append({f[0].toInt(), f[1].toInt()});
        // Stock loads come back in database order, so they are sorted before comparing. Every
        // other load must match in the order given.
        if (c.sentencia.lineas.first().contains("existencia"))
            std::sort(obtenidos.begin(), obtenidos.end());  // database order
        EXPECT_EQ(obtenidos, c.articulosYCuentas);
    }
    // Active only: the retired 1007 (negative stock, so only with the creation filter) drops.
    activos.creadosDesde = QDate(2023, 1, 1);
    const auto r = banco->cargar(cargaExistencias(activos), Carga::Via::UnViaje, hoy);
    QVector<int> cargados;
    for (const Fila& f : r.filas) cargados.append(f[0].toInt());
    std::sort(cargados.begin(), cargados.end());
    EXPECT_EQ(cargados, (QVector<int>{1001, 1002, 1003, 1004, 1005, 1006, 1050}));
}

// A folio with no lines: nothing is added and one warning is shown. The engine still reports one
// row processed, with 1 in faltantes.
TEST_F(CargasTest, DocumentoSinLineasAvisaUnaVezYNoAgrega) {
    const auto r =
        banco->cargar(cargaDocumento(TipoDocumento::Inventario, "2", "E00000009", false, false),
                      Carga::Via::UnViaje, hoy);
    EXPECT_TRUE(r.filas.isEmpty());
    EXPECT_EQ(r.avisos, 1);
    EXPECT_EQ(r.carga.filas, 1);
    EXPECT_EQ(r.carga.faltantes, QVector<int>{1});
}

// The Decimal type is registered before QVariant::fromValue wraps one. The cases show halves
// rounding away from zero on both signs, for both Decimal and double. A plain integer passes
// through unchanged, and a null QVariant gives 0.
TEST(CargaEtiquetas, FraccionesRedondeanAlejandoseDeCero) {
    fb::registrarDecimal();
    const std::pair<QVariant, int> casos[] = {
        {QVariant::fromValue(fb::Decimal{25, 1}), 3},
        {QVariant::fromValue(fb::Decimal{24, 1}), 2},
        {QVariant::fromValue(fb::Decimal{-25, 1}), -3},
        {QVariant::fromValue(fb::Decimal{4, 1}), 0},
        {QVariant(2.5), 3},
        {QVariant(7), 7},
        {QVariant(), 0},
    };
    for (const auto& [valor, esperado] : casos) EXPECT_EQ(Carga::etiquetas(valor), esperado);
}

// A parameter typed by the user travels bound, never as text of the block.
TEST(CargaBloque, ElTextoNoLlevaLosValores) {
    // A folio with a quote and a second statement in it. Only the bound declaration of C_folio may
    // appear in the block text, never the typed value.
    const QString bloque = Carga::textoBloque(
        cargaDocumento(TipoDocumento::Ventas, "F", "F0000'; DROP", false, false));
    EXPECT_FALSE(bloque.contains("DROP"));
    EXPECT_TRUE(bloque.contains("C_folio VARCHAR(12) = :C_folio"));
}

// Through the server on 127.0.0.1 that scripts/test starts: a line and a document with lots.
TEST(CargasRemoto, LineaYDocumentoConLotesPorElServidor) {
    // The server, its folder and the password all come from the environment. Without the server or
    // the folder the test is skipped rather than failed.
    const QString servidor = qEnvironmentVariable("ETIQUETADO_FB_SERVIDOR");
    const QString carpeta = qEnvironmentVariable("ETIQUETADO_FB_CARPETA");
    if (servidor.isEmpty() || carpeta.isEmpty())
        GTEST_SKIP() << "no Firebird server given (scripts/test starts one)";
    // A UUID file name keeps runs that share the server's folder from colliding.
    const QString ruta =
        QDir(carpeta).filePath(QUuid::createUuid().toString(QUuid::Id128) + ".fdb");
    erp::crearBase(ruta, {erp::kEsquemaEmpresa, erp::kDatosEmpresa, erp::kPropioLista});
    prueba::ServidorPropio::abrirAlServidor(ruta);
    {
        Banco b({"Database=" + ruta, "user_name=SYSDBA",
                 "password=" + qEnvironmentVariable("ETIQUETADO_FB_CLAVE"),
                 "CharacterSet=ISO8859_1", "SQLDialect=3", "Protocol=TCPIP", "Server=" + servidor,
                 "DriverID=FB"});
        const QDate hoy = QDate::currentDate();
        // Both routes must agree, and the block must not be empty, so two empty results cannot
        // pass as equal.
        for (const auto& s :
             {cargaLineaGrupo(false, "301", std::nullopt),
              cargaDocumento(TipoDocumento::Compras, "C", "C00000001", true, false)}) {
            const auto referencia = b.cargar(s, Carga::Via::FilaPorFila, hoy);
            const auto bloque = b.cargar(s, Carga::Via::UnViaje, hoy);
            EXPECT_FALSE(bloque.filas.isEmpty());
            EXPECT_EQ(bloque.filas, referencia.filas);
        }
        // Purchase C00000001 by position: 1001 plain, 1005 in a lot, 1006 in two serials.
        const auto compra =
            b.cargar(cargaDocumento(TipoDocumento::Compras, "C", "C00000001", true, false),
                     Carga::Via::UnViaje, hoy);
        QStringList tipos;
        // Column 9 is TIPO in the select's order.
        for (const Fila& f : compra.filas) tipos.append(f[9].toString());
        EXPECT_EQ(tipos, (QStringList{"", "L", "S", "S"}));
    }
    // The file is removed only after the closing brace has destroyed b and closed its connection.
    QFile::remove(ruta);
}

// The server goes away while a large line loads: the engine's error reaches the caller, the
// loading flag is clear, nothing of the load is in the list, and the next load says the
// connection is lost instead of hanging.
TEST(CargasServidorPerdido, ErrorDelMotorBanderaLimpiaYNadaAMedias) {
    // A server run by the test itself, so it can be stopped halfway through. Without one, the test
    // is skipped with the server's own reason.
    prueba::ServidorPropio servidor;
    if (!servidor.disponible())
        GTEST_SKIP() << servidor.motivo().toStdString();
    // The database lives in a temporary directory under the server's data folder and is removed
    // with it.
    QTemporaryDir datos(QDir(servidor.carpetaDatos()).filePath("cargasXXXXXX"));
    const QString ruta = QDir(datos.path()).filePath("EMPRESA.fdb");
    erp::crearBase(ruta, {erp::kEsquemaEmpresa, erp::kDatosEmpresa, erp::kPropioLista,
                          erp::kArticulosMasivos});
    prueba::ServidorPropio::abrirAlServidor(datos.path());
    prueba::ServidorPropio::abrirAlServidor(ruta);
    const QStringList parametros{"Database=" + ruta,
                                 "user_name=SYSDBA",
                                 "password=" + servidor.clave(),
                                 "CharacterSet=ISO8859_1",
                                 "SQLDialect=3",
                                 "Protocol=TCPIP",
                                 "Server=" + servidor.servidor(),
                                 "DriverID=FB"};
    Banco b(parametros);
    // Heavy enough to be still running when the server stops: the line, ten times over.
    SentenciaCarga s = cargaLineaGrupo(false, "305", std::nullopt);
    // The cross join pairs each article of line :n_id with up to ten rows, multiplying the rows
    // the load must write. That keeps the load running long enough for the server to be stopped
    // during it.
    s.lineas = {"select a.articulo_id from articulos a ",
                "cross join (select first 10 1 x from articulos) veces ",
                "where a.linea_articulo_id = :n_id "};
    // The server is stopped from another thread 300 ms in, while the load runs on this one.
    std::thread detener([&servidor] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        servidor.detener();
    });
    bool fallo = false;
    try {
        // The load is handed a function that returns the statement to run.
        b.carga.cargar([&] { return std::optional<SentenciaCarga>(s); });
    } catch (const fb::ErrorBD&) {
        fallo = true;
    }
    // Joining first guarantees the server has stopped before the flag and the next load are
    // checked.
    detener.join();
    EXPECT_TRUE(fallo);
    // Even though the load ended in an exception, the busy state must be clear again.
    EXPECT_TRUE(b.ocupado.Idle());

    // The next load meets the lost connection and says so.
    try {
        // Reaching this line means the load on a dead connection returned normally.
        b.carga.cargar([&] { return std::optional<SentenciaCarga>(s); });
        ADD_FAILURE() << "a load on a lost connection went through";
    } catch (const fb::ErrorBD& e) {
        EXPECT_TRUE(e.mensaje().contains("connection", Qt::CaseInsensitive) ||
                    e.mensaje().contains("network", Qt::CaseInsensitive))
            << e.mensaje().toStdString();
    }
    EXPECT_TRUE(b.ocupado.Idle());

    // The server is brought back and checked through a new connection. A count of 0 means no row
    // of the interrupted load was left stored.
    servidor.reanudar();
    fb::Conexion cx(parametros);
    fb::Transaccion t(cx);
    fb::Consulta q(cx, t);
    q.setSql("select count(*) from ZELVAN_ETIQUETADO_DET where ID_TRANSACCION = :n");
    q.setParam("n", kEquipo);
    q.open();
    EXPECT_EQ(q.filas().valor(0, 0).toInt(), 0);
}
