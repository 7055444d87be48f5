#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <optional>

#include "LibroTabla.h"
#include "database/EmpresaInstalada.h"
#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/ErrorBD.h"
#include "fb/ScriptSql.h"
#include "fb/Transaccion.h"
#include "imports/CargaPrecios.h"
#include "labels/Ocupado.h"
#include "labels/VentanaSalida.h"
#include "platform/ErrorTexto.h"
#include "platform/UiPrueba.h"
#include "support/BaseTemporal.h"
#include "support/ServidorPropio.h"

using importaciones::CargaPrecios;

namespace {

// The price of 1001 in the list price carries a margin, so a blank margin shows as a change;
// the key BORRADA names a price list that no longer exists, which the database refuses.
const char* const kPreparacion = R"(
UPDATE PRECIOS_ARTICULOS SET MARGEN = 7 WHERE PRECIO_ARTICULO_ID = 3001;
INSERT INTO CLAVES_CAT_SEC (CLAVE_CAT_SEC_ID, NOMBRE_TABLA, ELEM_ID, CLAVE)
  VALUES (8101, 'PRECIOS_EMPRESA', 9997, 'BORRADA');
)";

// The window's progress footer as the run drives it.
class PiePrueba : public etiquetas::VentanaSalida {
public:
    QString formatoSeleccionado() const override { return {}; }
    void listarFormatos(const QStringList&) override {}
    bool impresoraSeleccionada() const override { return false; }
    QString textoImpresora() const override { return {}; }
    QWidget* contenedorVistaPrevia() override { return nullptr; }
    void mostrarProgreso(bool v) override { visible = v; }
    void setMaximoProgreso(int m) override { maximo = m; }
    void setPosicionProgreso(int p) override {
        posicion = p;
        if (alAvanzar)
            alAvanzar(p);
    }
    QWidget* ventana() override { return nullptr; }

    bool visible = false;
    int maximo = -1;
    int posicion = -1;
    std::function<void(int)> alAvanzar;
};

const QLocale kIngles(QLocale::English, QLocale::UnitedStates);
const QLocale kEspanol(QLocale::Spanish, QLocale::Spain);

class CargaPreciosTest : public ::testing::Test {
protected:
    void SetUp() override {
        prueba::crearEmpresaInstalada(ruta);
        conectar(prueba::parametrosLocales(ruta));
    }
    void conectar(const QStringList& parametros) {
        cx.emplace(parametros);
        t.emplace(*cx);
        const auto r = fb::ScriptSql::ejecutar(QString::fromUtf8(kPreparacion), *t, true);
        ASSERT_TRUE(r.exito()) << r.resumen().toStdString();
        t->start();
    }
    void TearDown() override {
        t.reset();
        cx.reset();
    }

    // One run over `filas` with the workstation's number format `configuracion`.
    QStringList cargar(const QList<QStringList>& filas, const QLocale& configuracion = kIngles) {
        const QString libro = dir.filePath("precios.xlsx");
        prueba::escribirTabla(libro, filas);
        CargaPrecios carga(*t, ui, ocupado, pie, configuracion);
        return carga.ejecutar(libro, dir.path(), [this](const QString& l) { registradas << l; });
    }
    QString rutaLog() const { return dir.filePath("LOG_precio.TXT"); }
    // What other sessions see.
    QVariant uno(const QString& sql) { return prueba::leerUno(ruta, sql); }
    QVariant precio(int articulo, int lista) {
        return uno(QStringLiteral("select precio from precios_articulos where articulo_id = %1 "
                                  "and precio_empresa_id = %2")
                       .arg(articulo)
                       .arg(lista));
    }

    QTemporaryDir dir;
    QString ruta = dir.filePath("EMPRESA.fdb");
    std::optional<fb::Conexion> cx;
    std::optional<fb::Transaccion> t;
    plataforma::UiPrueba ui;
    etiquetas::Ocupado ocupado;
    PiePrueba pie;
    QStringList registradas;
};

