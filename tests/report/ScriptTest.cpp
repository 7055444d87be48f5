/*
 * Tests the script engine that runs inside a label template. Each test builds a one-band label of
 * three objects with `plantilla`, feeds rows through `setFilas` and calls `preparar`. It then
 * compares the text `paginas` collects from each page, or the `ErrorReporte` message `errorDe`
 * catches. The tests cover reading fields and objects by name, handing over only the fields the
 * script names, resetting script changes between runs, functions registered by category, errors
 * naming template and line, timeouts, blocked globals, and shortened bar code data in errors.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>

#include "report/ErrorReporte.h"
#include "report/FormatoPantalla.h"
#include "report/FuncionesScript.h"
#include "report/Reporte.h"
#include "support/ImpresionQt.h"

using namespace reporte;

namespace {

// Every object gets the same 40×3 box at x=1; only y differs, so the three objects at y 0, 4 and 8
// stack without overlap inside the 20-tall detail band.
Objeto objeto(TipoObjeto tipo, const QString& nombre, double y) {
    Objeto o;
    o.tipo = tipo;
    o.nombre = nombre;
    o.caja = QRectF(1, y, 40, 3);
    return o;
}

// A label of three objects whose script does the work; rows come from the test.
Plantilla plantilla(const QString& script) {
    Plantilla p;
    p.nombre = QStringLiteral("script.rtm");
    p.pagina.ancho = 50;
    p.pagina.alto = 20;
    // Scripts reach the current row through this pipeline name, as in `locDatos.NOMBRE` or
    // `locDatos['CANTIDAD']`.
    p.datos.tuberia = QStringLiteral("locDatos");
    p.detalle.alto = 20;
    Objeto lbl = objeto(TipoObjeto::Texto, QStringLiteral("lblLeyenda"), 0);
    lbl.texto = QStringLiteral("inicial");
    Objeto db = objeto(TipoObjeto::TextoDatos, QStringLiteral("dbNombre"), 4);
    db.campo = QStringLiteral("NOMBRE");
    Objeto var = objeto(TipoObjeto::Variable, QStringLiteral("varTotal"), 8);
    // The format has a positive and a negative section; the tests expect 3 to print as "$3.00" and
    // 3000.75 as "$3,000.75".
    var.formato = QStringLiteral("$#,0.00;-$#,0.00");
    p.detalle.objetos = {lbl, db, var};
    p.script = script;
    return p;
}

// What each page shows, "object=text" joined, invisible objects left out.
QStringList paginas(Reporte& r) {
    // The detail band is as tall as the page, so each row in these tests gives exactly one page
    // and one string.
    const Documento d = r.preparar();
    QStringList salida;
    for (const PaginaDocumento& pag : d.paginas) {
        QStringList l;
        for (const Elemento& e : pag.elementos) l.append(e.objeto->nombre + "=" + e.texto);
        salida.append(l.join(QLatin1Char(' ')));
    }
    return salida;
}

// Only `ErrorReporte` is caught; any other exception leaves the test. Returning "(no error)"
// instead of failing lets a test that expected an error show a readable mismatch.
QString errorDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const ErrorReporte& e) {
        return e.mensaje();
    }
    return QStringLiteral("(no error)");
}

}  // namespace

// Fields are reachable both bare (`CANTIDAD`) and through `locDatos`. Row 1: 1.5 × 2 = 3 gives
// "$3.00". Row 3: 1000.25 × 3 = 3000.75; its quantity 3 > 2 hides `dbNombre`, and its null date
// prints as empty text.
TEST(Script, VeLosCamposDeLaFilaYLosObjetosPorNombre) {
    Reporte r;
    r.setPlantilla(plantilla(QStringLiteral(
        "lblLeyenda.caption = locDatos.NOMBRE + '/' + CANTIDAD + '/' + DateToStr(CADUCIDAD);\n"
        "varTotal.valor = PRECIO * CANTIDAD;\n"
        "dbNombre.texto = dbNombre.texto.toUpperCase();\n"
        "if (locDatos['CANTIDAD'] > 2) dbNombre.visible = false;\n")));
    const QDate fecha(2025, 1, 31);
    r.setFilas({"NOMBRE", "PRECIO", "CANTIDAD", "CADUCIDAD"},
               {{QStringLiteral("Clavo"), 1.5, 2, fecha},
                {QStringLiteral("Taquete"), 2, 1, fecha},  // a date seen before: the same day
                {QStringLiteral("Pija"), 1000.25, 3, QVariant()}});
    EXPECT_EQ(paginas(r),
              QStringList(
                  {"lblLeyenda=Clavo/2/" + fechaCorta(fecha) + " dbNombre=CLAVO varTotal=$3.00",
                   "lblLeyenda=Taquete/1/" + fechaCorta(fecha) + " dbNombre=TAQUETE varTotal=$2.00",
                   "lblLeyenda=Pija/3/ varTotal=$3,000.75"}));
}

// A query returns some twenty columns and a script reads two or three: only the fields its
// text names reach it, in the pipeline object as well; a name in a comment counts.
TEST(Script, SoloRecibeLosCamposQueNombra) {
    Reporte r;
    r.setPlantilla(
        plantilla(QStringLiteral("// also PRECIO\n"
                                 "lblLeyenda.caption = Object.keys(locDatos).join();")));
    r.setFilas({"NOMBRE", "PRECIO", "CANTIDAD"}, {{QStringLiteral("Clavo"), 1.5, 2}});
    // NOMBRE is absent from the keys because the script never names it, yet `dbNombre` still shows
    // "Clavo" since the data object reads its field itself.
    EXPECT_EQ(paginas(r), QStringList({"lblLeyenda=PRECIO dbNombre=Clavo varTotal="}));
}

TEST(Script, LosCambiosDelScriptNoPasanDeUnaCorridaALaSiguiente) {
    Reporte r;
    r.setPlantilla(
        plantilla(QStringLiteral("if (N == 1) { lblLeyenda.visible = false; }\n"
                                 "lblLeyenda.caption = lblLeyenda.caption + N;")));
    // Rows give only N; NOMBRE is null, so `dbNombre` prints empty.
    r.setFilas({"N", "NOMBRE"}, {{1}, {2}});
    // Within a run changes stay, as on a printed report: row 2 still hides the caption.
    EXPECT_EQ(paginas(r), QStringList({"dbNombre= varTotal=", "dbNombre= varTotal="}));
    // The second run starts from the template's caption "inicial" again. Row N=2 makes it
    // "inicial2", and row N=3 appends to that, giving "inicial23".
    r.setFilas({"N", "NOMBRE"}, {{2}, {3}});
    EXPECT_EQ(paginas(r), QStringList({"lblLeyenda=inicial2 dbNombre= varTotal=",
                                       "lblLeyenda=inicial23 dbNombre= varTotal="}));
}

TEST(Script, FuncionesRegistradasPorCategoria) {
    // The program registers its functions under "Zelvan" at start; here a stand-in of the
    // folio one, with the declaration template authors see.
    FuncionesScript::registrar(
        {QStringLiteral("JustificaFolio"), QStringLiteral("Zelvan"),
         QStringLiteral("fCtrl.JustificarFolio(FOLIO:STRING):STRING;"), true,
         [](const QVariantList& a) -> QVariant {
             // Folios of nine or more characters are only upper-cased. Shorter ones get zeros
             // after the first character up to nine: "a123" becomes "a" + "00000" + "123" =
             // "A00000123".
             const QString folio = a.value(0).toString();
             if (folio.size() >= 9)
                 return folio.toUpper();
             return (folio.left(1) + QString(9 - folio.size(), '0') + folio.mid(1)).toUpper();
         }});
    FuncionesScript::registrar(
        {QStringLiteral("Fallar"), QStringLiteral("Pruebas"),
         QStringLiteral("function Fallar: string;"), false,
         [](const QVariantList&) -> QVariant { throw std::runtime_error("sin conexión"); }});
    EXPECT_TRUE(FuncionesScript::categorias().contains(QStringLiteral("Zelvan")));
    // `ASSERT` stops the test here so the `[0]` below never indexes an empty list.
    ASSERT_EQ(FuncionesScript::deCategoria(QStringLiteral("Zelvan")).size(), 1);
    EXPECT_EQ(FuncionesScript::deCategoria(QStringLiteral("Zelvan"))[0].firma,
              QStringLiteral("fCtrl.JustificarFolio(FOLIO:STRING):STRING;"));

    Reporte r;
    r.setPlantilla(plantilla(QStringLiteral("lblLeyenda.caption = JustificaFolio(FOLIO);")));
    r.setFilas({"FOLIO", "NOMBRE"}, {{QStringLiteral("a123")}});
    EXPECT_EQ(paginas(r), QStringList{"lblLeyenda=A00000123 dbNombre= varTotal="});

    // A function that fails is a script error at the line that called it.
    r.setPlantilla(plantilla(QStringLiteral("var x = 1;\nlblLeyenda.caption = Fallar();")));
    r.setFilas({"N", "NOMBRE"}, {{1}});
    EXPECT_EQ(errorDe([&] { r.preparar(); }),
              QStringLiteral("Error en el script de la plantilla \"script.rtm\", línea 2: Error: "
                             "Fallar: sin conexión"));

    // Templates loaded after a function is removed no longer see it.
    FuncionesScript::quitarCategoria(QStringLiteral("Pruebas"));
    FuncionesScript::quitar(QStringLiteral("JustificaFolio"));
    // The registry is reached through static calls, so it is shared by the whole process; after
    // both removals no category is left.
    EXPECT_TRUE(FuncionesScript::categorias().isEmpty());
    r.setPlantilla(plantilla(QStringLiteral("lblLeyenda.caption = typeof JustificaFolio;")));
    EXPECT_EQ(paginas(r), QStringList{"lblLeyenda=undefined dbNombre= varTotal="});
}

// Only the message's start is compared, since the engine's own wording after the error kind
// varies.
TEST(Script, LosErroresNombranPlantillaYLinea) {
    struct Caso {
        QString script;
        QString mensaje;
    };
    const Caso casos[] = {
        // Does not compile: refused when the template is loaded.
        {"var a = 1;\n\nif (a == 1 {\n}",
         "Error en el script de la plantilla \"script.rtm\", línea 3: SyntaxError: "},
        // Fails while the label is made.
        {"var a = 1;\nlblLeyenda.caption = noExiste.valor;",
         "Error en el script de la plantilla \"script.rtm\", línea 2: ReferenceError: noExiste is "
         "not defined"},
        {"\n\n\n\nthrow new Error('sin precio');",
         "Error en el script de la plantilla \"script.rtm\", línea 5: Error: sin precio"},
    };
    for (const Caso& c : casos) {
        Reporte r;
        const QString mensaje = errorDe([&] {
            // A script that does not compile fails here, so `setFilas` and `preparar` are not
            // reached for that case.
            r.setPlantilla(plantilla(c.script));
            r.setFilas({"N", "NOMBRE"}, {{1}});
            r.preparar();
        });
        EXPECT_TRUE(mensaje.startsWith(c.mensaje)) << mensaje.toStdString();
    }
}

TEST(Script, UnCicloSinFinSeDetieneYElMotorSigueSirviendo) {
    Reporte r;
    // The run is cut off after 200 ms. The 5000 ms check below shows it stops near that limit
    // instead of hanging.
    r.setLimiteScriptMs(200);
    r.setPlantilla(plantilla(QStringLiteral("while (N == 1) {}\nlblLeyenda.caption = 'ok' + N;")));
    r.setFilas({"N", "NOMBRE"}, {{1}});
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_EQ(errorDe([&] { r.preparar(); }),
              QStringLiteral("El script de la plantilla \"script.rtm\" no terminó en 200 ms y se "
                             "detuvo (¿un ciclo sin fin?)."));
    EXPECT_LT(reloj.elapsed(), 5000);
    // With N=2 the loop is skipped: the same `Reporte` runs scripts normally after an abort.
    r.setFilas({"N", "NOMBRE"}, {{2}});
    EXPECT_EQ(paginas(r), QStringList{"lblLeyenda=ok2 dbNombre= varTotal="});
}

// A script that closes the function it is loaded into would run code of its own, unwatched,
// while the template loads.
TEST(Script, UnScriptQueCierraSuFuncionSeRechazaSinColgarse) {
    Reporte r;
    r.setLimiteScriptMs(200);
    QElapsedTimer reloj;
    reloj.start();
    // Both scripts try to leave the function they are wrapped in; either a timeout or a script
    // error is accepted, as long as neither hangs.
    for (const char* script :
         {"}); while (true) {} (function() {", "}); lblLeyenda.caption = 'fuera'; (function() {"}) {
        const QString mensaje = errorDe([&] {
            r.setPlantilla(plantilla(QString::fromLatin1(script)));
            r.setFilas({"N", "NOMBRE"}, {{1}});
            r.preparar();
        });
        EXPECT_TRUE(mensaje.startsWith("El script de la plantilla \"script.rtm\" no terminó") ||
                    mensaje.startsWith("Error en el script de la plantilla \"script.rtm\""))
            << script << ": " << mensaje.toStdString();
    }
    EXPECT_LT(reloj.elapsed(), 5000);
    // A valid template loaded after the rejections still runs.
    r.setPlantilla(plantilla(QStringLiteral("lblLeyenda.caption = 'ok' + N;")));
    r.setFilas({"N", "NOMBRE"}, {{2}});
    EXPECT_EQ(paginas(r), QStringList{"lblLeyenda=ok2 dbNombre= varTotal="});
}

// Each listed global is checked for being defined; an empty caption means none is reachable from
// the script.
TEST(Script, SinAccesoAArchivosNiRedNiAlMotor) {
    Reporte r;
    r.setPlantilla(plantilla(QStringLiteral(
        "var nombres = ['require', 'fetch', 'XMLHttpRequest', 'Qt', 'console', 'process',\n"
        "               'importScripts', 'print', 'gc'];\n"
        "var global = (function() { return this; })();\n"
        "lblLeyenda.caption = nombres.filter(function(n) {\n"
        "    return typeof global[n] !== 'undefined'; }).join(',');\n"
        "try { lblLeyenda.destroy(); } catch (e) {}\n"
        "try { lblLeyenda.deleteLater(); } catch (e) {}\n")));
    r.setFilas({"N", "NOMBRE"}, {{1}});
    EXPECT_EQ(paginas(r), QStringList{"lblLeyenda= dbNombre= varTotal="});
    // Neither destroy() nor deleteLater() took the object from under the engine.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(paginas(r), QStringList{"lblLeyenda= dbNombre= varTotal="});
}

// A bar code's data may be a whole text field: the error shows only its start.
TEST(Script, UnCodigoQueNoSePuedeCodificarMuestraElPrincipioDelDato) {
    // `Array(200).join('8')` gives 199 eights; with the trailing 'x' the data cannot be EAN-8. The
    // message must quote the first 40 characters followed by an ellipsis, never 41 eights, and
    // name `cbCodigo`.
    Plantilla p = plantilla(QStringLiteral("cbCodigo.caption = Array(200).join('8') + 'x';"));
    Objeto cb = objeto(TipoObjeto::CodigoBarras, QStringLiteral("cbCodigo"), 12);
    cb.texto = QStringLiteral("12345670");
    cb.barras.simbologia = Simbologia::Ean8;
    p.detalle.objetos.append(cb);
    Reporte r;
    r.setPlantilla(p);
    r.setFilas({"N", "NOMBRE"}, {{1}});
    const QString mensaje = errorDe([&] { r.preparar(); });
    EXPECT_TRUE(mensaje.contains("\"" + QString(40, '8') + "…\"")) << mensaje.toStdString();
    EXPECT_FALSE(mensaje.contains(QString(41, '8'))) << mensaje.toStdString();
    EXPECT_TRUE(mensaje.contains("cbCodigo")) << mensaje.toStdString();
}
