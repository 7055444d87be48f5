/*
 * Runs the reference templates against a test database the way the program does: load, check and
 * set the three parameters, prepare a Documento, then write a PDF or an image. It then checks the
 * codes, texts and page sizes that come out, the read-ahead of list rows through Anticipacion, how
 * query parameters bind and fail, band and column layout, font substitutes, and reloading a
 * changed file. Database and locale are set up once for the suite and shared.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLocale>
#include <QTemporaryDir>

#include "BaseEtiquetas.h"
#include "Herramientas.h"
#include "fb/Consulta.h"
#include "report/ArchivoPlantilla.h"
#include "report/ErrorReporte.h"
#include "report/FormatoPantalla.h"
#include "report/Reporte.h"
#include "report/Salida.h"
#include "support/DiscoLleno.h"
#include "support/ImpresionQt.h"

using namespace reporte;
using prueba::FilaEtiqueta;

namespace {

const QString kReportes = QStringLiteral(ETIQUETADO_REPORTES);
const QStringList kTresParametros = {"N_TRANSACCION_ID", "N_ZELVAN_ETIQ_DET_ID", "C_NOTA_MANUAL"};
// Station id for the test rows; rows of kEstacion + 1 must never print.
constexpr int kEstacion = 77;

// A pointer into the document's own first page (value(0) would hand back a copy).
const Elemento* elemento(const Documento& d, const QString& nombre) {
    if (d.paginas.isEmpty())
        return nullptr;
    for (const Elemento& e : d.paginas.first().elementos)
        if (e.objeto->nombre == nombre)
            return &e;
    return nullptr;
}

// The reference templates, run the way the program runs them: loaded from their file, the
// three parameters checked and set, the query on the connection it is given.
class PlantillaReferencia : public ::testing::Test {
protected:
    // Spanish (Mexico), so the prices in the expectations below read as $1,234.50.
    static void SetUpTestSuite() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico));
        // One database per suite. Row 4 belongs to another station, row 5 holds two records that
        // make two labels, and rows 6 and 7 are renamed by one test.
        base_ = new prueba::BaseEtiquetas;
        const FilaEtiqueta filas[] = {
            {kEstacion, 1, "TORN-14", "TORN-0001",
             "Tornillo hexagonal galvanizado 1/4 x 2 pulgadas", "1234.5", "SN-55821",
             QDate(2024, 6, 10), "S"},
            {kEstacion, 2, "PEG-500", "7501234", "Pegamento epóxico", "-3", "L-2024-07",
             QDate(2025, 1, 31), "L"},
            {kEstacion, 3, "CLV-9", "CLV9", "Clavo", "0.004", "", QDate(2024, 6, 10), ""},
            {kEstacion + 1, 4, "OTRA", "OTRA", "De otra estación", "5", "", {}, ""},
            // One list row the procedure answers with two rows: two labels.
            {kEstacion, 5, "DOS-1", "DOS1", "Primera de dos", "1", "", {}, ""},
            {kEstacion, 5, "DOS-2", "DOS2", "Segunda de dos", "2", "", {}, ""},
            {kEstacion, 6, "SEIS", "SEIS", "Seis", "6", "", {}, ""},
            {kEstacion, 7, "SIETE", "SIETE", "Siete", "7", "", {}, ""},
        };
        for (const FilaEtiqueta& f : filas) base_->agregar(f);
    }
    // Puts back the system locale so that later suites are not formatted as Mexican Spanish.
    static void TearDownTestSuite() {
        delete base_;
        base_ = nullptr;
        QLocale::setDefault(QLocale::system());
    }

    // Follows the program's order: load, check the contract, connect, set all three parameters,
    // then prepare. The note defaults to empty.
    Documento etiqueta(const QString& archivo, int id, const QString& nota = {}) {
        reporte_.cargar(kReportes + QLatin1Char('/') + archivo);
        exigirParametros(reporte_.plantilla(), kTresParametros);
        reporte_.setConexion(&base_->conexion(), &base_->transaccion());
        reporte_.setParametro(QStringLiteral("N_TRANSACCION_ID"), kEstacion);
        reporte_.setParametro(QStringLiteral("N_ZELVAN_ETIQ_DET_ID"), id);
        reporte_.setParametro(QStringLiteral("C_NOTA_MANUAL"), nota);
        return reporte_.preparar();
    }

    static prueba::BaseEtiquetas* base_;
    Reporte reporte_;
    QTemporaryDir dir_;
};

// Every placed element of every page, as "object=text".
QStringList textos(const Documento& d) {
    QStringList t;
    for (const PaginaDocumento& p : d.paginas) {
        for (const Elemento& e : p.elementos) t.append(e.objeto->nombre + '=' + e.texto);
        t.append(QStringLiteral("--"));
    }
    return t;
}

prueba::BaseEtiquetas* PlantillaReferencia::base_ = nullptr;

}  // namespace

TEST_F(PlantillaReferencia, PdfDeUnaFila) {
    struct Caso {
        int id;
        QStringList codigos;  // CLAVE_BARRAS and SERIE_LOTE
        QString precio;
        QString leyenda;
    };
    // Row 1 is a serial ("S") row, row 2 a lot ("L") row with a negative price, and row 3 has no
    // serial, so only one code is found.
    const Caso casos[] = {
        {1, {"SN-55821", "TORN-0001"}, "$1,234.50", "Serie:"},
        {2,
         {"7501234", "L-2024-07"},
         "-$3.00",
         "Lote:      Caducidad: " + fechaCorta(QDate(2025, 1, 31))},
        // An ordinary row: no lot to encode, its date all the same.
        {3, {"CLV9"}, "$0.00", "Lote:      Caducidad: " + fechaCorta(QDate(2024, 6, 10))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        const Documento d = etiqueta(QStringLiteral("Etiqueta.rtm"), c.id);
        ASSERT_EQ(d.cantidadPaginas(), 1);
        const QString pdf = dir_.filePath(QStringLiteral("etiqueta%1.pdf").arg(c.id));
        escribirPdf(d, pdf);

        const QSizeF hoja = prueba::tamanoPaginaPdf(pdf);
        // PDF page sizes are whole points: within 0.18 mm.
        EXPECT_NEAR(hoja.width(), 53.5, 0.18);
        EXPECT_NEAR(hoja.height(), 28, 0.18);
        EXPECT_EQ(prueba::paginasPdf(pdf), 1);
        EXPECT_EQ(prueba::codigosEnPdf(pdf), c.codigos);

        const Elemento* leyenda = elemento(d, QStringLiteral("lblSerieLote"));
        ASSERT_TRUE(leyenda);
        EXPECT_EQ(leyenda->texto, c.leyenda);
        const QString texto = prueba::textoPdf(pdf);
        EXPECT_TRUE(texto.contains(c.precio)) << texto.toStdString();
        // Compared with runs of spaces collapsed, since the legend's spacing may not come back
        // from the PDF as written.
        EXPECT_TRUE(texto.contains(c.leyenda.simplified())) << texto.toStdString();
    }
}

// A PDF that cannot be written whole is not left behind half written, and the user is told.
TEST_F(PlantillaReferencia, PdfEnUnDiscoLlenoSeBorraYSeDice) {
    prueba::DiscoLleno disco(dir_.filePath(QStringLiteral("disco")));
    if (!disco.listo())
        GTEST_SKIP() << "no tmpfs mount here (needs root)";
    // The disk is filled before the label is prepared, so only the PDF write can fail.
    disco.llenar();
    const QString pdf = QDir(disco.carpeta()).filePath(QStringLiteral("etiqueta.pdf"));
    try {
        escribirPdf(etiqueta(QStringLiteral("Etiqueta.rtm"), 1), pdf);
        FAIL() << "the PDF on a full disk was reported written";
    } catch (const ErrorReporte& e) {
        EXPECT_TRUE(e.mensaje().contains("etiqueta.pdf")) << e.mensaje().toStdString();
        EXPECT_TRUE(e.mensaje().contains(": no hay espacio en el disco."))
            << e.mensaje().toStdString();
    }
    EXPECT_FALSE(QFile::exists(pdf));
    // Checks for any file at all, so a temporary file left beside the target would also fail the
    // test.
    EXPECT_TRUE(QDir(disco.carpeta()).entryList(QDir::Files).isEmpty());  // no temporary left
}

TEST_F(PlantillaReferencia, EtiquetaEnImagenDe203Dpi) {
    const Documento d = etiqueta(QStringLiteral("Etiqueta.rtm"), 2);
    const QImage img = imagenPagina(d, 0, 203);
    // 53.5 mm at 203 dpi is about 427.6 dots and 28 mm about 223.8, which come out as 428 x 224.
    EXPECT_EQ(img.size(), QSize(428, 224));
    EXPECT_EQ(prueba::codigosEnImagen(img), QStringList({"7501234", "L-2024-07"}));
}

TEST_F(PlantillaReferencia, VarianteSencilla) {
    const Documento d = etiqueta(QStringLiteral("EtiquetaSencilla.rtm"), 1);
    const QString pdf = dir_.filePath(QStringLiteral("sencilla.pdf"));
    escribirPdf(d, pdf);
    EXPECT_EQ(prueba::codigosEnPdf(pdf), QStringList{"TORN-0001"});
    EXPECT_TRUE(prueba::textoPdf(pdf).contains(QStringLiteral("$1,234.50")));
    // The simple variant has no lblSerieLote and encodes only one code.
    EXPECT_EQ(elemento(d, QStringLiteral("lblSerieLote")), nullptr);
}

TEST_F(PlantillaReferencia, UnaFilaQueNoEsDeLaEstacionNoDaPaginas) {
    // Row 4 belongs to station 78 and 999 does not exist. Both give an empty document, not an
    // error.
    EXPECT_EQ(etiqueta(QStringLiteral("Etiqueta.rtm"), 4).cantidadPaginas(), 0);
    EXPECT_EQ(etiqueta(QStringLiteral("Etiqueta.rtm"), 999).cantidadPaginas(), 0);
}

TEST_F(PlantillaReferencia, LaMismaPlantillaSirveParaVariasFilas) {
    // Loaded once, run per row: the statement stays prepared, the script state starts over.
    reporte_.cargar(kReportes + QStringLiteral("/Etiqueta.rtm"));
    reporte_.setConexion(&base_->conexion(), &base_->transaccion());
    reporte_.setParametro(QStringLiteral("N_TRANSACCION_ID"), kEstacion);
    QStringList leyendas;
    // Going back to row 1 after row 2 must give "Serie:" again, so nothing set by row 2's script
    // carries over.
    for (int id : {1, 2, 1}) {
        reporte_.setParametro(QStringLiteral("N_ZELVAN_ETIQ_DET_ID"), id);
        leyendas.append(elemento(reporte_.preparar(), QStringLiteral("lblSerieLote"))->texto);
    }
    EXPECT_EQ(leyendas[0], QStringLiteral("Serie:"));
    EXPECT_TRUE(leyendas[1].startsWith(QStringLiteral("Lote:")));
    EXPECT_EQ(leyendas[2], QStringLiteral("Serie:"));
}

// The label query reads a blob only for a template that uses it: bound to a data object, or
// named in the script.
// A list's run announces its rows first and their data is read ahead, many labels per statement:
// each label comes out as it does read alone, a row passed over is skipped, and a failing row
// fails at its own turn, after the rows before it, whatever the query.
TEST_F(PlantillaReferencia, LasFilasAnticipadasDanLasMismasEtiquetas) {
    const QString info = QStringLiteral(
        "select * from ZELVAN_ETIQUETADO_INFO(:N_TRANSACCION_ID, :N_ZELVAN_ETIQ_DET_ID, "
        ":C_NOTA_MANUAL)");
    struct Caso {
        QString sql;
        int falla = 0;  // the row whose label cannot be read
    };
    // Each case holds a query and the id whose label must fail (0 for none).
    const Caso casos[] = {
        {info},
        // Columns a derived table refuses: each label reads its own.
        {"select i.CLAVE_TEXTO, i.* from ZELVAN_ETIQUETADO_INFO(:N_TRANSACCION_ID, "
         ":N_ZELVAN_ETIQ_DET_ID, :C_NOTA_MANUAL) i"},
        {info + " where 1 / (:N_ZELVAN_ETIQ_DET_ID - 3) <> 0", 3},
    };
    // Covers a note, a two-record row, another station's row, a missing id and repeated ids.
    const QVector<QPair<int, QString>> lista = {{1, ""}, {2, "Oferta"}, {5, ""}, {3, ""},
                                                {4, ""}, {999, ""},     {2, ""}, {1, ""}};
    QVector<QVector<QVariant>> juegos;
    for (const auto& [id, nota] : lista) juegos.append({kEstacion, id, nota});
    Plantilla p = leerPlantilla(kReportes + QStringLiteral("/Etiqueta.rtm"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql.toStdString());
        p.datos.sql = c.sql;
        Reporte solo;
        // `solo` has no read-ahead and gives the expected text for each row. reporte_ runs with
        // the Anticipacion built below.
        solo.setPlantilla(p);
        solo.setConexion(&base_->conexion(), &base_->transaccion());
        reporte_.setPlantilla(p);
        reporte_.setConexion(&base_->conexion(), &base_->transaccion());
        // Announces every set of the list, although index 1 is never asked for below.
        const Anticipacion anticipo(reporte_, kTresParametros, juegos);
        // The second row prints no label.
        for (int i : {0, 2, 3, 4, 5, 6, 7}) {
            SCOPED_TRACE(i);
            QString esperado;
            QString obtenido;
            for (Reporte* r : {&solo, &reporte_}) {
                r->setParametro(QStringLiteral("N_TRANSACCION_ID"), kEstacion);
                r->setParametro(QStringLiteral("N_ZELVAN_ETIQ_DET_ID"), lista[i].first);
                r->setParametro(QStringLiteral("C_NOTA_MANUAL"), lista[i].second);
                QString& texto = r == &solo ? esperado : obtenido;
                try {
                    // An error is turned into text, so a failing row is compared like any other
                    // and does not stop the loop.
                    texto = textos(r->preparar()).join('\n');
                } catch (const ErrorReporte& e) {
                    texto = QStringLiteral("error: ") + e.mensaje();
                }
            }
            EXPECT_EQ(obtenido, esperado);
            // Only the row whose id equals `falla` may fail. No id in the list is 0, so the first
            // two queries must never fail.
            EXPECT_EQ(esperado.startsWith(QStringLiteral("error")), lista[i].first == c.falla);
        }
    }
}

// The rows of a run are read when the run reaches them, many at a time; once the run ends, a
// label reads its row again.
TEST_F(PlantillaReferencia, LoLeidoDeAntemanoNoPasaDeLaCorrida) {
    // Reloads the template on each call, so that every name comes from a fresh run and not from a
    // kept result.
    const auto nombre = [this](int id) {
        reporte_.cargar(kReportes + QStringLiteral("/Etiqueta.rtm"));
        reporte_.setConexion(&base_->conexion(), &base_->transaccion());
        reporte_.setParametro(QStringLiteral("N_TRANSACCION_ID"), kEstacion);
        reporte_.setParametro(QStringLiteral("N_ZELVAN_ETIQ_DET_ID"), id);
        return elemento(reporte_.preparar(), QStringLiteral("dbNombreArticulo"))->texto;
    };
    const auto renombrar = [](const QString& a) {
        // Its own transaction, committed, so the rename is visible to the next read that goes to
        // the database.
        fb::Transaccion t(base_->conexion());
        fb::Consulta q(base_->conexion(), t);
        q.setSql("update ETIQUETAS_PRUEBA set NOMBRE_ARTICULO = :n where ZELVAN_ETIQ_DET_ID = 7");
        q.setParam("n", a);
        q.execSql();
        t.commit();
    };
    {
        reporte_.cargar(kReportes + QStringLiteral("/Etiqueta.rtm"));
        const Anticipacion anticipo(reporte_, kTresParametros,
                                    {{kEstacion, 6, QString()}, {kEstacion, 7, QString()}});
        EXPECT_EQ(nombre(6), QStringLiteral("Seis"));
        renombrar(QStringLiteral("Siete nuevo"));
        // Row 7 was read ahead with the run, so it still shows the name from before the update.
        EXPECT_EQ(nombre(7), QStringLiteral("Siete"));
    }
    // With the Anticipacion gone, row 7 is read again and shows the new name.
    EXPECT_EQ(nombre(7), QStringLiteral("Siete nuevo"));
    // Puts the name back, since the database is shared by the whole suite.
    renombrar(QStringLiteral("Siete"));
}

TEST_F(PlantillaReferencia, LaNotaDelArticuloLlegaAQuienLaUsa) {
    struct Caso {
        const char* campo;
        const char* script;
        const char* nombre;  // the object whose text shows the note
    };
    // Either a data object bound to NOTA_ARTICULO, or a script that names it while the data object
    // shows another field.
    const Caso casos[] = {
        {"NOTA_ARTICULO", "", "dbNota"},
        {"CLAVE_TEXTO", "lbl.caption = 'Nota: ' + NOTA_ARTICULO;", "lbl"},
    };
    const QString esperados[] = {"Nota de venta", "Nota: Nota de venta"};
    for (int i = 0; i < 2; ++i) {
        Plantilla p;
        p.nombre = QStringLiteral("nota.rtm");
        p.detalle.alto = 10;
        p.parametros = {{"N_TRANSACCION_ID", TipoParametro::Entero, 0},
                        {"N_ZELVAN_ETIQ_DET_ID", TipoParametro::Entero, 0},
                        {"C_NOTA_MANUAL", TipoParametro::Texto, QString()}};
        p.datos.sql = QStringLiteral(
            "select * from ZELVAN_ETIQUETADO_INFO(:N_TRANSACCION_ID, "
            ":N_ZELVAN_ETIQ_DET_ID, :C_NOTA_MANUAL)");
        Objeto dato;
        dato.nombre = QStringLiteral("dbNota");
        dato.tipo = TipoObjeto::MemoDatos;
        dato.campo = QString::fromLatin1(casos[i].campo);
        dato.caja = QRectF(0, 0, 40, 5);
        Objeto lbl;
        lbl.nombre = QStringLiteral("lbl");
        lbl.caja = QRectF(0, 5, 40, 5);
        p.detalle.objetos = {dato, lbl};
        p.script = QString::fromLatin1(casos[i].script);

        Reporte r;
        r.setPlantilla(p);
        r.setConexion(&base_->conexion(), &base_->transaccion());
        r.setParametro(QStringLiteral("N_TRANSACCION_ID"), kEstacion);
        r.setParametro(QStringLiteral("N_ZELVAN_ETIQ_DET_ID"), 1);
        // Row 1 of station 77. The expected note is what the test database holds for that row.
        const Documento d = r.preparar();
        const Elemento* e = elemento(d, QString::fromLatin1(casos[i].nombre));
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(e->texto, esperados[i]) << i;
    }
}

TEST_F(PlantillaReferencia, ParametrosDeLaConsulta) {
    Plantilla p = leerPlantilla(kReportes + QStringLiteral("/Etiqueta.rtm"));
    // One name twice is bound twice; the note arrives as NOTA_MANUAL.
    p.datos.sql = QStringLiteral(
        "select * from ZELVAN_ETIQUETADO_INFO(:N_TRANSACCION_ID, :N_ZELVAN_ETIQ_DET_ID, "
        ":C_NOTA_MANUAL) where :N_TRANSACCION_ID > 0");
    p.detalle.objetos.append(Objeto{});
    Objeto& nota = p.detalle.objetos.last();
    nota.tipo = TipoObjeto::TextoDatos;
    nota.nombre = QStringLiteral("dbNota");
    // Lowercase, so field names are matched regardless of case.
    nota.campo = QStringLiteral("nota_manual");
    nota.caja = QRectF(0, 0, 20, 3);
    reporte_.setPlantilla(p);
    reporte_.setConexion(&base_->conexion(), &base_->transaccion());
    // The name in lowercase and the value as text: both are accepted for the integer parameter.
    reporte_.setParametro(QStringLiteral("n_transaccion_id"), QStringLiteral("77"));
    reporte_.setParametro(QStringLiteral("N_ZELVAN_ETIQ_DET_ID"), 1);
    reporte_.setParametro(QStringLiteral("C_NOTA_MANUAL"), QStringLiteral("Oferta 'válida'"));
    EXPECT_EQ(elemento(reporte_.preparar(), QStringLiteral("dbNota"))->texto,
              QStringLiteral("Oferta 'válida'"));

    // Text that is not a number is refused for an integer parameter when it is set, not later.
    EXPECT_THROW(
        reporte_.setParametro(QStringLiteral("N_ZELVAN_ETIQ_DET_ID"), QStringLiteral("uno")),
        ErrorReporte);
    try {
        reporte_.setParametro(QStringLiteral("N_ARTICULO_ID"), 1);
        ADD_FAILURE() << "accepted";
    } catch (const ErrorReporte& e) {
        EXPECT_EQ(e.mensaje(), QStringLiteral("La plantilla \"Etiqueta.rtm\" no tiene el parámetro "
                                              "N_ARTICULO_ID."));
    }

    struct Caso {
        QString sql;
        QString falla;
    };
    // Each case prepares with a changed query. The message must start with the template's name and
    // the cause.
    const Caso casos[] = {
        {"select * from ZELVAN_ETIQUETADO_INFO(:N_TRANSACCION_ID, :N_ARTICULO_ID, '')",
         "Plantilla \"Etiqueta.rtm\": la consulta usa el parámetro :N_ARTICULO_ID, que la "
         "plantilla no declara."},
        {"select * from NO_EXISTE(:N_TRANSACCION_ID)",
         "Plantilla \"Etiqueta.rtm\": la consulta de datos falló: "},
        {"select 1 as UNO from rdb$database where :N_TRANSACCION_ID = 77",
         "Plantilla \"Etiqueta.rtm\": el objeto \"dbNombreArticulo\" muestra el campo "
         "NOMBRE_ARTICULO, que los datos no traen."},
        // A field not chosen yet in the designer.
        {"",
         "Plantilla \"Etiqueta.rtm\": el objeto \"dbNombreArticulo\" no muestra ningún campo; "
         "elíjalo en el diseñador."},
    };
    for (const Caso& c : casos) {
        Plantilla q = p;
        // The empty query marks the case that keeps the query but clears dbNombreArticulo's field.
        if (c.sql.isEmpty())
            for (Objeto& o : q.detalle.objetos)
                if (o.nombre == "dbNombreArticulo")
                    o.campo.clear();
        q.datos.sql = c.sql.isEmpty() ? p.datos.sql : c.sql;
        reporte_.setPlantilla(q);
        reporte_.setConexion(&base_->conexion(), &base_->transaccion());
        reporte_.setParametro(QStringLiteral("N_TRANSACCION_ID"), kEstacion);
        try {
            reporte_.preparar();
            ADD_FAILURE() << "ran: " << c.sql.toStdString();
        } catch (const ErrorReporte& e) {
            // Only the start is compared, because the database's own error text follows the
            // query-failure message.
            EXPECT_TRUE(e.mensaje().startsWith(c.falla)) << e.mensaje().toStdString();
        }
    }
}

TEST(Reporte, BandasColumnasYNumerosDePagina) {
    // 7 rows, two columns of three details a page: two pages, the second with one detail.
    Plantilla p;
    p.nombre = QStringLiteral("lista.rtm");
    p.pagina = {100, 60, 2, 2, 2, 2, 2, 4, std::nullopt};
    Objeto pagina;
    pagina.tipo = TipoObjeto::VariableSistema;
    pagina.nombre = QStringLiteral("varPagina");
    pagina.variable = VariableSistema::PaginaDeTotal;
    pagina.caja = QRectF(0, 0, 40, 4);
    p.encabezado = Banda{8, {pagina}};
    Objeto linea;
    linea.tipo = TipoObjeto::Linea;
    linea.nombre = QStringLiteral("linPie");
    linea.caja = QRectF(0, 1, 96, 0);
    p.pie = Banda{6, {linea}};
    Objeto campo;
    campo.tipo = TipoObjeto::TextoDatos;
    campo.nombre = QStringLiteral("dbN");
    campo.campo = QStringLiteral("N");
    campo.caja = QRectF(1, 1, 20, 5);
    p.detalle = Banda{14, {campo}};
    Reporte r;
    r.setPlantilla(p);
    QVector<QVector<QVariant>> filas;
    // Rows given directly with setFilas, so this run needs no database connection.
    for (int i = 1; i <= 7; ++i) filas.append(QVector<QVariant>{i});
    r.setFilas({"N"}, filas);
    const Documento d = r.preparar();
    ASSERT_EQ(d.cantidadPaginas(), 2);
    QStringList encontrado;
    for (int i = 0; i < d.cantidadPaginas(); ++i) {
        QStringList pag;
        for (const Elemento& e : d.paginas[i].elementos)
            pag.append(QStringLiteral("%1@%2,%3").arg(e.texto).arg(e.caja.x()).arg(e.caja.y()));
        encontrado.append(pag.join(QLatin1Char(' ')));
    }
    // Area 96 x 56: header 8 on top, footer 6 at the bottom, 42 for details of 14: three a
    // column. Columns of (96 - 4) / 2 = 46.
    EXPECT_EQ(encontrado,
              QStringList({"Página 1 de 2@2,2 1@3,11 2@3,25 3@3,39 4@53,11 5@53,25 6@53,39 @2,53",
                           "Página 2 de 2@2,2 7@3,11 @2,53"}));
}

TEST(Fuentes, LasQueNombranLasPlantillasTienenSustituto) {
    // Constructing a Reporte is what registers the substitutes, so it must come before the
    // QFontInfo lookups.
    Reporte r;  // registers the substitutes
    // Metric twins, so texts take the room they take on the workstation.
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Arial"))).family(),
              QStringLiteral("Liberation Sans"));
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Courier New"))).family(),
              QStringLiteral("Liberation Mono"));
    // Corbel has no twin: a humanist sans, not whatever the system falls back to.
    const QString corbel = QFontInfo(QFont(QStringLiteral("Corbel"))).family();
    EXPECT_TRUE(corbel == QStringLiteral("Carlito") || corbel == QStringLiteral("Liberation Sans"))
        << corbel.toStdString();
}

TEST(Reporte, CargarOtraVezReiniciaParametrosYLeeLosCambiosDelArchivo) {
    Plantilla p;
    p.nombre = QStringLiteral("cambia.rtm");
    p.detalle.alto = 10;
    Objeto lbl;
    lbl.nombre = QStringLiteral("lbl");
    lbl.caja = QRectF(0, 0, 20, 5);
    p.detalle.objetos = {lbl};
    p.parametros = {{"C_NOTA_MANUAL", TipoParametro::Texto, QStringLiteral("sin nota")}};
    p.script = QStringLiteral("lbl.caption = 'uno';");
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("cambia.rtm"));
    escribirPlantilla(p, ruta);

    Reporte r;
    // A parameter set between two loads must go back to its declared default "sin nota" after the
    // second load.
    r.cargar(ruta);
    r.setParametro(QStringLiteral("C_NOTA_MANUAL"), QStringLiteral("otra"));
    r.cargar(ruta);
    EXPECT_EQ(r.parametro(QStringLiteral("C_NOTA_MANUAL")).toString(), QStringLiteral("sin nota"));
    EXPECT_EQ(r.preparar().paginas[0].elementos[0].texto, QStringLiteral("uno"));

    // Saved from the designer in between: the next load prints what was saved.
    p.script = QStringLiteral("lbl.caption = 'dos';");
    escribirPlantilla(p, ruta);
    r.cargar(ruta);
    EXPECT_EQ(r.preparar().paginas[0].elementos[0].texto, QStringLiteral("dos"));

    // A file that went bad leaves no template behind, not the previous one.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("<plantilla");
    f.close();
    // The load fails and cargada() is false, so the template loaded earlier is no longer in use.
    EXPECT_THROW(r.cargar(ruta), ErrorReporte);
    EXPECT_FALSE(r.cargada());
}