TEST_F(CargaPreciosTest, TitulosEnLaFilaUnoSeRegistranYElRestoSeAplica) {
    const QStringList log = cargar({
        {"CLAVE", "ARTICULO", "LISTA", "PRECIO", "MONEDA", "MARGEN"},
        {"TOR-014", "Tornillo 1/4", "Precio de lista", "55"},
        {"", "Martillo de uña 16 oz", "Precio de lista", "20.25", "Dólar americano", "5"},
    });
    const QStringList esperado{"IGNORADO,LINEA: 1,PRECIO NO ES NUMERICO.", "TERMINADO"};
    EXPECT_EQ(log, esperado);
    // The tab also tells where the file went.
    EXPECT_EQ(registradas,
              esperado + QStringList{"LOG GUARDADO EN: " + QDir::toNativeSeparators(rutaLog())});

    // The update: price, local currency, a blank margin stored as 0, stamped now.
    EXPECT_EQ(precio(1001, 42).toDouble(), 55.0);
    EXPECT_EQ(
        uno("select margen from precios_articulos where precio_articulo_id = 3001").toDouble(),
        0.0);
    EXPECT_EQ(uno("select moneda_id from precios_articulos where precio_articulo_id = 3001"), 1);
    const int segundos = uno("select datediff(second, fecha_hora_ult_modif, current_timestamp) "
                             "from precios_articulos where precio_articulo_id = 3001")
                             .toInt();
    EXPECT_GE(segundos, 0);
    EXPECT_LT(segundos, 120);
    // The insert: a new identifier, the currency and margin given, never modified.
    EXPECT_EQ(precio(1007, 42).toDouble(), 20.25);
    EXPECT_EQ(uno("select count(*) from precios_articulos where articulo_id = 1007 and "
                  "precio_articulo_id > 0 and moneda_id = 2 and margen = 5 and "
                  "fecha_hora_ult_modif is null"),
              1);

    QFile archivo(rutaLog());
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    EXPECT_EQ(archivo.readAll(), "IGNORADO,LINEA: 1,PRECIO NO ES NUMERICO.\r\nTERMINADO\r\n");
    EXPECT_EQ(pie.maximo, 3);
    EXPECT_EQ(pie.posicion, 3);
    EXPECT_FALSE(pie.visible);
    EXPECT_TRUE(ocupado.Idle());
    EXPECT_TRUE(t->active());
}

TEST_F(CargaPreciosTest, ArticuloEnBlancoEnLaFilaUnoTerminaSinAplicarNada) {
    const QStringList log = cargar({
        {"TOR-014", "", "Precio de lista", "99"},
        {"TOR-014", "Tornillo 1/4", "Precio de lista", "99"},
    });
    EXPECT_EQ(log, QStringList{"TERMINADO"});
    EXPECT_EQ(precio(1001, 42).toDouble(), 50.0);
}

// The key wins over the name and a missing key falls back to it; a list's name wins over
// another list's key (Mayoreo names 3998 and is the key of 21882). A key or a name no column
// could hold (too long, a character with no code in the database) names no article.
TEST_F(CargaPreciosTest, ArticuloYListaSeResuelvenEnSuOrden) {
    const QString largo(300, QLatin1Char('X'));
    const QStringList log = cargar({
        {"TUE-014", "Tornillo 1/4", "Precio de lista", "4"},
        {"NO-EXISTE", "Cable eléctrico calibre 12", "LISTA", "13"},
        {"", "Pañuelo Algodón", "Mayoreo", "70"},
        {"TOR-014", "Tornillo “chico” " + largo, "Mayoreo", "71"},
        {largo, "Pañuelo Algodón", "Precio de lista", "72"},
        {"TOR–014", "Ninguno " + largo, "Mayoreo", "73"},
    });
    EXPECT_EQ(log, (QStringList{"IGNORADO,Ninguno " + largo + ",LINEA: 6,ARTICULO NO EXISTE",
                                "TERMINADO"}));
    EXPECT_EQ(precio(1001, 3998).toDouble(), 71.0);
    EXPECT_EQ(precio(1003, 42).toDouble(), 72.0);
    EXPECT_EQ(precio(1002, 42).toDouble(), 4.0);
    EXPECT_EQ(precio(1001, 42).toDouble(), 50.0);
    EXPECT_EQ(precio(1004, 42).toDouble(), 13.0);
    EXPECT_EQ(precio(1003, 3998).toDouble(), 70.0);
    EXPECT_FALSE(precio(1003, 21882).isValid());
}

