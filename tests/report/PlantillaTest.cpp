/*
 * Tests reading and writing label templates. Templates built in code, and the reference files in
 * the reports folder, go through plantillaXml and leerPlantillaXml and must come back equal,
 * comments and format version included. Broken files must be refused with an ErrorReporte naming
 * the file and the fault. A failed save must leave any earlier file untouched. exigirParametros
 * must name every missing parameter.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "report/ArchivoPlantilla.h"
#include "report/ErrorReporte.h"
#include "report/Herramientas.h"
#include "report/Plantilla.h"
#include "support/DiscoLleno.h"
#include "support/ImpresionQt.h"

using namespace reporte;
using prueba::sinSangria;

namespace {

// Folder of the reference templates, taken from a build-time macro.
const QString kReportes = QStringLiteral(ETIQUETADO_REPORTES);
// The parameters every reference template must declare. exigirParametros is checked against this
// list.
const QStringList kTresParametros = {"N_TRANSACCION_ID", "N_ZELVAN_ETIQ_DET_ID", "C_NOTA_MANUAL"};

// A 4 x 3 red PNG, small enough to embed so that the image bytes can be compared after a round
// trip.
QByteArray pngDePrueba() {
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray datos;
    QBuffer b(&datos);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return datos;
}

// One object of `tipo` with every property its kind stores set away from the defaults.
Objeto objetoDe(TipoObjeto tipo) {
    Objeto o;
    o.tipo = tipo;
    o.nombre = QStringLiteral("obj");
    // A negative x and three-decimal sizes, to show that sign and precision both survive the XML.
    o.caja = QRectF(-0.132, 7.938, 49.477, 5.025);
    o.visible = false;
    o.color = QColor(0x12, 0x34, 0x56);
    o.fondo = QColor(200, 200, 200, 128);
    o.alineacionH = AlineacionH::Derecha;
    o.alineacionV = AlineacionV::Abajo;
    switch (tipo) {
        case TipoObjeto::Texto:
        case TipoObjeto::Memo:
            // Runs of spaces, quotes, ñ, the XML-special <&>, a newline and trailing spaces, all
            // of which must come back byte for byte.
            o.texto = QStringLiteral("Lote:      Caducidad: \"ñ\" <&>\nsegunda línea  ");
            o.fuente = {QStringLiteral("Corbel"), 5.5, true, true, true};
            o.ajustarLineas = true;
            o.autoAjustar = true;
            break;
        case TipoObjeto::TextoDatos:
        case TipoObjeto::MemoDatos:
            o.campo = QStringLiteral("PRECIO1_CON_DSCTO");
            // A three-section number format with a quoted literal in the last section.
            o.formato = QStringLiteral("$#,0.00;-$#,0.00;'cero'");
            o.fuente = {QStringLiteral("Courier New"), 6, false, false, false};
            o.ajustarLineas = true;
            break;
        case TipoObjeto::Imagen:
            o.imagen = pngDePrueba();
            o.estirar = false;
            o.mantenerProporcion = false;
            o.centrar = false;
            break;
        case TipoObjeto::Linea:
        case TipoObjeto::Rectangulo:
            o.grosor = 0.35;
            o.relleno = QColor(Qt::yellow);
            o.inversa = true;
            break;
        case TipoObjeto::CodigoBarras:
        case TipoObjeto::CodigoBarrasDatos:
            if (tipo == TipoObjeto::CodigoBarras)
                o.texto = QStringLiteral("ABC-123");
            else
                o.campo = QStringLiteral("CLAVE_BARRAS");
            o.barras = {Simbologia::Intercalado2de5, 0.3, 2.5, true, true, 0, false};
            o.fuente = {QStringLiteral("Arial"), 7, true, false, false};
            break;
        case TipoObjeto::Codigo2D:
        case TipoObjeto::Codigo2DDatos:
            if (tipo == TipoObjeto::Codigo2D)
                o.texto = QStringLiteral("https://ejemplo.mx/?a=1&b=2");
            else
                o.campo = QStringLiteral("NOMBRE_ARTICULO");
            // The 2D kinds change only symbology, module width and correction; the other barras
            // fields keep their defaults.
            o.barras.simbologia = Simbologia::Pdf417;
            o.barras.anchoModulo = 0.5;
            o.barras.correccion = 4;
            break;
        case TipoObjeto::VariableSistema:
            o.variable = VariableSistema::PaginaDeTotal;
            o.formato = QStringLiteral("dd/mm/yyyy");
            break;
        case TipoObjeto::Variable:
            o.formato = QStringLiteral("#,0.00");
            o.fuente.puntos = 8;
            break;
    }
    return o;
}

// Named prueba.rtm, with a 24.606 mm detail band holding `objetos`; every other field is left at
// its default.
Plantilla plantillaCon(QVector<Objeto> objetos) {
    Plantilla p;
    p.nombre = QStringLiteral("prueba.rtm");
    p.detalle.alto = 24.606;
    p.detalle.objetos = std::move(objetos);
    return p;
}

}  // namespace

TEST(ArchivoPlantilla, CadaTipoDeObjetoVuelveIgual) {
    const TipoObjeto tipos[] = {
        TipoObjeto::Texto,      TipoObjeto::TextoDatos,    TipoObjeto::Memo,
        TipoObjeto::MemoDatos,  TipoObjeto::Imagen,        TipoObjeto::Linea,
        TipoObjeto::Rectangulo, TipoObjeto::CodigoBarras,  TipoObjeto::CodigoBarrasDatos,
        TipoObjeto::Codigo2D,   TipoObjeto::Codigo2DDatos, TipoObjeto::VariableSistema,
        TipoObjeto::Variable,
    };
    // One template per kind, so that a mismatch points to one kind. The message prints the kind's
    // number and the XML written.
    for (TipoObjeto t : tipos) {
        const Plantilla p = plantillaCon({objetoDe(t)});
        const Plantilla leida = leerPlantillaXml(plantillaXml(p), p.nombre);
        ASSERT_EQ(leida.detalle.objetos.size(), 1);
        EXPECT_TRUE(leida.detalle.objetos[0] == p.detalle.objetos[0])
            << "kind " << int(t) << "\n"
            << plantillaXml(p).toStdString();
    }
}

TEST(ArchivoPlantilla, LoDemasDeLaPlantillaVuelveIgual) {
    Plantilla p = plantillaCon({objetoDe(TipoObjeto::Texto)});
    p.nombreTrabajo = QStringLiteral("Etiquetador");
    p.tituloPdf = QStringLiteral("Etiquetas de precio");
    // Page and sheet sizes use fractional millimetres, so that rounding in the writer would show
    // up as a mismatch.
    p.pagina = {101.6, 50.8, 1.5, 1.25, 1.75, 2, 2, 3.5, std::nullopt};
    p.pagina.hoja = Hoja{210, 297, 5, 2, 3.2, 20.1, 103.2, 51.5};
    p.encabezado = Banda{5, {objetoDe(TipoObjeto::VariableSistema)}};
    p.encabezado->objetos[0].nombre = QStringLiteral("varPagina");
    p.pie = Banda{4, {objetoDe(TipoObjeto::Linea)}};
    p.pie->objetos[0].nombre = QStringLiteral("linPie");
    // One parameter of each type. The date default is a leap day, which is checked on its own
    // below.
    p.parametros = {{"N_TRANSACCION_ID", TipoParametro::Entero, 0LL},
                    {"C_NOTA_MANUAL", TipoParametro::Texto, QString()},
                    {"F_DESDE", TipoParametro::Fecha, QDate(2024, 2, 29)},
                    {"V_FACTOR", TipoParametro::Decimal, 1.5},
                    {"B_TODO", TipoParametro::Logico, true}};
    p.datos = {QStringLiteral("locDatos"),
               QStringLiteral("select * from ZELVAN_ETIQUETADO_INFO(:N_TRANSACCION_ID,\n"
                              "  :N_ZELVAN_ETIQ_DET_ID, :C_NOTA_MANUAL) where x < 3")};
    // A CDATA terminator inside the script must survive the trip.
    p.script = QStringLiteral("var a = [[1]]>0;\nif (TIPO == 'S') lbl.caption = 'Serie:';\n");

    // Goes through a real file, not only the XML string; the name read back is the file's own,
    // completa.rtm.
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("completa.rtm"));
    escribirPlantilla(p, ruta);
    const Plantilla leida = leerPlantilla(ruta);
    EXPECT_TRUE(leida == p) << plantillaXml(p).toStdString();
    EXPECT_EQ(leida.nombre, QStringLiteral("completa.rtm"));
    EXPECT_EQ(leida.script, p.script);
    EXPECT_EQ(leida.parametros[2].predeterminado.toDate(), QDate(2024, 2, 29));
}

TEST(ArchivoPlantilla, LasPlantillasDeReferenciaSeLeenYCumplenElContrato) {
    // Both label templates must keep the contract that the program relies on: the three
    // parameters, a 53.5 x 28 mm page, the locDatos pipe with its query, and the bar code
    // settings.
    for (const char* archivo : {"Etiqueta.rtm", "EtiquetaSencilla.rtm"}) {
        SCOPED_TRACE(archivo);
        const Plantilla p = leerPlantilla(kReportes + QLatin1Char('/') + QLatin1String(archivo));
        EXPECT_NO_THROW(exigirParametros(p, kTresParametros));
        EXPECT_EQ(p.pagina.ancho, 53.5);
        EXPECT_EQ(p.pagina.alto, 28);
        EXPECT_EQ(p.datos.tuberia, QStringLiteral("locDatos"));
        EXPECT_EQ(p.datos.sql, QStringLiteral("select * from ZELVAN_ETIQUETADO_INFO(:N_TRANSACCION_"
                                              "ID, :N_ZELVAN_ETIQ_DET_ID, :C_NOTA_MANUAL)"));
        EXPECT_EQ(p.nombreTrabajo, QStringLiteral("Etiquetador"));
        // What the program writes back reads the same.
        EXPECT_TRUE(leerPlantillaXml(plantillaXml(p), p.nombre) == p);
        const Objeto* codigo = p.objeto(QStringLiteral("dbCodigoBarras"));
        ASSERT_TRUE(codigo);
        EXPECT_EQ(codigo->barras.simbologia, Simbologia::Code39);
        EXPECT_EQ(codigo->barras.relacion, 3.0);
        EXPECT_EQ(codigo->barras.anchoModulo, 0.254);
        EXPECT_FALSE(codigo->barras.digitoControl);
        EXPECT_FALSE(codigo->barras.textoLegible);
    }
}

TEST(ArchivoPlantilla, LasHojasDeReferenciaCabenEnSuPapel) {
    struct Caso {
        const char* archivo;
        QSizeF etiqueta;
        QSizeF hoja;
        int filas, columnas;
    };
    // Label size, paper size, rows and columns per file. 215.9 x 279.4 mm is letter paper and 210
    // x 297 mm is A4. The roll holds one row of two 50 mm labels on 104 mm.
    const Caso casos[] = {
        {"Hoja3x10Carta.rtm", {66.675, 25.4}, {215.9, 279.4}, 10, 3},
        {"Hoja3x8A4.rtm", {70, 37}, {210, 297}, 8, 3},
        {"Hoja2x7A4.rtm", {99.1, 38.1}, {210, 297}, 7, 2},
        {"Rollo2x50x25.rtm", {50, 25}, {104, 25}, 1, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.archivo);
        const Plantilla p = leerPlantilla(kReportes + QLatin1Char('/') + QLatin1String(c.archivo));
        EXPECT_NO_THROW(exigirParametros(p, kTresParametros));
        EXPECT_EQ(QSizeF(p.pagina.ancho, p.pagina.alto), c.etiqueta);
        ASSERT_TRUE(p.pagina.hoja);
        EXPECT_EQ(QSizeF(p.pagina.hoja->ancho, p.pagina.hoja->alto), c.hoja);
        EXPECT_EQ(p.pagina.hoja->filas, c.filas);
        EXPECT_EQ(p.pagina.hoja->columnas, c.columnas);
        EXPECT_TRUE(leerPlantillaXml(plantillaXml(p), p.nombre) == p);
    }
}

// A file saved without changes comes out as it was: its comments where they stood, no
// element it did not have (an empty <parametros>, <datos>, <sql>, <contenido>, <trabajo>), the
// format version it had.
TEST(ArchivoPlantilla, GuardarSinCambiosDejaElArchivoComoEstaba) {
    // A template written in the test, with comments before the root, between objects, after the
    // last object and after the root.
    const QByteArray propia =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!-- Shelf label 40 x 20 mm: a title in a frame. -->\n"
        "<plantilla formato=\"1\">\n"
        "  <pagina ancho=\"40\" alto=\"20\" margenSuperior=\"1\" margenInferior=\"1\" "
        "margenIzquierdo=\"1\" margenDerecho=\"1\" columnas=\"1\"/>\n"
        "  <detalle alto=\"18\">\n"
        "    <!-- The title is typed in the designer. -->\n"
        "    <texto nombre=\"lblTitulo\" x=\"0\" y=\"0\" ancho=\"38\" alto=\"4\">\n"
        "      <fuente familia=\"Arial\" puntos=\"8\"/>\n"
        "    </texto>\n"
        "    <rectangulo nombre=\"marco\" x=\"0\" y=\"0\" ancho=\"38\" alto=\"18\" "
        "grosor=\"0.2\"/>\n"
        "    <!-- room left for a price -->\n"
        "  </detalle>\n"
        "</plantilla>\n"
        "<!-- kept after the root too -->\n";
    struct Caso {
        QString nombre;
        QByteArray xml;
    };
    QVector<Caso> casos = {{QStringLiteral("propia"), propia}};
    // Every .rtm in the reports folder is added as a case as well.
    for (const QString& archivo : QDir(kReportes).entryList({QStringLiteral("*.rtm")})) {
        QFile f(kReportes + QLatin1Char('/') + archivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        casos.append({archivo, f.readAll()});
    }
    // The built-in case, the two label templates and the four sheet templates already make seven.
    ASSERT_GE(casos.size(), 7);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre.toStdString());
        const QByteArray guardado = plantillaXml(leerPlantillaXml(c.xml, c.nombre));
        // Both sides pass through sinSangria, so only what that helper keeps has to match.
        EXPECT_EQ(sinSangria(guardado), sinSangria(c.xml)) << guardado.toStdString();
    }

    // One inside a text goes before it, and the text stays as it was.
    const QByteArray enTexto =
        "<plantilla formato=\"1\"><detalle alto=\"5\"><texto nombre=\"t\"><contenido>Precio"
        "<!-- IVA incluido --></contenido></texto></detalle></plantilla>";
    // Saved once, then read and saved again. The second save must give the same bytes, so the
    // moved comment does not keep moving.
    const QByteArray unaVez = plantillaXml(leerPlantillaXml(enTexto, QStringLiteral("t")));
    const Plantilla leida = leerPlantillaXml(unaVez, QStringLiteral("t"));
    EXPECT_EQ(leida.objeto(QStringLiteral("t"))->texto, QStringLiteral("Precio"));
    EXPECT_TRUE(sinSangria(unaVez).contains(
        QStringLiteral("<!-- IVA incluido --><contenido>Precio</contenido>")))
        << unaVez.toStdString();
    EXPECT_EQ(plantillaXml(leida), unaVez);

    // A comment whose object is gone stays in the band that held it.
    Plantilla p = leerPlantillaXml(propia, QStringLiteral("propia"));
    // Drops lblTitulo; its leading comment must stay in the detail band, after the rectangle and
    // before the band's trailing comment.
    p.detalle.objetos.removeFirst();
    const QString sinTitulo = sinSangria(plantillaXml(p));
    EXPECT_TRUE(sinTitulo.contains(QStringLiteral(
        "<rectangulo nombre=\"marco\" x=\"0\" y=\"0\" ancho=\"38\" alto=\"18\" grosor=\"0.2\"/>"
        "<!-- The title is typed in the designer. --><!-- room left for a price --></detalle>")))
        << sinTitulo.toStdString();
}

TEST(ArchivoPlantilla, UnArchivoIlegibleSeRechazaNombrandoArchivoYFalla) {
    const QString detalle = QStringLiteral("<detalle alto=\"5\"/>");
    struct Caso {
        QString xml;
        QString falla;
    };
    // Each case holds file content and a text that the message must contain. Line numbers are
    // checked where the fault has a line.
    const Caso casos[] = {
        {QString(), "el archivo está vacío"},
        {"<plantilla formato=\"1\">\n<detalle alto=\"5\">", "línea 2: XML mal formado"},
        {"<?xml version=\"1.0\"?>\n<reporte/>", "línea 2: no es una plantilla de etiqueta"},
        {"<plantilla>" + detalle + "</plantilla>", "falta la versión de formato"},
        {"<plantilla formato=\"3\">" + detalle + "</plantilla>",
         "la versión de formato 3 es más nueva que la que este programa lee (2)"},
        {"<plantilla formato=\"1\"/>", "falta la banda <detalle>"},
        {"<plantilla formato=\"1\">\n<detalle alto=\"5\">\n<circulo nombre=\"c\"/></detalle>"
         "</plantilla>",
         "línea 3: tipo de objeto desconocido <circulo>"},
        {"<plantilla formato=\"1\"><detalle alto=\"5\"><texto nombre=\"t\" ancho=\"1,5\"/>"
         "</detalle></plantilla>",
         "el valor \"1,5\" de \"ancho\" no es un número"},
        {"<plantilla formato=\"1\"><detalle alto=\"5\"><texto nombre=\"t\"/><linea nombre=\"T\"/>"
         "</detalle></plantilla>",
         "hay dos objetos llamados \"T\""},
        {"<plantilla formato=\"1\"><detalle alto=\"5\"><textoDatos campo=\"CLAVE\"/>"
         "</detalle></plantilla>",
         "<textoDatos> sin el atributo \"nombre\""},
        {"<plantilla formato=\"1\"><detalle alto=\"5\"><codigoBarras nombre=\"c\" "
         "simbologia=\"code93\"/></detalle></plantilla>",
         "el valor \"code93\" de \"simbologia\" no es ninguno de: code39"},
        {"<plantilla formato=\"1\"><detalle alto=\"5\"><codigoBarras nombre=\"c\" "
         "simbologia=\"qr\"/></detalle></plantilla>",
         "la simbología \"qr\" no es de una dimensión"},
        {"<plantilla formato=\"1\"><detalle alto=\"5\"><imagen nombre=\"i\"><datosImagen>AAAA"
         "</datosImagen></imagen></detalle></plantilla>",
         "la imagen de \"i\" no se puede leer"},
        {"<plantilla formato=\"1\"><parametros><parametro nombre=\"N_ID\" tipo=\"entero\" "
         "predeterminado=\"x\"/></parametros>" +
             detalle + "</plantilla>",
         "el valor predeterminado \"x\" del parámetro N_ID no es de su tipo"},
        {"<plantilla formato=\"1\"><pagina ancho=\"50\" alto=\"20\" margenSuperior=\"10\" "
         "margenInferior=\"10\"/>" +
             detalle + "</plantilla>",
         "los márgenes no dejan espacio en la página"},
        {"<plantilla formato=\"1\"><detalle alto=\"5\"><codigo2D nombre=\"q\" simbologia=\"qr\" "
         "correccion=\"1e300\"><contenido>x</contenido></codigo2D></detalle></plantilla>",
         "\"correccion\" debe ser un entero de 0 a 8"},
        // Refused at the limit, before the rest of the nesting is read.
        {"<plantilla formato=\"1\">" + QString("<a>").repeated(100000), "más de 64 niveles"},
        {"<plantilla formato=\"2\"><pagina ancho=\"70\" alto=\"37\"/>\n<hoja ancho=\"210\" "
         "alto=\"297\" filas=\"8\" columnas=\"3\" pasoHorizontal=\"69\"/>" +
             detalle + "</plantilla>",
         "línea 2: el paso de la hoja es menor que la etiqueta (70 x 37 mm)"},
        {"<plantilla formato=\"2\"><pagina ancho=\"70\" alto=\"37\"/><hoja ancho=\"210\" "
         "alto=\"297\" filas=\"8\" columnas=\"3\" arriba=\"2\"/>" +
             detalle + "</plantilla>",
         "las 8 x 3 etiquetas no caben en la hoja de 210 x 297 mm"},
        {"<plantilla formato=\"2\"><hoja filas=\"0\"/>" + detalle + "</plantilla>",
         "\"filas\" debe ser un entero de 1 a 500"},
        // Sheets came with version 2: in a version-1 file the element is unknown.
        {"<plantilla formato=\"1\"><hoja/>" + detalle + "</plantilla>",
         "elemento desconocido <hoja>"},
    };
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("malo.rtm"));
    // The same file is truncated and rewritten for each case, so no earlier content can leak into
    // the next one.
    for (const Caso& c : casos) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.xml.toUtf8());
        f.close();
        try {
            leerPlantilla(ruta);
            // ADD_FAILURE lets the loop go on, so one accepted file does not hide the cases after
            // it.
            ADD_FAILURE() << "accepted: " << c.xml.toStdString();
        } catch (const ErrorReporte& e) {
            EXPECT_TRUE(e.mensaje().startsWith("No se puede leer la plantilla \"malo.rtm\": "))
                << e.mensaje().toStdString();
            EXPECT_TRUE(e.mensaje().contains(c.falla))
                << e.mensaje().toStdString() << "\n  expected: " << c.falla.toStdString();
        }
    }
    // A data object whose field the designer has not been told yet opens again.
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(
            "<plantilla formato=\"1\"><detalle alto=\"5\"><textoDatos nombre=\"t\" "
            "campo=\"\"/></detalle></plantilla>");
        f.close();
        EXPECT_TRUE(leerPlantilla(ruta).detalle.objetos.value(0).campo.isEmpty());
    }
    // A missing file gets its own message, still prefixed with the file name.
    try {
        leerPlantilla(dir.filePath(QStringLiteral("falta.rtm")));
        ADD_FAILURE() << "a missing file was accepted";
    } catch (const ErrorReporte& e) {
        EXPECT_TRUE(
            e.mensaje().startsWith("No se puede leer la plantilla \"falta.rtm\": no "
                                   "existe el archivo"))
            << e.mensaje().toStdString();
    }
}

TEST(ArchivoPlantilla, GuardarEnUnaCarpetaQueNoExisteFallaSinDejarNada) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("no/hay/carpeta.rtm"));
    // The parent folders do not exist; the save must throw and create nothing.
    EXPECT_THROW(escribirPlantilla(plantillaCon({}), ruta), ErrorReporte);
    EXPECT_FALSE(QFile::exists(ruta));
}

TEST(ArchivoPlantilla, GuardarEnUnDiscoLlenoDejaLaPlantillaAnteriorEntera) {
    QTemporaryDir dir;
    prueba::DiscoLleno disco(dir.filePath(QStringLiteral("disco")));
    // DiscoLleno needs a tmpfs mount, which needs root, so the test is skipped where there is
    // none.
    if (!disco.listo())
        GTEST_SKIP() << "no tmpfs mount here (needs root)";
    const QString ruta = QDir(disco.carpeta()).filePath(QStringLiteral("Etiqueta.rtm"));
    // A small template is saved first, while there is room, so that it can be compared after the
    // failed save.
    escribirPlantilla(plantillaCon({}), ruta);
    QFile antes(ruta);
    ASSERT_TRUE(antes.open(QIODevice::ReadOnly));
    const QByteArray original = antes.readAll();
    antes.close();
    disco.llenar();
    // An image plus a 20000-character script makes the new file larger than the old one, so it
    // cannot fit on the full disk.
    Plantilla grande = plantillaCon({objetoDe(TipoObjeto::Imagen)});
    grande.script = QString(20000, QLatin1Char('x'));
    try {
        escribirPlantilla(grande, ruta);
        FAIL() << "the save on a full disk reported success";
    } catch (const ErrorReporte& e) {
        EXPECT_TRUE(e.mensaje().startsWith("No se puede guardar")) << e.mensaje().toStdString();
        EXPECT_TRUE(e.mensaje().contains("Etiqueta.rtm")) << e.mensaje().toStdString();
        EXPECT_TRUE(e.mensaje().contains(": no hay espacio en el disco."))
            << e.mensaje().toStdString();
    }
    QFile despues(ruta);
    ASSERT_TRUE(despues.open(QIODevice::ReadOnly));
    // The earlier bytes are untouched, so the failed save did not truncate or partly overwrite the
    // file.
    EXPECT_EQ(despues.readAll(), original);
}

TEST(Plantilla, FaltaDeParametrosSeRechazaNombrandoPlantillaYParametros) {
    Plantilla p = plantillaCon({});
    p.nombre = QStringLiteral("Vieja.rtm");
    // The lowercase n_transaccion_id counts as declared, so only the other two names are missing,
    // in the order of kTresParametros.
    p.parametros = {{"n_transaccion_id", TipoParametro::Entero, 0LL},
                    {"N_ARTICULO_ID", TipoParametro::Entero, 0LL}};
    EXPECT_EQ(parametrosFaltantes(p, kTresParametros),
              QStringList({"N_ZELVAN_ETIQ_DET_ID", "C_NOTA_MANUAL"}));
    try {
        exigirParametros(p, kTresParametros);
        ADD_FAILURE() << "accepted";
    } catch (const ErrorReporte& e) {
        EXPECT_EQ(e.mensaje(), QStringLiteral("La plantilla \"Vieja.rtm\" no tiene los parámetros "
                                              "N_ZELVAN_ETIQ_DET_ID, C_NOTA_MANUAL; no se puede "
                                              "llenar."));
    }
    p.parametros.append({"N_ZELVAN_ETIQ_DET_ID", TipoParametro::Entero, 0LL});
    try {
        exigirParametros(p, kTresParametros);
        ADD_FAILURE() << "accepted";
    } catch (const ErrorReporte& e) {
        // With one name missing the message uses the singular form.
        EXPECT_EQ(e.mensaje(), QStringLiteral("La plantilla \"Vieja.rtm\" no tiene el parámetro "
                                              "C_NOTA_MANUAL; no se puede llenar."));
    }
    // Mixed case is accepted, so after this every required name is present.
    p.parametros.append({"C_Nota_Manual", TipoParametro::Texto, QString()});
    EXPECT_NO_THROW(exigirParametros(p, kTresParametros));
}
