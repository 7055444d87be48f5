#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <optional>
#include <vector>

#include "TfrmEtiquetado.h"
#include "database/EmpresaInstalada.h"
#include "fb/Conexion.h"
#include "fb/ScriptSql.h"
#include "fb/Transaccion.h"
#include "labels/ListaEtiquetas.h"
#include "labels/ModeloListado.h"
#include "labels/Ocupado.h"
#include "platform/UiPrueba.h"
#include "session/DM.h"
#include "support/BaseErp.h"
#include "support/BaseTemporal.h"
#include "support/EquipoLocal.h"
#include "support/ImpresionQt.h"
#include "support/Ingreso.h"
#include "support/Modales.h"

using plataforma::Boton;
using plataforma::Icono;
using prueba::control;

namespace {

QString leerRecurso(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The main window signed in to a company, with or without the routes add-on's table, and the
// custom-label workbooks of CasosPersonalizados.h written beside it.
class RutaPersonalizarTest : public ::testing::Test {
protected:
    // `guion`: statements run on the company before the program signs in.
    void iniciar(bool conRutas, const QString& guion = {}) {
        anterior = prueba::prepararEquipo(dir.path(), carpeta);
        prueba::crearEmpresaInstalada(empresa());
        if (!guion.isEmpty()) {
            fb::Conexion cx(prueba::parametrosLocales(empresa()));
            fb::Transaccion t(cx);
            const auto r = fb::ScriptSql::ejecutar(guion, t, true);
            ASSERT_TRUE(r.exito()) << r.resumen().toStdString();
        }
        if (conRutas) {
            fb::Conexion cx(prueba::parametrosLocales(empresa()));
            fb::Transaccion t(cx);
            for (const QString& script : {erp::kVendedoresConf, erp::kVendedoresConfDatos}) {
                const auto r = fb::ScriptSql::ejecutar(leerRecurso(script), t, true);
                ASSERT_TRUE(r.exito()) << r.resumen().toStdString();
            }
        }
        ASSERT_EQ(QProcess::execute(ETIQUETADO_ESCRIBIR_LIBROS,
                                    {QStringLiteral("--personalizadas"), dir.path()}),
                  0);
        ui.impresorasFijas = QStringList{QStringLiteral("Prueba")};
        w.emplace(dm);
        ASSERT_TRUE(prueba::ingresar(*w, modales, ui));
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&*w));
    }
    void TearDown() override {
        w.reset();
        if (!anterior.isEmpty())
            QDir::setCurrent(anterior);
    }