TEST_F(CargaPreciosTest, FilasQueNoSePuedenAplicarSeRegistranYSeSaltan) {
    const QStringList log = cargar({
        {"", "Tornillo 1/4", "", "10"},
        {"", "Tornillo 1/4", "Precio de lista", "diez"},
        {"", "Tornillo 1/4", "Precio de lista", "10", "", "mucho"},
        {"", "Tornillo 1/4", "Precio de lista", "10", "Euro"},
        {"", "Tornillo 1/4", "Lista X", "10"},
        {"TOR-038", "Tornillo 3/8", "Precio de lista", "10"},
    });
    EXPECT_EQ(log, (QStringList{
                       "IGNORADO,LINEA: 1,FALTA ALGUN CAMPO OBLIGATORIO",
                       "IGNORADO,LINEA: 2,PRECIO NO ES NUMERICO.",
                       "IGNORADO,LINEA: 3,MARGEN NO ES NUMERICO.",
                       "IGNORADO,Tornillo 1/4,LINEA: 4,MONEDA NO EXISTE",
                       "IGNORADO,Tornillo 1/4,LINEA: 5,PRECIO EMPRESA NO EXISTE",
                       "IGNORADO,Tornillo 3/8,LINEA: 6,ARTICULO NO EXISTE",
                       "TERMINADO",
                   }));
    EXPECT_EQ(precio(1001, 42).toDouble(), 50.0);
}

// A price and a margin with decimals read with the workstation's separator, from number cells
// and from text cells; the other separator is not a number there.
class SeparadorDecimalTest : public CargaPreciosTest,
                             public ::testing::WithParamInterface<QLocale> {};

TEST_P(SeparadorDecimalTest, DecimalesConElSeparadorDelEquipo) {
    const QLocale configuracion = GetParam();
    const QString propio = configuracion.decimalPoint();
    const QString otro = propio == "," ? "." : ",";
    const QStringList log = cargar(
        {
            {"TOR-014", "Tornillo 1/4", "Precio de lista", "12.5", "", "1.5"},
            {"TUE-014", "Tuerca 1/4", "Precio de lista", "'12" + propio + "50"},
            {"CAB-12", "Cable eléctrico calibre 12", "Precio de lista", "'12" + otro + "50"},
        },
        configuracion);
    EXPECT_EQ(log, (QStringList{"IGNORADO,LINEA: 3,PRECIO NO ES NUMERICO.", "TERMINADO"}));
    EXPECT_EQ(precio(1001, 42).toDouble(), 12.5);
    EXPECT_EQ(
        uno("select margen from precios_articulos where precio_articulo_id = 3001").toDouble(),
        1.5);
    EXPECT_EQ(precio(1002, 42).toDouble(), 12.5);
    EXPECT_EQ(precio(1004, 42).toDouble(), 12.75);
}

INSTANTIATE_TEST_SUITE_P(EspanolEIngles, SeparadorDecimalTest, ::testing::Values(kEspanol, kIngles),
                         [](const auto& info) { return info.index == 0 ? "es_ES" : "en_US"; });

// A row the database refuses undoes every price the run applied, while the list's own pending
// work, committed when the run began, stays.
TEST_F(CargaPreciosTest, UnErrorDeshaceTodaLaCargaYConservaLoPendienteDelListado) {
    fb::Consulta fila(*cx, *t);
    fila.setSql(
        "insert into zelvan_etiquetado_det (zelvan_etiq_det_id, id_transaccion, "
        "articulo_id, num_etiquta) values (-1, 77, 1001, 1)");
    fila.execSql();

    EXPECT_THROW(cargar({
                     {"TOR-014", "Tornillo 1/4", "Precio de lista", "60"},
                     {"", "Martillo de uña 16 oz", "Precio de lista", "9"},
                     {"", "Tornillo 1/4", "BORRADA", "10"},
                 }),
                 fb::ErrorBD);
    ASSERT_FALSE(registradas.isEmpty());
    EXPECT_TRUE(registradas.last().startsWith("ERROR,LINEA: 3,"))
        << registradas.last().toStdString();
    EXPECT_FALSE(registradas.last().contains('\n'));
    EXPECT_EQ(precio(1001, 42).toDouble(), 50.0);
    EXPECT_FALSE(precio(1007, 42).isValid());
    EXPECT_EQ(uno("select count(*) from zelvan_etiquetado_det where id_transaccion = 77"), 1);
    EXPECT_FALSE(QFile::exists(rutaLog()));
    EXPECT_FALSE(pie.visible);
    EXPECT_TRUE(ocupado.Idle());
    EXPECT_TRUE(t->active());
}

