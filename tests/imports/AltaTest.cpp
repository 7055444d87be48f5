/*
 * Tests drive CorridaAlta, the article import, against a fresh company database built for each
 * test. Each test writes its rows into an .xlsx with an external helper program. It runs the
 * import with a scripted UiPrueba, which holds queued button answers and records each message box,
 * and with VentanaPrueba as the footer. It then checks the returned log lines, the boxes, the log
 * file in the bitacoras folder, and counts read back with SQL. Progress calls on the footer let a
 * test raise ocupado.cancelar at a chosen moment.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <map>

#include "database/EmpresaInstalada.h"
#include "fb/Conexion.h"
#include "fb/ScriptSql.h"
#include "fb/Transaccion.h"
#include "imports/CorridaAlta.h"
#include "labels/Ocupado.h"
#include "labels/VentanaSalida.h"
#include "platform/UiPrueba.h"
#include "support/BaseTemporal.h"

using namespace importaciones;
using plataforma::Boton;
using plataforma::Icono;

namespace {

// The footer as the run sees it; a test may act when the run reaches a row.
class VentanaPrueba : public etiquetas::VentanaSalida {
public:
    // The format, printer and preview members return empty values or null; these tests look at the
    // progress members and nothing else.
    QString formatoSeleccionado() const override { return {}; }
    void listarFormatos(const QStringList&) override {}
    bool impresoraSeleccionada() const override { return false; }
    QString textoImpresora() const override { return {}; }
    QWidget* contenedorVistaPrevia() override { return nullptr; }
    // Recorded so that correr can check the run hid the footer again before returning.
    void mostrarProgreso(bool v) override { visible = v; }
    // maximo keeps the latest maximum and maximos keeps every one in order. For example, five
    // workbook rows read and then two articles written give {5, 2}, and a test can tell the write
    // phase by its maximum.
    void setMaximoProgreso(int m) override {
        maximo = m;
        maximos << m;
    }
    // The position is not stored; it is passed to alAvanzar, which is where tests raise the cancel
    // flag.
    void setPosicionProgreso(int p) override {
        if (alAvanzar)
            alAvanzar(p);
    }
    QWidget* ventana() override { return nullptr; }

    bool visible = false;
    int maximo = -1;
    QList<int> maximos;
    // Empty by default, which is why setPosicionProgreso tests it before calling.
    std::function<void(int)> alAvanzar;
};

using Celdas = std::map<Columna, QString>;

// The policies default to Politica::Ignorar; ruta is left empty because correr fills it with the
// workbook it writes.
OpcionesAlta opciones(bool encabezado, Politica nombres = Politica::Ignorar,
                      Politica claves = Politica::Ignorar) {
    OpcionesAlta o;
    o.encabezado = encabezado;
    o.nombres = nombres;
    o.claves = claves;
    return o;
}

// A row that passes every check, with what the case changes.
QStringList articulo(const QString& clave, const QString& nombre, const Celdas& otras = {}) {
    // A list of kColumnas empty cells with the columns a valid article needs filled in. The
    // entries in otras are applied last, so they override these defaults; for example {{S,
    // "IMPUESTO"}} replaces the tax "16", and an empty value blanks a column.
    QStringList fila(kColumnas);
    fila[A] = clave;
    fila[C] = nombre;
    fila[D] = "PZA";
    fila[E] = "CAJA";
    fila[F] = "12";
    fila[H] = "S";
    fila[K] = "N";
    fila[S] = "16";
    fila[T] = "10";
    for (const auto& [c, v] : otras) fila[c] = v;
    return fila;
}

class AltaTest : public ::testing::Test {
protected:
    // Each test gets its own EMPRESA.fdb in the temporary folder. The bitacoras folder must exist
    // before a run, because the import writes its log file there.
    void SetUp() override {
        empresa = QDir(dir.path()).filePath("EMPRESA.fdb");
        prueba::crearEmpresaInstalada(empresa);
        bitacoras = QDir(dir.path()).filePath("bitacoras");
        ASSERT_TRUE(QDir().mkpath(bitacoras));
    }

    // Runs the script on its own connection and transaction; on failure the script's result
    // summary is printed with the assertion.
    void sql(const QString& script) {
        fb::Conexion cx(prueba::parametrosLocales(empresa));
        fb::Transaccion t(cx);
        const auto r = fb::ScriptSql::ejecutar(script, t, true);
        ASSERT_TRUE(r.exito()) << r.resumen().toStdString();
    }
    QVariant uno(const QString& consulta) { return prueba::leerUno(empresa, consulta); }
    // A null result, as when a query returns no row, converts to 0.
    int cuenta(const QString& consulta) { return uno(consulta).toInt(); }

    // The rows as an .xlsx of text cells, written by the helper program.
    QString libro(const QList<QStringList>& filas) {
        // The rows are joined with tabs and newlines into filas.txt, which each call overwrites.
        // The counter gives each workbook its own name, so the second run in a test reads
        // libro2.xlsx, not the first file. A nonzero exit from the helper fails the test but still
        // returns the path.
        const QString texto = QDir(dir.path()).filePath("filas.txt");
        const QString ruta =
            QDir(dir.path()).filePath(QStringLiteral("libro%1.xlsx").arg(++libros));
        QFile f(texto);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        QStringList lineas;
        for (const QStringList& fila : filas) lineas << fila.join('\t');
        f.write(lineas.join('\n').toUtf8());
        f.close();
        EXPECT_EQ(QProcess::execute(ETIQUETADO_ESCRIBIR_LIBROS, {"--texto", texto, ruta}), 0);
        return ruta;
    }

    // One run over `filas`, as "Cargar Artículos" starts it; the log as the tab shows it.
    QStringList correr(const QList<QStringList>& filas, OpcionesAlta o = {}) {
        // Each run opens its own connection. Whatever happens, the footer must end hidden and
        // ocupado must no longer be loading; the value returned is the run's own log, not the
        // lines sent to the callback.
        o.ruta = libro(filas);
        fb::Conexion cx(prueba::parametrosLocales(empresa));
        QStringList tab;
        CorridaAlta corrida(cx, ui, ventana, ocupado, bitacoras,
                            [&tab](const QString& l) { tab << l; });
        corrida.ejecutar(o);
        EXPECT_FALSE(ventana.visible);
        EXPECT_FALSE(ocupado.cargando);
        return corrida.bitacora();
    }

    QString archivoBitacora() const {
        return QDir(bitacoras).filePath(CorridaAlta::kArchivoBitacora);
    }
    bool contiene(const QStringList& log, const QString& linea) { return log.contains(linea); }
    void terminoBien() {
        // The ASSERT stops the helper before last() is called on an empty list.
        ASSERT_FALSE(ui.cajas.isEmpty());
        EXPECT_EQ(ui.cajas.last().titulo, "EXPORTACION");
        EXPECT_EQ(ui.cajas.last().texto, "TERMINADO");
        EXPECT_EQ(ui.cajas.last().icono, Icono::Informacion);
    }

    QTemporaryDir dir;
    QString empresa;
    QString bitacoras;
    int libros = 0;
    plataforma::UiPrueba ui;
    VentanaPrueba ventana;
    etiquetas::Ocupado ocupado;
};

// Logged when reading stops and writing begins, so rejections by the database during the write
// appear after it.
const QString kFin = "FIN DEL ARCHIVO, GRABANDO CAMBIOS EN LA BASE POR FAVOR ESPERE....";

}  // namespace

// Ticked, row 1 is neither read nor logged; a blank C ends the data, the rows before it stored.
// Unticked, the titles are a row like any other, which its tax in words sends away.
TEST_F(AltaTest, EncabezadoYFinDeLosDatos) {
    // The titles carry a tax in words, so read as data they fail the tax check rather than the
    // name check.
    QStringList titulos = articulo("CLAVE", "ARTICULO", {{S, "IMPUESTO"}});
    const QList<QStringList> filas = {titulos, articulo("N-1", "Nuevo uno"),
                                      articulo("N-2", "Nuevo dos"), articulo("N-3", ""),
                                      articulo("N-4", "Nuevo cuatro")};
    // With the header ticked, N-1 and N-2 are stored, the blank name in N-3 ends the data, and N-4
    // is never read.
    auto log = correr(filas, opciones(true));
    EXPECT_EQ(log, (QStringList{kFin, "TERMINADO"}));
    terminoBien();
    EXPECT_EQ(cuenta("select count(*) from claves_articulos where clave_articulo starting 'N-'"),
              2);
    // Rows while they are read, then the articles while they are written.
    EXPECT_EQ(ventana.maximos, (QList<int>{5, 2}));
    // The file: the same lines, CR LF.
    QFile f(archivoBitacora());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), kFin.toUtf8() + "\r\nTERMINADO\r\n");

    // Frees the two names again, so the second run can store them.
    sql("delete from articulos where nombre starting 'Nuevo';");
    log = correr(filas);
    EXPECT_EQ(log.value(0), "IGNORADO\tARTICULO\tLINEA: 1\tEL VALOR DE IMPUESTO NO EXISTE");
    EXPECT_EQ(cuenta("select count(*) from articulos where nombre starting 'Nuevo'"), 2);
}

TEST_F(AltaTest, ClaveDeVeinticincoCaracteres) {
    // 25 characters, five over the 20 the question names.
    const QString larga = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    for (Boton respuesta : {Boton::Si, Boton::No}) {
        // Each pass starts with no recorded boxes and queues its answer for the key question.
        ui.cajas.clear();
        ui.respuestas.enqueue(respuesta);
        const auto log = correr({articulo(larga, respuesta == Boton::Si ? "Sí" : "No")});
        ASSERT_GE(ui.cajas.size(), 1);
        EXPECT_EQ(ui.cajas[0].icono, Icono::Advertencia);
        EXPECT_EQ(ui.cajas[0].titulo, "Zelvan");
        EXPECT_EQ(ui.cajas[0].texto,
                  "La clave es mayor a 20 caracteres ¿Desea recortar a 20 caracteres?");
        // The long key is logged before the answer is known, so both answers leave this first
        // line.
        EXPECT_EQ(log.value(0), "CLAVE ES MAYOR A 20 CARACTERES\t" + larga);
        if (respuesta == Boton::Si) {
            // Yes stores the article under the first 20 characters, ABCDEFGHIJKLMNOPQRST, and logs
            // that key twice.
            EXPECT_EQ(log.value(1), "ALERTA\tEL USUARIO ACEPTA CONTINUAR.\t" + larga.left(20) +
                                        "\t" + larga.left(20));
            EXPECT_EQ(uno("select a.nombre from claves_articulos c join articulos a on "
                          "a.articulo_id = c.articulo_id where c.clave_articulo = '" +
                          larga.left(20) + "'"),
                      "Sí");
        } else {
            EXPECT_EQ(log.value(1), "IGNORADO\tNo\tLINEA: 1\tLA CLAVE EXCEDE EL NUM. CARACTERES");
            EXPECT_EQ(cuenta("select count(*) from articulos where nombre = 'No'"), 0);
        }
    }
}

// The second key, the name and the two units over their limits: No skips the row with the
// value's own words (the purchase unit's in those of the unit of sale), Yes cuts it.
TEST_F(AltaTest, ValoresLargosSeRecortanOIgnoran) {
    // One character over each unit and key limit of 20, and one over the name limit of 200.
    const QString u21 = QString("U").repeated(21);
    const QString c201 = QString("C").repeated(201);
    // One No for each of the four questions, answered in row order.
    for (int i = 0; i < 4; ++i) ui.respuestas.enqueue(Boton::No);
    auto log = correr({articulo("V-1", "Uno", {{B, u21}}), articulo("V-2", c201),
                       articulo("V-3", "Tres", {{D, u21}}), articulo("V-4", "Cuatro", {{E, u21}})});
    EXPECT_EQ(
        log.filter("IGNORADO"),
        (QStringList{
            "IGNORADO\tUno\tLINEA: 1\tLA CLAVE ALTERNA EXCEDE EL NUM. CARACTERES",
            "IGNORADO\t" + c201 + "\tLINEA: 2\tEL NOMBRE DEL ARTICULO EXCEDE EL NUM. CARACTERES",
            "IGNORADO\tTres\tLINEA: 3\tLA UNIDAD DE MEDIDA EXCEDE EL NUM. CARACTERES",
            "IGNORADO\tCuatro\tLINEA: 4\tLA UNIDAD DE MEDIDA EXCEDE EL NUM. "
            "CARACTERES"}));
    // The fourth box, for row V-4, asks about the purchase unit even though its log line says unit
    // of measure.
    EXPECT_EQ(ui.cajas[3].texto,
              "La unidad de compra es mayor a 20 caracteres ¿Desea recortar a 20 caracteres?");

    ui.cajas.clear();
    // No answers are queued for this run; the test expects all four values to be cut.
    log = correr({articulo("V-5", c201, {{B, u21}, {D, u21}, {E, u21}})});
    EXPECT_EQ(ui.cajas.size(), 5);  // four questions and "TERMINADO"
    EXPECT_TRUE(log.contains("EL USUARIO ACEPTA CONTINUAR\t" + u21.left(20)));
    EXPECT_EQ(cuenta("select count(*) from articulos where nombre = '" + c201.left(200) +
                     "' and unidad_venta = '" + u21.left(20) + "' and unidad_compra = '" +
                     u21.left(20) + "'"),
              1);
    // The alternate key from column B is stored under role 18, while the main keys inserted above
    // use 17.
    EXPECT_EQ(cuenta("select count(*) from claves_articulos where clave_articulo = '" +
                     u21.left(20) + "' and rol_clave_art_id = 18"),
              1);
}

// The keys K and Kx are taken: K becomes Kxx after two warnings; with the skip policy the row
// is logged without a tab before "LINEA: ".
TEST_F(AltaTest, PoliticaDeClavesDuplicadas) {
    // Article 7001 holds K and Kx as main keys, role 17.
    sql("insert into articulos (articulo_id, nombre) values (7001, 'Ka');"
        "insert into claves_articulos (clave_articulo_id, clave_articulo, articulo_id, "
        "rol_clave_art_id) values (7002, 'K', 7001, 17);"
        "insert into claves_articulos (clave_articulo_id, clave_articulo, articulo_id, "
        "rol_clave_art_id) values (7003, 'Kx', 7001, 17);");
    auto log =
        correr({articulo("K", "Con sufijo")}, opciones(false, Politica::Ignorar, Politica::Sufijo));
    const QString alerta = "ALERTA\tCon sufijo\tLINEA:1\tCLAVE PRINCIPAL EXISTE Y SE AGREGA SUFIJO";
    EXPECT_EQ(log.mid(0, 2), (QStringList{alerta, alerta}));
    EXPECT_EQ(uno("select a.nombre from claves_articulos c join articulos a on a.articulo_id = "
                  "c.articulo_id where c.clave_articulo = 'Kxx'"),
              "Con sufijo");

    // Under the default key policy the row is skipped.
    log = correr({articulo("K", "Ignorado")});
    EXPECT_EQ(log.value(0), "IGNORADO\tIgnoradoLINEA: 1\tCLAVE PRINCIPAL EXISTE");
}

// A taken name gets its key; one that cannot take it whole is cut to make exactly 200.
TEST_F(AltaTest, PoliticaDeNombresDuplicados) {
    // 199 characters, so the name plus a space and the key no longer fit in 200.
    const QString largo = QString("N").repeated(199);
    sql("insert into articulos (articulo_id, nombre) values (7001, 'TORNILLO');"
        "insert into articulos (articulo_id, nombre) values (7002, '" +
        largo + "');");
    const auto log = correr({articulo("T1", "TORNILLO"), articulo("T2", largo)},
                            opciones(false, Politica::Sufijo));
    EXPECT_EQ(log.value(0), "ALERTA\tTORNILLO T1\tLINEA: 1\tSE AGREGO COMO SUFIJO LA CLAVE");
    // 199 + 3 for " T2" = 202, so the name is cut to 197 to make 200.
    const QString cortado = largo.left(197) + " T2";
    EXPECT_EQ(log.value(1), "ALERTA\t" + cortado +
                                "\tLINEA: 2\tSE AGREGO COMO SUFIJO LA CLAVE Y SE RECORTO NOMBRE "
                                "POR EXCEDER 200 CARACTERES");
    EXPECT_EQ(
        cuenta("select count(*) from articulos where nombre in ('TORNILLO T1', '" + cortado + "')"),
        2);
}

// Warranty days only with serial numbers: letters become 1 day; without serials none is stored.
TEST_F(AltaTest, DiasDeGarantia) {
    // Series tracking comes from K; warranty days come from AH.
    const auto log = correr({articulo("S-1", "Con series", {{K, "S"}, {AH, "treinta"}}),
                             articulo("S-2", "Sin series", {{K, "N"}, {AH, "30"}})});
    EXPECT_EQ(log.value(0),
              "ALERTA MODIFICADO\tLINEA: 1\tEL VALOR DE DIAS DE GARANTIA NO ES "
              "NUMERICO SE MODIFICA A 1");
    // "treinta" is not a number, so with serials the days become 1.
    EXPECT_EQ(cuenta("select dias_garantia from articulos where nombre = 'Con series'"), 1);
    // With K set to N, the 30 days are not stored at all.
    EXPECT_TRUE(uno("select dias_garantia from articulos where nombre = 'Sin series'").isNull());
    EXPECT_EQ(uno("select seguimiento from articulos where nombre = 'Con series'"), "S");
}

// A new line is created with its group once; the next row finds it. A currency nobody has
// skips the row under the line's name.
TEST_F(AltaTest, LineaNuevaUnaVezYMonedaDesconocida) {
    // The line and group names are upper-cased when created. The lower-case "pinturas" in the next
    // rows finds the line created by row 1 instead of creating another.
    const auto log = correr({articulo("L-1", "Brocha", {{L, "Pinturas"}, {M, "Acabados"}}),
                             articulo("L-2", "Rodillo", {{L, "pinturas"}}),
                             articulo("L-3", "Cubeta", {{L, "pinturas"}, {W, "Yen"}})});
    // The skip for the unknown currency names the line, not the article, and carries no line
    // number.
    EXPECT_EQ(log.mid(0, 3),
              (QStringList{"NUEVO_GRUPO,\tACABADOS\tLINEA:1", "NUEVA_LINEA,\tPINTURAS\tLINEA:1",
                           "IGNORADO\tPINTURAS\tEL NOMBRE O LA CLAVE DE MONEDA INDICADO NO "
                           "EXISTE."}));
    EXPECT_EQ(cuenta("select count(distinct a.linea_articulo_id) from articulos a join "
                     "lineas_articulos l on l.linea_articulo_id = a.linea_articulo_id join "
                     "grupos_lineas g on g.grupo_linea_id = l.grupo_linea_id where "
                     "l.nombre = 'PINTURAS' and g.nombre = 'ACABADOS' and a.nombre in "
                     "('Brocha', 'Rodillo')"),
              1);
    EXPECT_EQ(cuenta("select count(*) from articulos where nombre = 'Cubeta'"), 0);
}

// The tax as a percentage, its name, its ERP key; a key without its tax, and nothing known.
TEST_F(AltaTest, ImpuestoPorPorcentajeNombreOClave) {
    // A percentage, a tax name and a tax key all resolve to the same tax. A key whose tax is
    // missing and an unknown name are both skipped, with different words.
    const auto log = correr({articulo("I-1", "Por porcentaje", {{S, "16"}}),
                             articulo("I-2", "Por nombre", {{S, "IVA 16%"}}),
                             articulo("I-3", "Por clave", {{S, "IVA16"}}),
                             articulo("I-4", "Clave huérfana", {{S, "IVAX"}}),
                             articulo("I-5", "Desconocido", {{S, "IVA 99"}})});
    EXPECT_EQ(log.mid(0, 2),
              (QStringList{"IGNORADO\tClave huérfana\tLINEA: 4\tLA CLAVE IMPUESTO EXISTE PERO EL "
                           "IMPUESTO NO EXISTE",
                           "IGNORADO\tDesconocido\tLINEA: 5\tEL VALOR DE IMPUESTO NO EXISTE"}));
    // The three resolved rows all point at impuesto_id 11.
    EXPECT_EQ(cuenta("select count(*) from impuestos_articulos i join articulos a on "
                     "a.articulo_id = i.articulo_id where i.impuesto_id = 11 and a.nombre "
                     "starting 'Por '"),
              3);
    terminoBien();
}

// Prices with the tax in them are stored without it, in the list and minimum price alike.
TEST_F(AltaTest, PreciosConImpuestoIncluido) {
    // R marks prices as including tax; T is the list price and U the minimum price. N goes to
    // datos_adicionales and AA to the article's location.
    correr({articulo("P-1", "Con IVA",
                     {{R, "S"}, {T, "116"}, {U, "58"}, {N, "31201500"}, {AA, "PASILLO 4"}})});
    const QString precio =
        "select p.precio from precios_articulos p join articulos a on a.articulo_id = "
        "p.articulo_id where a.nombre = 'Con IVA' and p.precio_empresa_id = ";
    // The list price of 116 divided by 1.16 gives 100; the minimum price of 58 gives 50.
    EXPECT_DOUBLE_EQ(uno(precio + "42").toDouble(), 100);
    EXPECT_DOUBLE_EQ(uno(precio + "43").toDouble(), 50);
    EXPECT_EQ(uno("select red_precio_con_impto from articulos where nombre = 'Con IVA'"), "S");
    EXPECT_EQ(uno("select d.clave from datos_adicionales d join articulos a on a.articulo_id = "
                  "d.elem_id where a.nombre = 'Con IVA'"),
              "31201500");
    EXPECT_EQ(uno("select n.localizacion from niveles_articulos n join articulos a on "
                  "a.articulo_id = n.articulo_id where a.nombre = 'Con IVA'"),
              "PASILLO 4");
}

// A list price in words ends the run with the error box: nothing stored, not even the line
// created before, and no log file.
TEST_F(AltaTest, PrecioNoNumericoTerminaSinGuardarNada) {
    // Row 1 reaches the line creation before row 2's price in words raises the error.
    const auto log = correr(
        {articulo("E-1", "Bueno", {{L, "Nueva linea"}}), articulo("E-2", "Malo", {{T, "diez"}})});
    // The error box is the run's only box; no TERMINADO or CANCELADO follows.
    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(ui.cajas[0].icono, Icono::Error);
    EXPECT_EQ(ui.cajas[0].titulo, "Zelvan");
    EXPECT_TRUE(ui.cajas[0].texto.startsWith("Ocurrio un error\r\rError: "));
    EXPECT_TRUE(ui.cajas[0].texto.contains("diez"));
    // Row 1 named no group, so one called SIN ASIGNAR is created for its new line; it too is
    // absent afterwards.
    EXPECT_EQ(log.value(0), "NUEVO_GRUPO,\tSIN ASIGNAR\tLINEA:1");
    EXPECT_EQ(cuenta("select count(*) from articulos where nombre in ('Bueno', 'Malo')"), 0);
    EXPECT_EQ(cuenta("select count(*) from lineas_articulos where nombre = 'NUEVA LINEA'"), 0);
    EXPECT_FALSE(QFile::exists(archivoBitacora()));
}

// The database refuses the third of ten rows, whose key the first one has: every other article
// is stored whole, the refused one not at all, and the log says which and why.
TEST_F(AltaTest, ArticuloRechazadoNoDejaHuerfanos) {
    // The unique index makes row 3's SAT1, already taken by row 1, fail when the article is
    // written.
    sql("create unique index ux_sat on datos_adicionales (clave);");
    QList<QStringList> filas;
    for (int i = 1; i <= 10; ++i)
        filas << articulo(QStringLiteral("D-%1").arg(i), QStringLiteral("Doble %1").arg(i),
                          {{N, QStringLiteral("SAT%1").arg(i == 3 ? 1 : i)}, {AB, "5"}, {U, "3"}});
    const auto log = correr(filas);
    // The three lines are kFin, the rejection and TERMINADO; no line is logged while reading.
    ASSERT_EQ(log.size(), 3);
    EXPECT_TRUE(log[1].startsWith("IGNORADO\tLINEA: 3\tLA BASE DE DATOS NO ACEPTO EL ARTICULO: "))
        << log[1].toStdString();
    EXPECT_TRUE(log[1].contains("Doble 3\tCLAVE: D-3\t")) << log[1].toStdString();
    EXPECT_TRUE(log[1].contains("UX_SAT", Qt::CaseInsensitive)) << log[1].toStdString();
    terminoBien();
    EXPECT_EQ(cuenta("select count(*) from articulos where nombre starting 'Doble'"), 9);
    EXPECT_EQ(cuenta("select count(*) from articulos where nombre = 'Doble 3'"), 0);
    // No key, price, tax or location row may point at an article that was not stored, so the
    // refused article leaves nothing behind.
    for (const char* tabla :
         {"claves_articulos", "precios_articulos", "impuestos_articulos", "niveles_articulos"})
        EXPECT_EQ(cuenta(QStringLiteral("select count(*) from %1 t where not exists (select 1 "
                                        "from articulos a where a.articulo_id = t.articulo_id)")
                             .arg(tabla)),
                  0)
            << tabla;
    EXPECT_EQ(cuenta("select count(*) from precios_articulos p join articulos a on "
                     "a.articulo_id = p.articulo_id where a.nombre starting 'Doble'"),
              18);
    EXPECT_EQ(cuenta("select count(*) from datos_adicionales where clave starting 'SAT'"), 9);
    EXPECT_EQ(cuenta("select count(*) from datos_adicionales where clave = 'SAT3'"), 0);
    EXPECT_EQ(cuenta("select count(*) from datos_adicionales d where d.nom_tabla = 'ARTICULOS' "
                     "and not exists (select 1 from articulos a where a.articulo_id = "
                     "d.elem_id)"),
              0);
}

// "Cancelar" during row 2: nothing of the run is stored, the log file is written.
TEST_F(AltaTest, CancelarNoGuardaNadaYEscribeLaBitacora) {
    // Position 2 is reported while the rows are being read, so cancelling here stops the run
    // before anything is written.
    ventana.alAvanzar = [this](int fila) {
        if (fila == 2)
            ocupado.cancelar = true;
    };
    const auto log = correr({articulo("C-1", "Uno", {{L, "Cancelada"}}), articulo("C-2", "Dos"),
                             articulo("C-3", "Tres")});
    EXPECT_EQ(log.last(), "SE CANCELO EL PROCESO....");
    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(ui.cajas[0].titulo, "EXPORTACION");
    EXPECT_EQ(ui.cajas[0].texto, "CANCELADO");
    // Row 1 was read before the cancel, yet neither its article nor its new line remains.
    EXPECT_EQ(cuenta("select count(*) from articulos where nombre in ('Uno', 'Dos', 'Tres')"), 0);
    EXPECT_EQ(cuenta("select count(*) from lineas_articulos where nombre = 'CANCELADA'"), 0);
    QFile f(archivoBitacora());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().endsWith("SE CANCELO EL PROCESO....\r\n"));
    // The run clears the cancel flag, so the next run starts afresh.
    EXPECT_FALSE(ocupado.cancelar);
}

// Values no column can hold, keys and names repeated inside the workbook and the columns whose
// mapping is easy to get wrong: each row is skipped, refused or stored as its case says, and the
// good rows around it are stored. Keys under the suffix policy, names under the skip policy.
TEST_F(AltaTest, ValoresFueraDeColumnaRepetidosYMapeos) {
    // Exactly 20 characters, so one more suffix character passes the column limit.
    const QString clave20 = "K234567890123456789A";
    sql("insert into articulos (articulo_id, nombre) values (7001, 'Veinte');"
        "insert into claves_articulos (clave_articulo_id, clave_articulo, articulo_id, "
        "rol_clave_art_id) values (7002, '" +
        clave20 + "', 7001, 17);");
    // One row per case: its log line while reading, if any, and an SQL count that must be 1
    // afterwards.
    struct Caso {
        const char* que;
        QStringList fila;
        QString linea;    // its log line, empty when it logs nothing
        const char* sql;  // a count that must be 1 afterwards, or nullptr
    };
    const QString n = "\tLINEA: ";
    const QList<Caso> casos{
        {"a currency no column holds", articulo("M-1", "Moneda larga", {{W, QString(40, 'W')}}),
         "IGNORADO\t\tEL NOMBRE O LA CLAVE DE MONEDA INDICADO NO EXISTE.",
         "select 0 + 1 from rdb$database where not exists (select 1 from articulos where "
         "nombre = 'Moneda larga')"},
        {"a tax no column holds", articulo("M-2", "Impuesto largo", {{S, QString(60, 'I')}}),
         "IGNORADO\tImpuesto largo" + n + "3\tEL VALOR DE IMPUESTO NO EXISTE", nullptr},
        {"a key the suffix takes past its column", articulo(clave20, "Clave de veintiuno"),
         "ALERTA\tClave de veintiuno\tLINEA:4\tCLAVE PRINCIPAL EXISTE Y SE AGREGA SUFIJO",
         "select 0 + 1 from rdb$database where not exists (select 1 from articulos where "
         "nombre = 'Clave de veintiuno')"},
        {"a key repeated in the workbook", articulo("R-1", "Repetida uno"), "",
         "select count(*) from claves_articulos where clave_articulo = 'R-1'"},
        {"its repetition", articulo("r-1 ", "Repetida dos"),
         "ALERTA\tRepetida dos\tLINEA:6\tCLAVE PRINCIPAL EXISTE Y SE AGREGA SUFIJO",
         "select count(*) from claves_articulos c join articulos a on a.articulo_id = "
         "c.articulo_id where c.clave_articulo = 'r-1 x' and a.nombre = 'Repetida dos'"},
        {"a second key repeating a main key", articulo("R-2", "Alterna repetida", {{B, "R-1"}}),
         "ALERTA\tAlterna repetida" + n + "7\tCLAVE ALTERNA EXISTE Y SE AGREGA SUFIJO",
         "select count(*) from claves_articulos where clave_articulo = 'R-1x'"},
        {"a name repeated in the workbook", articulo("R-3", "REPETIDA UNO"),
         "IGNORADO\tREPETIDA UNO" + n + "8\tNOMBRE DEL ARTICULO EXISTE",
         "select count(*) from articulos where nombre = 'Repetida uno'"},
        {"a blank status", articulo("E-1", "Estatus en blanco", {{O, ""}}), "",
         "select count(*) from articulos where nombre = 'Estatus en blanco' and estatus = 'A' "
         "and fecha_susp is null and causa_susp is null"},
        {"a sales factor of zero", articulo("E-2", "Factor cero", {{Z, "0"}}), "",
         "select count(*) from articulos where nombre = 'Factor cero' and "
         "aplicar_factor_venta = 'N' and factor_venta = 0"},
        {"a lower-case tracking flag", articulo("E-3", "Seguimiento en minuscula", {{K, "l"}}), "",
         "select count(*) from articulos where nombre = 'Seguimiento en minuscula' and "
         "seguimiento = 'L'"},
        {"a weight with a thousands separator", articulo("E-4", "Peso agrupado", {{J, "1,250"}}),
         "", "select count(*) from articulos where nombre = 'Peso agrupado' and peso_unitario = 0"},
    };
    // Good rows on both sides of the cases show that a skipped or refused row does not stop its
    // neighbours.
    QList<QStringList> filas{articulo("G-1", "Buena primera")};
    QStringList esperado;
    for (const Caso& c : casos) {
        filas << c.fila;
        if (!c.linea.isEmpty())
            esperado << c.linea;
    }
    filas << articulo("G-2", "Buena ultima");
    const auto log = correr(filas, opciones(false, Politica::Ignorar, Politica::Sufijo));
    // The write-phase rejection quotes the suffixed key and the column's limit: 20 allowed, 21
    // given.
    esperado << kFin
             << "IGNORADO\tLINEA: 4\tLA BASE DE DATOS NO ACEPTO EL ARTICULO: Clave de "
                "veintiuno\tCLAVE: " +
                    clave20 + "x\tCLAVES_ARTICULOS.CLAVE_ARTICULO ADMITE 20 CARACTERES Y TRAE 21"
             << "TERMINADO";
    EXPECT_EQ(log, esperado);
    terminoBien();
    for (const Caso& c : casos) {
        if (c.sql) {
            // Cases with a null sql have no count to check.
            EXPECT_EQ(cuenta(QString::fromUtf8(c.sql)), 1) << c.que;
        }
    }
    EXPECT_EQ(cuenta("select count(*) from articulos where nombre starting 'Buena'"), 2);
    // Seven of the eleven case rows end up as articles.
    EXPECT_EQ(cuenta("select count(*) from articulos where nombre in ('Repetida uno', "
                     "'Repetida dos', 'Alterna repetida', 'Estatus en blanco', 'Factor cero', "
                     "'Seguimiento en minuscula', 'Peso agrupado')"),
              7);
}

// The final write shows its progress in articles and lets window messages through; "Cancelar"
// during it, before the commit, leaves nothing of the run.
TEST_F(AltaTest, CancelarDuranteLaGrabacionNoGuardaNada) {
    QList<QStringList> filas;
    for (int i = 1; i <= 70; ++i)
        filas << articulo(QStringLiteral("G-%1").arg(i), QStringLiteral("Grabado %1").arg(i),
                          {{L, "Grabacion cancelada"}});
    // A blank tax sends row 1 away, leaving 69 articles for the write phase.
    filas[0][S] = "";  // skipped: 69 articles to write
    QList<int> avance;
    // Positions are kept only once the maximum is 69, that is, while articles are written. The
    // first position above 0 raises the cancel flag.
    ventana.alAvanzar = [&](int p) {
        if (ventana.maximo != 69)
            return;
        avance << p;
        if (p > 0)
            ocupado.cancelar = true;
    };
    const int eventos = ui.eventosProcesados;
    const auto log = correr(filas);
    EXPECT_EQ(log.last(), "SE CANCELO EL PROCESO....");
    EXPECT_TRUE(log.contains(kFin));
    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(ui.cajas[0].texto, "CANCELADO");
    // The write reported 0, then 32 before the cancel was seen.
    EXPECT_EQ(avance, (QList<int>{0, 32}));
    // More than 70 window events were processed during the run, so the run lets window messages
    // through while it works.
    EXPECT_GT(ui.eventosProcesados, eventos + 70);
    // Cancelling before the commit leaves neither the articles written so far nor the new line.
    EXPECT_EQ(cuenta("select count(*) from articulos where nombre starting 'Grabado'"), 0);
    EXPECT_EQ(cuenta("select count(*) from lineas_articulos where nombre = 'GRABACION CANCELADA'"),
              0);
    EXPECT_FALSE(ocupado.cancelar);
}