    QString empresa() const { return carpeta.rutaEmpresa("EMPRESA_A"); }
    QString libro(const char* nombre) const { return dir.filePath(nombre); }
    template <typename T>
    T* c(const char* nombre) {
        return control<T>(*w, nombre);
    }
    void mostrar(const char* pagina) {
        const int i = prueba::mostrarPagina(*w, pagina);
        ASSERT_EQ(c<QTabWidget>("Paginas")->currentIndex(), i);
    }
    void clic(const char* boton) { QTest::mouseClick(c<QAbstractButton>(boton), Qt::LeftButton); }
    QStringList datos() {
        QStringList l;
        auto* d = c<QComboBox>("dbRuta");
        for (int i = 0; i < d->count(); ++i) l << d->itemText(i);
        return l;
    }
    void elegirDato(const QString& texto) {
        auto* d = c<QComboBox>("dbRuta");
        d->setCurrentIndex(d->findText(texto));
        ASSERT_GE(d->currentIndex(), 0) << texto.toStdString();
    }
    etiquetas::ModeloListado& modelo() { return w->lista().modelo(); }
    int filas() { return modelo().rowCount(); }
    // One column of every list row, as the grid shows them.
    QStringList columna(const char* campo) {
        QStringList l;
        for (int i = 0; i < filas(); ++i) {
            const QVariant v = modelo().valor(i, campo);
            l << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        return l;
    }
    QString tituloNombre() {
        return modelo()
            .headerData(etiquetas::ModeloListado::NombreArticulo, Qt::Horizontal)
            .toString();
    }
    QStringList textos() const {
        QStringList l;
        for (const auto& caja : ui.cajas) l << caja.texto;
        return l;
    }
    // "Importar" answered Yes, the dialog giving `archivo` ("" = cancelled).
    void importar(const QString& archivo) {
        ui.respuestas.enqueue(Boton::Si);
        ui.archivos.enqueue(archivo);
        clic("btnImportarP");
    }

    QTemporaryDir dir;
    QString anterior;
    erp::CarpetaErp carpeta{dir.filePath("datos")};
    plataforma::UiPrueba ui;
    sesion::TDM dm{ui};
    prueba::Modales modales;
    std::optional<TfrmEtiquetado> w;
};

// Juan Pérez has four customers: one in status 'B', one with two bar codes, one without any.
// The route lists them in name order, one row per bar code, and the lookup keeps them after.
TEST_F(RutaPersonalizarTest, VendedorCargaSusClientesEnOrdenDeNombre) {
    iniciar(true);
    mostrar("Ruta");
    EXPECT_EQ(tituloNombre(), "Clientes");
    EXPECT_TRUE(c<QRadioButton>("rVendedor")->isChecked());
    EXPECT_EQ(datos(), (QStringList{"Juan Pérez", "María López"}));
    EXPECT_EQ(c<QComboBox>("dbRuta")->currentIndex(), -1);

    elegirDato("Juan Pérez");
    clic("btnRuta");
    EXPECT_TRUE(ui.cajas.isEmpty()) << textos().join('|').toStdString();
    EXPECT_EQ(columna("NOMBRE_ARTICULO"),
              (QStringList{"Abarrotes La Esperanza", "Abarrotes La Esperanza",
                           "Ferretería El Clavo", "Materiales Zúñiga"}));
    EXPECT_EQ(columna("CLAVE_TEXTO"), (QStringList{"C-0001", "C-0001", "C-0002", "C-0003"}));
    QStringList barras = columna("CLAVE_BARRAS");
    std::sort(barras.begin(), barras.begin() + 2);
    EXPECT_EQ(barras, (QStringList{"CB0001A", "CB0001B", "<null>", "CB0003"}));
    EXPECT_EQ(columna("ARTICULO_ID"), (QStringList{"20572", "20572", "20573", "20575"}));
    EXPECT_EQ(columna("NUM_ETIQUTA"), QStringList(4, "1"));
    EXPECT_EQ(columna("UNIDAD_VENTA"), QStringList(4, "RUTA"));
    EXPECT_EQ(columna("NOTA_MANUAL"), QStringList(4, "ZELVAN RUTA"));
    EXPECT_EQ(datos(),
              (QStringList{"Abarrotes La Esperanza", "Ferretería El Clavo", "Materiales Zúñiga"}));
    // "Dato" lists customers now, and the choice shows it: "Cargar" takes one as a customer.
    EXPECT_TRUE(c<QRadioButton>("rCliente")->isChecked());
    elegirDato("Ferretería El Clavo");
    clic("btnRuta");
    EXPECT_TRUE(ui.cajas.isEmpty()) << textos().join('|').toStdString();
    EXPECT_EQ(columna("ARTICULO_ID"), QStringList{"20573"});

    // "Clientes": every active customer; the list starts over.
    clic("rCliente");
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(datos(),
              (QStringList{"Abarrotes La Esperanza", "Cocina Económica Lupita",
                           "Ferretería El Clavo", "Materiales Zúñiga", "Público en general"}));
    elegirDato("Cocina Económica Lupita");
    clic("btnRuta");
    EXPECT_EQ(columna("NOMBRE_ARTICULO"), QStringList{"Cocina Económica Lupita"});
    EXPECT_EQ(columna("CLAVE_BARRAS"), QStringList{"<null>"});
    EXPECT_TRUE(w->ocupado().Idle());

    // Opening "Dato" and working in the grid keep the title; leaving the tab gives the column
    // its own title back.
    auto* dato = c<QComboBox>("dbRuta");
    QTest::mouseClick(dato, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([dato] { return dato->view()->isVisible(); }));
    QTest::keyClick(dato->view(), Qt::Key_Escape);
    EXPECT_EQ(tituloNombre(), "Clientes");
    QWidget* grid = w->lista().grid()->viewport();
    QTest::mouseClick(grid, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(tituloNombre(), "Clientes");
    mostrar("tPersonalizar");
    EXPECT_EQ(tituloNombre(), "Artículo");
}

// A salesman with more customers than one execution carries: they are listed in name order
// across the chunks. A customer the list already carries when its turn comes (written there by
// someone else during the load) is said once, as the load reaches it, and not listed again.
TEST_F(RutaPersonalizarTest, VendedorConMuchosClientesYUnoYaListado) {
    iniciar(true, R"(
SET TERM ^ ;
EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN
  WHILE (I < 150) DO BEGIN
    INSERT INTO CLIENTES (CLIENTE_ID, NOMBRE, ESTATUS, VENDEDOR_ID)
      VALUES (30000 + :I, 'Z-Cliente ' || LPAD(:I, 3, '0'), 'A', 61);
    I = I + 1;
  END
END^
CREATE TRIGGER PRUEBA_OTRA_ESCRITURA FOR ZELVAN_ETIQUETADO_DET AFTER INSERT AS
BEGIN
  IF (NEW.CLAVE_BARRAS = 'CB0001A') THEN
    INSERT INTO ZELVAN_ETIQUETADO_DET (ZELVAN_ETIQ_DET_ID, ID_TRANSACCION, ARTICULO_ID,
      NUM_ETIQUTA, NOMBRE_ARTICULO, UNIDAD_VENTA, NOTA_MANUAL)
    VALUES (-1, NEW.ID_TRANSACCION, 30120, 1, 'Escrita aparte', 'PZA', '');
END^
SET TERM ; ^
)");
    mostrar("Ruta");
    elegirDato("Juan Pérez");
    clic("btnRuta");

    ASSERT_EQ(ui.cajas.size(), 1) << textos().join('|').toStdString();
    EXPECT_EQ(ui.cajas[0].texto, "El Cliente se agrego previamente.");
    EXPECT_EQ(ui.cajas[0].icono, Icono::Advertencia);
    EXPECT_EQ(ui.cajas[0].titulo, "Zelvan Etiquetado");
    QStringList esperadas{"Abarrotes La Esperanza", "Abarrotes La Esperanza", "Ferretería El Clavo",
                          "Materiales Zúñiga"};
    for (int i = 0; i < 150; ++i)
        if (i != 120)
            esperadas << QStringLiteral("Z-Cliente %1").arg(i, 3, 10, QLatin1Char('0'));
    QStringList ruta;
    const QStringList nombres = columna("NOMBRE_ARTICULO");
    const QStringList unidades = columna("UNIDAD_VENTA");
    for (int i = 0; i < filas(); ++i)
        if (unidades[i] == "RUTA")
            ruta << nombres[i];
    EXPECT_EQ(ruta, esperadas);
    EXPECT_EQ(filas(), esperadas.size() + 1);
    EXPECT_TRUE(w->ocupado().Idle());
}

TEST_F(RutaPersonalizarTest, RutaSinDatoOSinClientesLoDice) {
    iniciar(true);
    mostrar("Ruta");
    clic("btnRuta");
    elegirDato("María López");  // her only customer is in status 'B'
    clic("btnRuta");
    ASSERT_EQ(ui.cajas.size(), 2);
    EXPECT_EQ(ui.cajas[0].texto, "Seleccione al menos un dato");
    EXPECT_EQ(ui.cajas[0].icono, Icono::Informacion);
    EXPECT_EQ(ui.cajas[0].titulo, "Zelvan Etiquetado");
    EXPECT_EQ(ui.cajas[1].texto, "No hay información que mostrar.");
    EXPECT_EQ(ui.cajas[1].icono, Icono::Informacion);
    EXPECT_EQ(ui.cajas[1].titulo, "");
    EXPECT_EQ(filas(), 0);
    EXPECT_TRUE(w->ocupado().Idle());
}

// The add-on's table gone while the program runs (without it at start-up the tab stays closed):
// the salesman list fails with the engine's text, once; the customers still load.
TEST_F(RutaPersonalizarTest, SinTablaDeRutasLosClientesSiguen) {
    iniciar(true);
    {
        fb::Conexion cx(prueba::parametrosLocales(empresa()));
        fb::Transaccion t(cx);
        const auto r = fb::ScriptSql::ejecutar("drop table zelvan_vendedores_conf;", t, true);
        ASSERT_TRUE(r.exito()) << r.resumen().toStdString();
    }
    mostrar("Ruta");
    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(ui.cajas[0].icono, Icono::Error);
    EXPECT_TRUE(ui.cajas[0].texto.contains("ZELVAN_VENDEDORES_CONF", Qt::CaseInsensitive))
        << ui.cajas[0].texto.toStdString();
    EXPECT_TRUE(datos().isEmpty());

    clic("rCliente");
    elegirDato("Público en general");
    clic("btnRuta");
    EXPECT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(columna("CLAVE_BARRAS"), QStringList{"CB0000"});
}

TEST_F(RutaPersonalizarTest, AgregarPideDescripcionYClaveDeBarras) {
    iniciar(false);
    mostrar("tPersonalizar");
    clic("btnPersonalizarAdd");
    c<QLineEdit>("edPDescripcion")->setText("Caja de regalo");
    clic("btnPersonalizarAdd");
    EXPECT_EQ(textos(), (QStringList{"Es necesario escribir una descripción.",
                                     "Es necesario escribir una clave de barras."}));
    for (const auto& caja : ui.cajas) {
        EXPECT_EQ(caja.icono, Icono::Advertencia);
        EXPECT_EQ(caja.titulo, "Zelvan Etiquetado");
    }
    EXPECT_EQ(filas(), 0);

    // The text key may stay empty; the boxes keep their texts for the next one.
    c<QLineEdit>("edPClvBarra")->setText("990001");
    clic("btnPersonalizarAdd");
    ASSERT_EQ(filas(), 1);
    EXPECT_EQ(columna("CLAVE_TEXTO"), QStringList{""});
    EXPECT_EQ(columna("CLAVE_BARRAS"), QStringList{"990001"});
    EXPECT_EQ(columna("UNIDAD_VENTA"), QStringList{"PERSONALIZAR"});
    EXPECT_EQ(columna("NOTA_MANUAL"), QStringList{""});
    const int numero = modelo().articuloId(0);
    EXPECT_GE(numero, 0);
    EXPECT_LE(numero, 9998);
    EXPECT_EQ(c<QLineEdit>("edPDescripcion")->text(), "Caja de regalo");
    EXPECT_EQ(ui.cajas.size(), 2);
}

// Row 1 is data even when it holds titles; a lone bar code is the text key too; a row without
// keys is skipped silently; a repeated triple (trailing spaces aside, as the engine compares) is
// reported at its second occurrence; the first row without description ends the import. A
// cancelled dialog imports the same file again, replacing the list.
TEST_F(RutaPersonalizarTest, ImportarReemplazaLaListaConLasFilasDelLibro) {
    iniciar(false);
    mostrar("tPersonalizar");
    importar(libro("titulos.xlsx"));
    ASSERT_EQ(ui.cajas.size(), 3) << textos().join('|').toStdString();
    EXPECT_EQ(ui.cajas[0].texto,
              "El archivo debe ser en Excel, con el siguiente formato.\n"
              "Clave Texto, Clave Barras, Descripcion\n"
              "¿Confirma continuar?");
    EXPECT_EQ(ui.cajas[0].titulo, "Zelvan");
    EXPECT_EQ(ui.cajas[0].botones, Boton::Si | Boton::No);
    EXPECT_EQ(ui.cajas[1].texto, "Los datos se han agrego previamente.");
    EXPECT_EQ(ui.cajas[1].titulo, "Zelvan Etiquetado");
    EXPECT_EQ(ui.cajas[2].texto, "Proceso terminado");
    EXPECT_EQ(ui.cajas[2].icono, Icono::Advertencia);
    EXPECT_EQ(ui.cajas[2].titulo, "Zelvan");
    EXPECT_EQ(ui.titulosDialogo, QVector<QString>{"Abrir archivo"});

    const auto comprobar = [this] {
        EXPECT_EQ(columna("ARTICULO_ID"), (QStringList{"1", "2", "3", "6"}));
        EXPECT_EQ(columna("CLAVE_TEXTO"), (QStringList{"Clave Texto", "T1", "750002", "T6"}));
        EXPECT_EQ(columna("CLAVE_BARRAS"), (QStringList{"Clave Barras", "750001", "750002", "T6"}));
        EXPECT_EQ(columna("NOMBRE_ARTICULO"),
                  (QStringList{"Descripcion", "Tornillo", "Solo barras", "Sólo texto"}));
    };
    comprobar();
    EXPECT_FALSE(c<QWidget>("pPieProgreso")->isVisible());
    EXPECT_TRUE(w->ocupado().Idle());

    importar("");
    EXPECT_EQ(ui.titulosDialogo.size(), 2);
    comprobar();

    // A workbook that yields nothing still empties the list.
    importar(libro("sin-descripcion.xlsx"));
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(ui.cajas.last().texto, "Proceso terminado");
}

// A cell the list cannot hold is named by its row and column before anything is deleted; an
// error of the database half-way puts the list back as it was. Either way the grid and the
// stored list stay the list from before. Taking a file empties the article import's log.
TEST_F(RutaPersonalizarTest, ImportarEsTodoONada) {
    // Rows named "Fila 3" are refused by the database.
    iniciar(false,
            "CREATE EXCEPTION E_FILA_RECHAZADA 'Fila rechazada';\n"
            "SET TERM ^ ;\n"
            "CREATE TRIGGER T_FILA_RECHAZADA FOR ZELVAN_ETIQUETADO_DET BEFORE INSERT AS\n"
            "BEGIN IF (NEW.NOMBRE_ARTICULO = 'Fila 3') THEN EXCEPTION E_FILA_RECHAZADA; END^\n"
            "SET TERM ; ^\n");
    mostrar("tPersonalizar");
    auto* log = c<QPlainTextEdit>("mLog");
    log->setPlainText("Corrida anterior");
    importar("");  // no file taken yet: nothing happens, the log stays
    EXPECT_EQ(log->toPlainText(), "Corrida anterior");
    importar(libro("titulos.xlsx"));
    EXPECT_EQ(log->toPlainText(), "");
    const QStringList antes = {"1", "2", "3", "6"};
    ASSERT_EQ(columna("ARTICULO_ID"), antes);

    const struct {
        const char* libro;
        const char* texto;
    } casos[] = {
        {"clave-larga.xlsx",
         "Fila 3, columna A del libro: el texto tiene 21 caracteres y en la "
         "etiqueta caben 20."},
        {"caracter.xlsx", "Fila 2, columna C del libro: el carácter \"€\" no se puede guardar"},
        {"largo.xlsx", "Fila rechazada"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.libro);
        ui.cajas.clear();
        importar(libro(caso.libro));
        ASSERT_EQ(ui.cajas.size(), 2) << textos().join('|').toStdString();
        EXPECT_EQ(ui.cajas[1].icono, Icono::Error);
        EXPECT_TRUE(ui.cajas[1].texto.contains(QString::fromUtf8(caso.texto)))
            << ui.cajas[1].texto.toStdString();
        EXPECT_EQ(columna("ARTICULO_ID"), antes);
        EXPECT_EQ(prueba::leerUno(empresa(), QStringLiteral("select count(*) from "
                                                            "ZELVAN_ETIQUETADO_DET where "
                                                            "ID_TRANSACCION = %1")
                                                 .arg(w->lista().idEquipo()))
                      .toInt(),
                  antes.size());
        EXPECT_TRUE(w->ocupado().Idle());
        EXPECT_FALSE(c<QWidget>("pPieProgreso")->isVisible());
    }
}

// A file that is no workbook: the reader's error, naming the file; the list as it was.
TEST_F(RutaPersonalizarTest, ArchivoIlegibleDejaLaLista) {
    iniciar(false);
    mostrar("tPersonalizar");
    importar(libro("titulos.xlsx"));
    const QString falso = libro("falso.xlsx");
    {
        QFile f(falso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write("Clave,Barras,Descripcion\n"), 25);
    }
    ui.cajas.clear();
    importar(falso);
    ASSERT_EQ(ui.cajas.size(), 2);
    EXPECT_EQ(ui.cajas[1].icono, Icono::Error);
    EXPECT_TRUE(ui.cajas[1].texto.contains("falso.xlsx")) << ui.cajas[1].texto.toStdString();
    EXPECT_EQ(filas(), 4);
    EXPECT_FALSE(c<QWidget>("pPieProgreso")->isVisible());
    EXPECT_TRUE(w->ocupado().Idle());
}

// While the import runs the window repaints and "Cancelar" answers, but the other list
// commands are refused; the rows read before the cancel stay.
TEST_F(RutaPersonalizarTest, CancelarConservaLasFilasYLaListaQuedaBloqueada) {
    iniciar(false);
    mostrar("tPersonalizar");
    c<QLineEdit>("edPClvBarra")->setText("990001");
    c<QLineEdit>("edPDescripcion")->setText("Caja de regalo");
    bool visto = false;
    // Armed when the question shows, so it fires at the import's first pause.
    ui.alMostrar = [&](const plataforma::UiPrueba::Caja&) {
        ui.alMostrar = nullptr;
        QTimer::singleShot(0, &*w, [&] {
            visto = c<QWidget>("pPieProgreso")->isVisible();
            clic("btnPersonalizarAdd");
            clic("btnLimpiarListadoP");
            clic("btnImportarP");
            clic("btnCancelar");
        });
    };
    const int antes = ui.eventosProcesados;
    importar(libro("largo.xlsx"));
    EXPECT_TRUE(visto);
    EXPECT_GT(ui.eventosProcesados, antes);
    EXPECT_EQ(textos(), (QStringList{"El archivo debe ser en Excel, con el siguiente formato.\n"
                                     "Clave Texto, Clave Barras, Descripcion\n"
                                     "¿Confirma continuar?",
                                     "CANCELADO POR EL USUARIO", "Proceso terminado"}));
    EXPECT_EQ(ui.cajas[1].titulo, "Zelvan");
    EXPECT_EQ(columna("NOMBRE_ARTICULO"), QStringList{"Fila 1"});
    EXPECT_TRUE(w->ocupado().Idle());
    EXPECT_FALSE(c<QWidget>("pPieProgreso")->isVisible());
}

}  // namespace

// Enter in a typing field moves on to the next control, as Tab does; it presses nothing.
TEST_F(RutaPersonalizarTest, EnterPasaAlSiguienteControl) {
    iniciar(true);
    const struct {
        const char* pagina;
        std::vector<const char*> orden;
    } casos[] = {
        {"tPersonalizar", {"edPClvTexto", "edPClvBarra", "edPDescripcion", "btnPersonalizarAdd"}},
        {"Ruta", {"dbRuta", "btnRuta"}},
    };
    for (const auto& caso : casos) {
        mostrar(caso.pagina);
        c<QWidget>(caso.orden.front())->setFocus();
        for (size_t i = 1; i < caso.orden.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Return : Qt::Key_Enter);
            ASSERT_EQ(QApplication::focusWidget(), c<QWidget>(caso.orden[i])) << caso.orden[i];
        }
    }
    EXPECT_EQ(filas(), 0);
    EXPECT_TRUE(ui.cajas.isEmpty()) << textos().join('|').toStdString();
}