TEST_F(CargaPreciosTest, UnLibroQueNoAbreNoTocaLaTransaccionDelListado) {
    fb::Consulta fila(*cx, *t);
    fila.setSql(
        "insert into zelvan_etiquetado_det (zelvan_etiq_det_id, id_transaccion, "
        "articulo_id, num_etiquta) values (-1, 78, 1001, 1)");
    fila.execSql();
    CargaPrecios carga(*t, ui, ocupado, pie, kIngles);
    EXPECT_ANY_THROW(carga.ejecutar(dir.filePath("no-existe.xlsx"), dir.path(),
                                    [this](const QString& l) { registradas << l; }));
    ASSERT_EQ(registradas.size(), 1);
    EXPECT_TRUE(registradas[0].startsWith("ERROR,")) << registradas[0].toStdString();
    // Still pending, neither committed nor lost.
    EXPECT_EQ(uno("select count(*) from zelvan_etiquetado_det where id_transaccion = 78"), 0);
    t->commit();
    EXPECT_EQ(uno("select count(*) from zelvan_etiquetado_det where id_transaccion = 78"), 1);
}

// A currency, a price list, a key or a name longer than any column, or with a character the
// database has no code for, names nothing: the row is skipped as unknown, the rows around it
// are applied.
TEST_F(CargaPreciosTest, ValoresQueNingunaColumnaAdmiteNoSeEncuentran) {
    const QString largo(300, QLatin1Char('X'));
    struct Caso {
        QStringList fila;
        QString linea;
    };
    const QList<Caso> casos{
        {{"", "Tornillo 1/4", "Precio de lista", "10", largo}, "MONEDA NO EXISTE"},
        {{"", "Tornillo 1/4", "Precio de lista", "10", "Dólar “americano”"}, "MONEDA NO EXISTE"},
        {{"", "Tornillo 1/4", largo, "10"}, "PRECIO EMPRESA NO EXISTE"},
        {{"", "Tornillo 1/4", "Lista “X”", "10"}, "PRECIO EMPRESA NO EXISTE"},
        {{largo, "Nadie", "Precio de lista", "10"}, "ARTICULO NO EXISTE"},
    };
    QList<QStringList> filas{{"TOR-014", "Tornillo 1/4", "Precio de lista", "60"}};
    QStringList esperado;
    for (const Caso& c : casos) {
        filas << c.fila;
        esperado << QStringLiteral("IGNORADO,%1,LINEA: %2,%3")
                        .arg(c.fila[1])
                        .arg(filas.size())
                        .arg(c.linea);
    }
    filas << QStringList{"", "Tuerca 1/4", "Precio de lista", "61"};
    esperado << "TERMINADO";
    EXPECT_EQ(cargar(filas), esperado);
    EXPECT_EQ(precio(1001, 42).toDouble(), 60.0);
    EXPECT_EQ(precio(1002, 42).toDouble(), 61.0);
}

// Without a folder where the log can go, the run is refused before it changes anything, in the
// article import's words, and nothing is written into the working folder.
TEST_F(CargaPreciosTest, SinCarpetaParaElLogNoSeAplicaNada) {
    const QString libro = dir.filePath("precios.xlsx");
    prueba::escribirTabla(libro, {{"TOR-014", "Tornillo 1/4", "Precio de lista", "60"}});
    QTemporaryDir trabajo;
    const QString anterior = QDir::currentPath();
    QDir::setCurrent(trabajo.path());
    CargaPrecios carga(*t, ui, ocupado, pie, kIngles);
    try {
        carga.ejecutar(libro, QString(), [this](const QString& l) { registradas << l; });
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_EQ(plataforma::textoError(e),
                  "No hay una carpeta donde se pueda escribir LOG_precio.TXT: dé permiso de "
                  "escritura a la carpeta del programa.");
    }
    QDir::setCurrent(anterior);
    EXPECT_TRUE(QDir(trabajo.path()).isEmpty());
    EXPECT_EQ(precio(1001, 42).toDouble(), 50.0);
    EXPECT_TRUE(ocupado.Idle());
}

// The same workbook in chunks of every size gives what the row-by-row run gives: the prices, the
// skipped rows, the log lines and the row they name, also when a chunk edge falls next to a skip
// row and when the database refuses a row in the middle of a chunk. Chunks of 4 put rows 4|5,
// 8|9 and 12|13 at their edges, chunks of 3 rows 3|4, 9|10 and 12|13.
TEST_F(CargaPreciosTest, EnBloquesIgualQueFilaPorFila) {
    const QList<QStringList> filas{
        {"TOR-014", "Tornillo 1/4", "Precio de lista", "51"},
        {"", "Tuerca 1/4", "Mayoreo", "52"},
        {"", "Tornillo 1/4", "", "10"},
        {"", "Tornillo 3/8", "Precio de lista", "10"},
        {"", "Tornillo 1/4", "Precio de lista", "diez"},
        {"CAB-12", "Cable eléctrico calibre 12", "LISTA", "16", "Dólar americano", "3"},
        {"NO-EXISTE", "Pañuelo Algodón", "Precio de lista", "17"},
        {"", "Tornillo 1/4", "Precio de lista", "10", "Euro"},
        {"", "Martillo de uña 16 oz", "Precio de lista", "19"},
        {"", "Nada", "Mayoreo", "20"},
        {"", "Tornillo 1/4", "Lista X", "10"},
        {"TUE-014", "Tuerca 1/4", "Precio de lista", "22", "", "2"},
        {"", "Tornillo 1/4", "Mayoreo", "23"},
        {"TOR-014", "Tornillo 1/4", "Precio de lista", "24"},
    };
    QList<QStringList> conError = filas;
    conError[9] = {"", "Tornillo 1/4", "BORRADA", "10"};
    const QString libro = dir.filePath("precios.xlsx");
    const QString libroConError = dir.filePath("error.xlsx");
    prueba::escribirTabla(libro, filas);
    prueba::escribirTabla(libroConError, conError);

    struct Resultado {
        QStringList log;
        QStringList logConError;
        QString precios;
        QList<int> avance;
    };
    const auto correr = [&](int filasPorBloque) {
        const QString base = dir.filePath(QStringLiteral("bloques%1.fdb").arg(filasPorBloque));
        TearDown();
        ruta = base;
        SetUp();
        Resultado r;
        CargaPrecios carga(*t, ui, ocupado, pie, kIngles, filasPorBloque);
        QStringList registro;
        EXPECT_THROW(
            carga.ejecutar(libroConError, dir.path(), [&](const QString& l) { registro << l; }),
            fb::ErrorBD);
        r.logConError = registro;
        pie.alAvanzar = [&](int fila) { r.avance << fila; };
        r.log = carga.ejecutar(libro, dir.path(), [](const QString&) {});
        pie.alAvanzar = nullptr;
        fb::Consulta q(*cx, *t);
        q.setSql(
            "select articulo_id, precio_empresa_id, precio, moneda_id, margen, "
            "iif(fecha_hora_ult_modif is null, 0, 1) from precios_articulos order by 1, 2");
        q.open();
        for (int i = 0; i < q.recordCount(); ++i) {
            QStringList valores;
            for (int c = 0; c < 6; ++c) valores << q.filas().valor(i, c).toString();
            r.precios += valores.join(',') + '\n';
        }
        return r;
    };

    const Resultado filaPorFila = correr(1);
    EXPECT_EQ(filaPorFila.log, (QStringList{
                                   "IGNORADO,LINEA: 3,FALTA ALGUN CAMPO OBLIGATORIO",
                                   "IGNORADO,Tornillo 3/8,LINEA: 4,ARTICULO NO EXISTE",
                                   "IGNORADO,LINEA: 5,PRECIO NO ES NUMERICO.",
                                   "IGNORADO,Tornillo 1/4,LINEA: 8,MONEDA NO EXISTE",
                                   "IGNORADO,Nada,LINEA: 10,ARTICULO NO EXISTE",
                                   "IGNORADO,Tornillo 1/4,LINEA: 11,PRECIO EMPRESA NO EXISTE",
                                   "TERMINADO",
                               }));
    ASSERT_EQ(filaPorFila.logConError.size(), 5);
    EXPECT_EQ(filaPorFila.logConError.mid(0, 4), filaPorFila.log.mid(0, 4));
    EXPECT_TRUE(filaPorFila.logConError.last().startsWith("ERROR,LINEA: 10,"))
        << filaPorFila.logConError.last().toStdString();
    // The later row of the same article and list wins.
    EXPECT_EQ(precio(1001, 42).toDouble(), 24.0);
    EXPECT_EQ(precio(1002, 42).toDouble(), 22.0);

    for (int filasPorBloque : {2, 3, 4, CargaPrecios::kFilasPorBloque}) {
        SCOPED_TRACE(filasPorBloque);
        const Resultado r = correr(filasPorBloque);
        EXPECT_EQ(r.log, filaPorFila.log);
        EXPECT_EQ(r.logConError, filaPorFila.logConError);
        EXPECT_EQ(r.precios, filaPorFila.precios);
        // Progress by rows, once per chunk.
        QList<int> avance{0};
        for (int n = filasPorBloque; n < filas.size(); n += filasPorBloque) avance << n;
        avance << filas.size();
        EXPECT_EQ(r.avance, avance);
    }
}

// "Cancelar" is seen between chunks: the chunk under way is applied and committed, the rest of
// the workbook is never read.
TEST_F(CargaPreciosTest, CancelarEntreBloquesGuardaLosBloquesAplicados) {
    QList<QStringList> filas;
    for (int n = 1; n <= 10; ++n)
        filas.append(
            {"", n % 2 ? "Tornillo 1/4" : "Tuerca 1/4", "Mayoreo", QString::number(100 + n)});
    const QString libro = dir.filePath("precios.xlsx");
    prueba::escribirTabla(libro, filas);
    pie.alAvanzar = [&](int fila) {
        if (fila == 4)
            ocupado.cancelar = true;
    };
    CargaPrecios carga(*t, ui, ocupado, pie, kIngles, 4);
    const QStringList log = carga.ejecutar(libro, dir.path(), [](const QString&) {});
    EXPECT_EQ(log, (QStringList{CargaPrecios::kCancelado, CargaPrecios::kTerminado}));
    EXPECT_EQ(pie.posicion, 4);
    EXPECT_EQ(precio(1001, 3998).toDouble(), 103.0);
    EXPECT_EQ(precio(1002, 3998).toDouble(), 104.0);
    EXPECT_FALSE(ocupado.cancelar);
}

// The server stops in the middle of a run: nothing of the run is stored.
TEST(CargaPreciosServidorTest, ServidorDetenidoAMitadDeLaCargaNoDejaNadaAplicado) {
    prueba::ServidorPropio servidor;
    if (!servidor.disponible())
        GTEST_SKIP() << servidor.motivo().toStdString();
    QTemporaryDir datos(QDir(servidor.carpetaDatos()).filePath("preciosXXXXXX"));
    prueba::ServidorPropio::abrirAlServidor(datos.path());
    const QString ruta = QDir(datos.path()).filePath("EMPRESA.fdb");
    prueba::crearEmpresaInstalada(ruta);
    prueba::ServidorPropio::abrirAlServidor(ruta);
    const QStringList parametros{"Database=" + ruta,
                                 "user_name=SYSDBA",
                                 "password=" + servidor.clave(),
                                 "CharacterSet=ISO8859_1",
                                 "SQLDialect=3",
                                 "Protocol=TCPIP",
                                 "Server=" + servidor.servidor(),
                                 "DriverID=FB"};
    const QString libro = QDir(datos.path()).filePath("precios.xlsx");
    prueba::escribirTabla(libro, {
                                     {"TOR-014", "Tornillo 1/4", "Precio de lista", "60"},
                                     {"TUE-014", "Tuerca 1/4", "Precio de lista", "6"},
                                     {"CAB-12", "Cable eléctrico calibre 12", "LISTA", "16"},
                                 });
    plataforma::UiPrueba ui;
    etiquetas::Ocupado ocupado;
    PiePrueba pie;
    pie.alAvanzar = [&](int fila) {
        if (fila == 2)
            servidor.detener();
    };
    // Two rows per chunk: the server stops after the first chunk.
    QStringList log;
    {
        fb::Conexion cx(parametros);
        fb::Transaccion t(cx);
        t.start();
        CargaPrecios carga(t, ui, ocupado, pie, kIngles, 2);
        EXPECT_ANY_THROW(carga.ejecutar(libro, datos.path(), [&](const QString& l) { log << l; }));
    }
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().startsWith("ERROR,LINEA: 3,")) << log.last().toStdString();
    EXPECT_FALSE(pie.visible);

    servidor.reanudar();
    fb::Conexion cx(parametros);
    fb::Transaccion t(cx);
    fb::Consulta q(cx, t);
    q.setSql(
        "select precio_articulo_id, precio from precios_articulos "
        "where precio_articulo_id in (3001, 3006, 3009) order by 1");
    q.open();
    ASSERT_EQ(q.recordCount(), 3);
    EXPECT_EQ(q.filas().valor(0, 1).toDouble(), 50.0);
    EXPECT_EQ(q.filas().valor(1, 1).toDouble(), 3.5);
    EXPECT_EQ(q.filas().valor(2, 1).toDouble(), 12.75);
}

}  // namespace
