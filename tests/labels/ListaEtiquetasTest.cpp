// The working label list as the main window drives it: the list object on a stand-in company
// database (embedded engine), a grid showing it, a recording window and the message-box double.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/Transaccion.h"
#include "labels/GridEtiquetas.h"
#include "labels/ListaEtiquetas.h"
#include "labels/Ocupado.h"
#include "labels/VentanaListado.h"
#include "platform/UiPrueba.h"
#include "support/BaseErp.h"
#include "support/BaseTemporal.h"
#include "support/ImpresionQt.h"

using namespace etiquetas;
using plataforma::Boton;
using plataforma::Botones;
using plataforma::Icono;
using plataforma::UiPrueba;

namespace plataforma {
// Compares all four fields of a box (icon, title, text and buttons), so a prompt that offers other
// buttons fails EXPECT_EQ. It sits in the box's own namespace so that gtest finds it through
// argument-dependent lookup.
bool operator==(const UiPrueba::Caja& a, const UiPrueba::Caja& b) {
    return a.icono == b.icono && a.titulo == b.titulo && a.texto == b.texto &&
           a.botones == b.botones;
}
// Lets gtest print a failing box as {icon number, "title", "text", buttons as int} rather than as
// raw bytes. It is found the same way as operator==.
void PrintTo(const UiPrueba::Caja& c, std::ostream* os) {
    *os << "{" << static_cast<int>(c.icono) << ", \"" << c.titulo.toStdString() << "\", \""
        << c.texto.toStdString() << "\", " << c.botones.toInt() << "}";
}
}  // namespace plataforma

namespace {

// The workstation the list under test is built with; rows written with this id are the ones it
// lists, clears and edits.
constexpr int kEquipo = 4711;
// A second workstation's id, for a row that every operation on kEquipo's list must leave
// untouched.
constexpr int kOtroEquipo = 815;

// The main window as the list sees it: records what the list asks of it.
struct VentanaPrueba : VentanaListado {
    // Appends in call order, so an empty vector means "never called", which differs from a single
    // false.
    QVector<bool> salida;  // every call to habilitarSalida
    // Stands for the text typed in the count field; tests put invalid text here as well as
    // numbers.
    QString numEtiqueta = QStringLiteral("1");
    QString observacion;
    bool formato = false;
    // One entry per preview request: the row's database id and the note passed with it.
    QVector<std::pair<int, QString>> vistas;  // previsualizar(id, note)

    void habilitarSalida(bool h) override { salida.append(h); }
    QString textoNumEtiqueta() const override { return numEtiqueta; }
    QString textoObservacion() const override { return observacion; }
    // With false, entering the grid shows the "Seleccione un formato" box and previews nothing.
    bool hayFormatoSeleccionado() const override { return formato; }
    void previsualizar(int id, const QString& nota) override { vistas.append({id, nota}); }
};

// Each test gets a new database file in its own temporary directory, one connection, and a list
// wired to the recording window, the message-box double, the busy flags and a grid.
class ListaEtiquetasTest : public ::testing::Test {
protected:
    // The order matters: the file must exist before the connection opens, and the list takes *cx,
    // so the connection must exist before the list.
    void SetUp() override {
        ruta = dir.filePath("EMPRESA.fdb");
        // Builds the schema, the company data and the list's own objects in that file.
        erp::crearBase(ruta, {erp::kEsquemaEmpresa, erp::kDatosEmpresa, erp::kPropioLista});
        cx = std::make_unique<fb::Conexion>(prueba::parametrosLocales(ruta));
        lista = std::make_unique<ListaEtiquetas>(*cx, ventana, ui, ocupado, kEquipo);
        // The grid is attached before any refresh, so every refresh fills the model it shows.
        lista->setGrid(&grid);
        // The counters are connected only after construction, so they count only the emissions
        // that the test itself triggers.
        QObject::connect(lista.get(), &ListaEtiquetas::listadoActualizado,
                         [this] { ++actualizaciones; });
        QObject::connect(lista.get(), &ListaEtiquetas::listadoLimpiado, [this] { ++limpiezas; });
    }

    // What another session sees: committed rows only.
    QVector<QVariantList> leer(const QString& sql) {
        fb::Transaccion t(*cx);
        fb::Consulta q(*cx, t);
        q.setSql(sql);
        q.open();
        QVector<QVariantList> filas;
        // Walks the cursor from first to eof and copies every column of the current row by index.
        // A NULL therefore compares as an invalid QVariant; the expiry in the first test relies on
        // this.
        for (q.first(); !q.eof(); q.next()) {
            QVariantList f;
            for (int c = 0; c < q.filas().columnas().size(); ++c)
                f.append(q.filas().valor(q.fila(), c));
            filas.append(f);
        }
        return filas;
    }
    // Keeps the first column of each row. For example, after LimpiarLista, "select ID_TRANSACCION
    // …" gives {815}.
    QVariantList columna(const QString& sql) {
        QVariantList v;
        for (const QVariantList& f : leer(sql)) v.append(f.value(0));
        return v;
    }
    // Runs one statement that returns no rows: setup data, and changes made behind the list's
    // back.
    void ejecutar(const QString& sql) {
        fb::Transaccion t(*cx);
        fb::Consulta q(*cx, t);
        q.setSql(sql);
        q.execSql();
    }
    // A list of three rows of this workstation and one of another, shown in the grid.
    void listaDeTres() {
        // Three articles with one label each, dated 2 Jan 2025. A result of 0 means the add
        // failed, as the unknown-article test shows.
        for (int articulo : {1001, 1002, 1004})
            ASSERT_NE(lista->AgregarArticulo(articulo, 1, "", "", "", QDate(2025, 1, 2)), 0);
        // The other workstation's row has count 3 and note 'ajena', so in ordered reads it stands
        // apart from this workstation's values.
        ejecutar(QStringLiteral("insert into ZELVAN_ETIQUETADO_DET (ZELVAN_ETIQ_DET_ID, "
                                "ID_TRANSACCION, ARTICULO_ID, NUM_ETIQUTA, NOTA_MANUAL) "
                                "values (-1, %1, 1001, 3, 'ajena')")
                     .arg(kOtroEquipo));
        lista->ActualizarListado();
        // Three rows, not four: the refresh lists only kEquipo's rows.
        ASSERT_EQ(lista->modelo().rowCount(), 3);
    }
    // Clears any leftover answers so that one case's answer cannot reply to the next prompt; the
    // double hands out answers in queue order.
    void responder(std::initializer_list<Boton> respuestas) {
        ui.respuestas.clear();
        for (Boton b : respuestas) ui.respuestas.enqueue(b);
    }
    QModelIndex celda(int fila, int columna) { return lista->modelo().index(fila, columna); }

    // Members are destroyed in reverse order, so the list goes first, before the window, double,
    // flags and grid it refers to. The temporary directory and its database file go last, after
    // the connection.
    QTemporaryDir dir;
    QString ruta;
    std::unique_ptr<fb::Conexion> cx;
    UiPrueba ui;
    Ocupado ocupado;
    VentanaPrueba ventana;
    int actualizaciones = 0;  // listadoActualizado signals
    int limpiezas = 0;        // listadoLimpiado signals
    GridEtiquetas grid;
    std::unique_ptr<ListaEtiquetas> lista;
};

// The title of every list box except the format warning, which is titled just "Zelvan".
const QString kZelvanEtiquetado = QStringLiteral("Zelvan Etiquetado");

// Types into a widget as a keyboard would, accented letters included.
void teclear(QWidget* w, const QString& texto) {
    // Sends a press and a release per character, with key code 0 and the character as the event
    // text. The editor therefore inserts the text itself; for example, "Frágil" arrives as six
    // characters, á included.
    for (QChar ch : texto) {
        QKeyEvent pulsa(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QKeyEvent suelta(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &pulsa);
        QApplication::sendEvent(w, &suelta);
    }
}

}  // namespace

TEST_F(ListaEtiquetasTest, AgregarGuardaLaFilaConSusClavesYDevuelveSuIdentificador) {
    // Bar codes are looked up in key role 18, which is why 7501000000011 and 7501000000035 are
    // expected below.
    ejecutar(
        "update ZELVAN_ETIQUETADO_CONF set VALOR_INT = 18 where CONFIGURACION = "
        "'CLAVE_BARRAS'");
    // A null note, lot, type and date: the first three are stored as "", and the expiry as NULL
    // (QVariant() in filas[0]).
    const int a = lista->AgregarArticulo(1001, 2, QString(), QString(), QString(), QDate());
    const int b = lista->AgregarArticulo(1001, 1, "Oferta", "L-7", "L", QDate(2026, 3, 31));
    // 1003 has no key of the text role: it comes with an empty one all the same.
    const int c = lista->AgregarArticulo(1003, 1, "", "", "", QDate(2025, 1, 2));
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_NE(a, b);
    // Valid adds show no box.
    EXPECT_TRUE(ui.cajas.isEmpty());

    // Committed (another session sees them), and the grid was not refreshed by the adds.
    EXPECT_EQ(lista->modelo().rowCount(), 0);
    const auto filas = leer(
        QStringLiteral("select ZELVAN_ETIQ_DET_ID, ID_TRANSACCION, ARTICULO_ID, NUM_ETIQUTA, "
                       "CLAVE_TEXTO, CLAVE_BARRAS, NOMBRE_ARTICULO, UNIDAD_VENTA, NOTA_MANUAL, "
                       "SERIE_LOTE, CADUCIDAD, TIPO from ZELVAN_ETIQUETADO_DET "
                       "order by ZELVAN_ETIQ_DET_ID"));
    // One row per add, the duplicate article 1001 included.
    ASSERT_EQ(filas.size(), 3);
    EXPECT_EQ(filas[0], (QVariantList{a, kEquipo, 1001, 2, "TOR-014", "7501000000011",
                                      "Tornillo 1/4", "PZA", "", "", QVariant(), ""}));
    EXPECT_EQ(filas[1],
              (QVariantList{b, kEquipo, 1001, 1, "TOR-014", "7501000000011", "Tornillo 1/4", "PZA",
                            "Oferta", "L-7", QDate(2026, 3, 31), "L"}));
    EXPECT_EQ(filas[2][0], c);
    EXPECT_EQ(filas[2][4], QString(""));
    EXPECT_EQ(filas[2][5], QString("7501000000035"));
}

TEST_F(ListaEtiquetasTest, UnArticuloQueNoExisteLoDiceYNoAgregaNada) {
    // Both add variants return 0 for an unknown article, and each shows the same warning. That is
    // why the same box is expected twice.
    EXPECT_EQ(lista->AgregarArticulo(999999, 1, "", "", "", QDate()), 0);
    EXPECT_EQ(lista->AgregarArtuculoSinCommit(999999, 1, "", "", "", QDate()), 0);
    const UiPrueba::Caja caja{Icono::Advertencia, kZelvanEtiquetado,
                              QStringLiteral("El artículo no se encuentro."), Boton::Ok};
    EXPECT_EQ(ui.cajas, (QVector<UiPrueba::Caja>{caja, caja}));
    // Commits the list's own transaction, so any row the no-commit add had left would become
    // visible. The table stays empty.
    lista->fdTrans.commit();
    EXPECT_TRUE(leer("select * from ZELVAN_ETIQUETADO_DET").isEmpty());
}

// Each add commits the row of the add before it; only the loop's last row waits for the caller.
TEST_F(ListaEtiquetasTest, SinCommitConfirmaLaFilaAnteriorYDejaLaUltimaAlLlamador) {
    int ids[3];
    for (int i = 0; i < 3; ++i)
        ids[i] = lista->AgregarArtuculoSinCommit(1001 + i, 1, "", "", "", QDate(2025, 1, 2));
    const QString sql = "select ZELVAN_ETIQ_DET_ID from ZELVAN_ETIQUETADO_DET order by 1";
    // After three adds, only the first two ids are visible to a reader.
    EXPECT_EQ(columna(sql), (QVariantList{ids[0], ids[1]}));
    lista->fdTrans.commit();
    // Committing the list's transaction makes the third row visible too.
    EXPECT_EQ(columna(sql), (QVariantList{ids[0], ids[1], ids[2]}));
}

TEST_F(ListaEtiquetasTest, ActualizarMuestraLasFilasDelEquipoConSuCuentaAlPie) {
    // Even an empty list emits listadoActualizado once per refresh.
    lista->ActualizarListado();
    // An empty list: "Reg.0", and the output buttons are left as they were.
    EXPECT_EQ(grid.textoPie(ModeloListado::ClaveTexto), "Reg.0");
    EXPECT_TRUE(ventana.salida.isEmpty());
    EXPECT_EQ(actualizaciones, 1);

    listaDeTres();
    EXPECT_EQ(grid.textoPie(ModeloListado::ClaveTexto), "Reg.3");
    EXPECT_EQ(grid.textoPie(ModeloListado::NombreArticulo), "");
    // With rows present, the refresh calls habilitarSalida(true) exactly once.
    EXPECT_EQ(ventana.salida, QVector<bool>{true});
    EXPECT_EQ(actualizaciones, 2);
    EXPECT_EQ(celda(0, ModeloListado::NombreArticulo).data().toString(), "Tornillo 1/4");
    // The expiry is shown as day/month/year: 2 Jan 2025 becomes "02/01/2025".
    EXPECT_EQ(celda(0, ModeloListado::Caducidad).data().toString(), "02/01/2025");
}

TEST_F(ListaEtiquetasTest, LimpiarBorraSoloEsteEquipoApagaLaSalidaYOcultaLotes) {
    listaDeTres();
    ASSERT_TRUE(grid.columnasLotesVisibles());
    // Clears the earlier calls so that only those made by LimpiarLista are checked.
    ventana.salida.clear();

    lista->LimpiarLista();
    // Only the kOtroEquipo row survives the clear.
    EXPECT_EQ(columna("select ID_TRANSACCION from ZELVAN_ETIQUETADO_DET"),
              QVariantList{kOtroEquipo});
    EXPECT_EQ(ventana.salida, QVector<bool>{false});
    EXPECT_FALSE(lista->listadoAbierto());
    EXPECT_EQ(grid.model()->rowCount(), 0);
    EXPECT_EQ(limpiezas, 1);
    EXPECT_FALSE(grid.columnasLotesVisibles());
    // The list's transaction is still active after the clear, ready for the next adds.
    EXPECT_TRUE(lista->fdTrans.active());
    EXPECT_TRUE(ui.cajas.isEmpty());

    // A lots-and-serials load shows them again.
    lista->MostrarColumnasLotes(true);
    EXPECT_TRUE(grid.columnasLotesVisibles());
}

TEST_F(ListaEtiquetasTest, CambiarNumeroDeEtiquetasDeTodas) {
    const UiPrueba::Caja pregunta{
        Icono::Informacion, kZelvanEtiquetado,
        QStringLiteral("¿Confirma aplicar el numero de etiquetas a todo el listado?"),
        Boton::Si | Boton::No};
    struct Caso {
        QString texto;
        Boton respuesta;
        // Ordered by ID_TRANSACCION descending, this workstation's three counts come first and the
        // other workstation's 3 comes last.
        QVariantList esperado;  // this workstation's counts, then the other's
        QVector<UiPrueba::Caja> cajas;
    };
    // " 7" (with a leading blank) is applied to all three rows after "Si". "No" leaves them at 1.
    // "x7" and "" are refused with an error box and no question. The other workstation keeps 3 in
    // every case.
    const QVector<Caso> casos{
        {" 7", Boton::Si, {7, 7, 7, 3}, {pregunta}},
        {"7", Boton::No, {1, 1, 1, 3}, {pregunta}},
        {"x7",
         Boton::Si,
         {1, 1, 1, 3},
         {{Icono::Error, kZelvanEtiquetado, "'x7' no es un valor entero válido.", Boton::Ok}}},
        {"",
         Boton::Si,
         {1, 1, 1, 3},
         {{Icono::Error, kZelvanEtiquetado, "'' no es un valor entero válido.", Boton::Ok}}},
    };
    listaDeTres();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto.toStdString());
        // Each case starts from counts of 1 and a refreshed grid, so it does not depend on the
        // case before it.
        ejecutar("update ZELVAN_ETIQUETADO_DET set NUM_ETIQUTA = 1 where ID_TRANSACCION = 4711");
        lista->ActualizarListado();
        // Each case compares only the boxes it produced itself.
        ui.cajas.clear();
        responder({caso.respuesta});
        ventana.numEtiqueta = caso.texto;
        lista->btnEtiquetaTodosClick();
        EXPECT_EQ(ui.cajas, caso.cajas);
        EXPECT_EQ(columna("select NUM_ETIQUTA from ZELVAN_ETIQUETADO_DET "
                          "order by ID_TRANSACCION desc, ZELVAN_ETIQ_DET_ID"),
                  caso.esperado);
        // The grid shows what the database holds.
        EXPECT_EQ(celda(2, ModeloListado::NumEtiquta).data(), caso.esperado[2]);
    }
}

TEST_F(ListaEtiquetasTest, CambiarObservacionDeTodasAunVacia) {
    listaDeTres();
    // The 'previa' notes make a blank note that was applied tell apart from no change at all.
    ejecutar(
        "update ZELVAN_ETIQUETADO_DET set NOTA_MANUAL = 'previa' where ID_TRANSACCION = "
        "4711");
    const QString sql =
        "select NOTA_MANUAL from ZELVAN_ETIQUETADO_DET "
        "order by ID_TRANSACCION desc, ZELVAN_ETIQ_DET_ID";

    ventana.observacion = "";
    // Answering "No" leaves every note as it was.
    responder({Boton::No});
    lista->btnObservacionTodosClick();
    EXPECT_EQ(columna(sql), (QVariantList{"previa", "previa", "previa", "ajena"}));

    // Answering "Si" with empty text blanks all three notes: an empty observation is not refused.
    responder({Boton::Si});
    lista->btnObservacionTodosClick();
    EXPECT_EQ(columna(sql), (QVariantList{"", "", "", "ajena"}));
    const UiPrueba::Caja pregunta{
        Icono::Informacion, kZelvanEtiquetado,
        QStringLiteral("¿Confirma aplicar Observación a todo el listado?"), Boton::Si | Boton::No};
    // Both clicks asked the same question, and neither showed an error.
    EXPECT_EQ(ui.cajas, (QVector<UiPrueba::Caja>{pregunta, pregunta}));
}

// An edit typed into the grid reaches the row when the output saves; a refresh before that
// (another add) drops it.
TEST_F(ListaEtiquetasTest, UnaEdicionDelGridSeGuardaAlRefrescarYAlSalir) {
    listaDeTres();
    grid.show();
    // Uses the row's database id, so the row is read back whatever the grid order.
    const int id = lista->modelo().idFila(1);
    const QString sql = QStringLiteral(
                            "select NUM_ETIQUTA, NOTA_MANUAL from "
                            "ZELVAN_ETIQUETADO_DET where ZELVAN_ETIQ_DET_ID = %1")
                            .arg(id);

    // Another article added (a scan, say) refreshes the list: the count typed stays.
    ASSERT_TRUE(lista->modelo().setData(celda(1, ModeloListado::NumEtiquta), 5));
    lista->AgregarArticulo(1005, 1, "", "", "", QDate(2025, 1, 2));
    lista->ActualizarListado();
    // The refresh wrote the pending count before reading again, so both the database and the model
    // hold 5.
    EXPECT_EQ(leer(sql), (QVector<QVariantList>{{5, ""}}));
    EXPECT_EQ(lista->modelo().numEtiquetas(1), 5);

    // Typed into the open editors; the last one is still open when the output saves.
    grid.setCurrentIndex(celda(1, ModeloListado::NumEtiquta));
    ASSERT_NE(grid.indexWidget(grid.currentIndex()), nullptr);
    // Ctrl+A selects the 5 already there, so the typed "4" replaces it instead of making 54.
    QTest::keyClick(grid.indexWidget(grid.currentIndex()), Qt::Key_A, Qt::ControlModifier);
    teclear(grid.indexWidget(grid.currentIndex()), "4");
    grid.setCurrentIndex(celda(1, ModeloListado::NotaManual));
    ASSERT_NE(grid.indexWidget(grid.currentIndex()), nullptr);
    teclear(grid.indexWidget(grid.currentIndex()), "Frágil");
    // The note editor is still open; the save takes its text as well as the count.
    lista->GuardarCambios();
    EXPECT_EQ(leer(sql), (QVector<QVariantList>{{4, "Frágil"}}));
    // No pending edits remain after the save.
    EXPECT_FALSE(lista->fdListado.filas().hayCambios());
    // Four rows: the three from listaDeTres plus 1005.
    EXPECT_EQ(lista->modelo().rowCount(), 4);
}

// The collector writes the same rows from outside. An edit of a row it changed since the grid
// read it is not written; the other edits are, and the collector's work stays.
TEST_F(ListaEtiquetasTest, UnaFilaCambiadaPorElColectorConservaSuCambio) {
    listaDeTres();
    const int idA = lista->modelo().idFila(0), idB = lista->modelo().idFila(1);
    {
        // A second connection plays the collector; it commits before the list saves.
        fb::Conexion colector(prueba::parametrosLocales(ruta));
        fb::Transaccion t(colector);
        fb::Consulta q(colector, t);
        // Changes idA's count after the grid has read it.
        q.setSql(QStringLiteral("update ZELVAN_ETIQUETADO_DET set NUM_ETIQUTA = 9 "
                                "where ZELVAN_ETIQ_DET_ID = %1")
                     .arg(idA));
        q.execSql();
        // Adds a new kEquipo row; the list picks it up when it re-reads after the save.
        q.setSql(
            QStringLiteral("insert into ZELVAN_ETIQUETADO_DET (ZELVAN_ETIQ_DET_ID, "
                           "ID_TRANSACCION, ARTICULO_ID, NUM_ETIQUTA) values (-1, %1, 1006, 2)")
                .arg(kEquipo));
        q.execSql();
        t.commit();
    }
    // A note edit on idA, the row the collector changed, and a count edit on idB, which it did not
    // change.
    lista->modelo().setData(celda(0, ModeloListado::NotaManual), "mía");
    lista->modelo().setData(celda(1, ModeloListado::NumEtiquta), 6);
    lista->GuardarCambios();

    const auto fila = [&](int id) {
        return leer(QStringLiteral("select NUM_ETIQUTA, NOTA_MANUAL from ZELVAN_ETIQUETADO_DET "
                                   "where ZELVAN_ETIQ_DET_ID = %1")
                        .arg(id));
    };
    // idA keeps the collector's 9 and an empty note: the list's note edit is not written.
    EXPECT_EQ(fila(idA), (QVector<QVariantList>{{9, ""}}));
    EXPECT_EQ(fila(idB), (QVector<QVariantList>{{6, ""}}));
    // Four rows: the save re-reads the list and shows the collector's new row.
    EXPECT_EQ(lista->modelo().rowCount(), 4);
    // The edit that could not be written is named, not dropped in silence.
    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(ui.cajas[0].icono, Icono::Advertencia);
    EXPECT_TRUE(ui.cajas[0].texto.startsWith(ListaEtiquetas::kCambiosNoGuardados));
    // The warning names the dropped edit by the article's name.
    EXPECT_TRUE(ui.cajas[0].texto.contains("Tornillo 1/4")) << ui.cajas[0].texto.toStdString();
}

// A row another workstation holds locked cannot be written; every other edit still is.
TEST_F(ListaEtiquetasTest, UnaFilaBloqueadaNoDetieneLasDemasEdiciones) {
    listaDeTres();
    const int idA = lista->modelo().idFila(0), idC = lista->modelo().idFila(2);
    // The other connection's uncommitted update keeps idC's row locked for the whole save.
    fb::Conexion otra(prueba::parametrosLocales(ruta));
    fb::Transaccion t(otra);
    fb::Consulta q(otra, t);
    q.setSql(QStringLiteral("update ZELVAN_ETIQUETADO_DET set NOTA_MANUAL = 'ocupada' "
                            "where ZELVAN_ETIQ_DET_ID = %1")
                 .arg(idC));
    q.execSql();  // held, not committed

    lista->modelo().setData(celda(0, ModeloListado::NumEtiquta), 7);
    lista->modelo().setData(celda(2, ModeloListado::NumEtiquta), 8);
    // The rollback comes only after the save, so the save meets the lock.
    lista->GuardarCambios();
    t.rollback();

    // idA's edit is written even though idC's edit failed.
    EXPECT_EQ(columna(QStringLiteral("select NUM_ETIQUTA from ZELVAN_ETIQUETADO_DET where "
                                     "ZELVAN_ETIQ_DET_ID = %1")
                          .arg(idA)),
              QVariantList{7});
    // A single warning, for idC's edit only.
    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_TRUE(ui.cajas[0].texto.startsWith(ListaEtiquetas::kCambiosNoGuardados));
}

// While a load, a print or a cancel holds its flag, the list commands do nothing and say
// nothing; the adds and the refresh still work.
TEST_F(ListaEtiquetasTest, LosComandosNoHacenNadaMientrasHayAlgoEnCurso) {
    listaDeTres();
    ventana.salida.clear();
    ventana.numEtiqueta = "8";
    ventana.observacion = "nada";
    // Four "Si" answers are queued so that any command that asked would go on and act; the checks
    // show that none asked.
    responder({Boton::Si, Boton::Si, Boton::Si, Boton::Si});
    const auto antes = leer("select * from ZELVAN_ETIQUETADO_DET");
    // Tries each busy flag on its own; limpiar clears them all first.
    for (bool Ocupado::*bandera : {&Ocupado::cargando, &Ocupado::imprimiendo, &Ocupado::cancelar}) {
        ocupado.limpiar();
        ocupado.*bandera = true;
        ASSERT_FALSE(ocupado.Idle());
        lista->LimpiarLista();
        lista->btnEtiquetaTodosClick();
        lista->btnObservacionTodosClick();
        lista->wdgDatosEnter();
        // After each command has run, the table is unchanged, no box, window call or clear signal
        // has happened, and the lot columns are still shown (a clear would hide them).
        EXPECT_EQ(leer("select * from ZELVAN_ETIQUETADO_DET"), antes);
        EXPECT_TRUE(ui.cajas.isEmpty());
        EXPECT_TRUE(ventana.salida.isEmpty());
        EXPECT_TRUE(ventana.vistas.isEmpty());
        EXPECT_EQ(limpiezas, 0);
        EXPECT_TRUE(grid.columnasLotesVisibles());
    }
    // The last flag set, cancelar, is still on here, yet the add and the refresh work. The
    // duplicate article 1002 becomes a fourth row.
    EXPECT_NE(lista->AgregarArticulo(1002, 1, "", "", "", QDate()), 0);
    lista->ActualizarListado();
    EXPECT_EQ(lista->modelo().rowCount(), 4);

    ocupado.limpiar();
    {
        // MarcaOcupado raises the flag for its scope and lowers it when destroyed.
        MarcaOcupado marca(ocupado.imprimiendo);
        EXPECT_FALSE(ocupado.Idle());
    }
    EXPECT_TRUE(ocupado.Idle());
}

TEST_F(ListaEtiquetasTest, EntrarAlGridMuestraLaFilaActualOPideFormato) {
    // Nothing to show before the list is read.
    lista->wdgDatosEnter();
    EXPECT_TRUE(ui.cajas.isEmpty());

    listaDeTres();
    // An article-0 row of this workstation, with unit 'PERSONALIZAR', as the fourth row.
    ejecutar(
        "insert into ZELVAN_ETIQUETADO_DET (ZELVAN_ETIQ_DET_ID, ID_TRANSACCION, "
        "ARTICULO_ID, NUM_ETIQUTA, NOMBRE_ARTICULO, UNIDAD_VENTA) "
        "values (-1, 4711, 0, 1, 'Libre', 'PERSONALIZAR')");
    // Notes become 'n' plus the article id (n1001, n1002, n1004, n0), so each preview shows which
    // row it came from.
    ejecutar("update ZELVAN_ETIQUETADO_DET set NOTA_MANUAL = 'n' || ARTICULO_ID");
    lista->ActualizarListado();

    // Without a format selected, entering shows the warning titled "Zelvan" and previews nothing.
    lista->wdgDatosEnter();
    EXPECT_EQ(ui.cajas, (QVector<UiPrueba::Caja>{
                            {Icono::Advertencia, "Zelvan", "Seleccione un formato", Boton::Ok}}));
    EXPECT_TRUE(ventana.vistas.isEmpty());

    ventana.formato = true;
    lista->wdgDatosEnter();  // no current cell: the first row
    grid.setCurrentIndex(celda(2, ModeloListado::ClaveTexto));
    lista->wdgDatosEnter();
    // Row 3 is the article-0 row: no preview, and no further box, since cajas stays at 1.
    grid.setCurrentIndex(celda(3, ModeloListado::ClaveTexto));  // article 0: not shown
    lista->wdgDatosEnter();
    using Vista = std::pair<int, QString>;
    EXPECT_EQ(ventana.vistas, (QVector<Vista>{{lista->modelo().idFila(0), "n1001"},
                                              {lista->modelo().idFila(2), "n1004"}}));
    EXPECT_EQ(ui.cajas.size(), 1);
}

// Entering is the focus coming from another control; coming back to the window (after a
// message box) or moving inside the grid is not.
TEST_F(ListaEtiquetasTest, ElGridAvisaSoloCuandoElFocoLlegaDeFuera) {
    listaDeTres();
    QWidget ventanaQt;
    auto* uno = new QLineEdit(&ventanaQt);
    auto* otro = new QLineEdit(&ventanaQt);
    auto* g = new GridEtiquetas(&ventanaQt);
    lista->setGrid(g);
    ventanaQt.show();
    ventanaQt.activateWindow();
    // Focus events only reach an active window, so the test waits until the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventanaQt));

    uno->setFocus(Qt::OtherFocusReason);
    // Tab from another control counts as entering: the first notice.
    g->setFocus(Qt::TabFocusReason);                          // entering
    // The editor of the new current cell takes the focus; focus moving back to the grid from that
    // editor does not count.
    g->setCurrentIndex(celda(1, ModeloListado::NotaManual));  // its editor takes the focus
    ASSERT_NE(g->indexWidget(g->currentIndex()), nullptr);
    g->setFocus(Qt::OtherFocusReason);
    otro->setFocus(Qt::OtherFocusReason);
    // A synthetic return to the window (ActiveWindowFocusReason) does not count.
    QFocusEvent regreso(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(g, &regreso);
    uno->setFocus(Qt::OtherFocusReason);
    // A mouse click from another control counts: the second notice.
    g->setFocus(Qt::MouseFocusReason);  // entering again
    QCoreApplication::processEvents();

    // No format is selected, so each counted entry shows the format warning: two boxes mean two
    // entries.
    EXPECT_EQ(ui.cajas.size(), 2);
}

TEST_F(ListaEtiquetasTest, ElGridMuestraLasNueveColumnasConSusTitulosYEdicion) {
    struct Columna {
        QString titulo;
        bool editable;
    };
    // Titles in display order. The first four columns are read-only and the last five editable;
    // "Número\nEtiquetas" puts its title on two lines.
    const QVector<Columna> columnas{
        {"Clave", false},        {"Cod. Barras", false},      {"Artículo", false},
        {"Unidad Venta", false}, {"Número\nEtiquetas", true}, {"Observación", true},
        {"Tipo", true},          {"Serie/Lote", true},        {"Caducidad", true},
    };
    listaDeTres();
    grid.show();
    const QAbstractItemModel* m = grid.model();
    ASSERT_EQ(m->columnCount(), columnas.size());
    QHeaderView* h = grid.horizontalHeader();
    for (int c = 0; c < columnas.size(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString(), columnas[c].titulo);
        EXPECT_EQ(m->flags(m->index(0, c)).testFlag(Qt::ItemIsEditable), columnas[c].editable);
        // Each section is at least as wide as its size hint, so its title is not clipped.
        EXPECT_GE(h->sectionSize(c), h->sectionSizeHint(c));  // the title fits
    }
    // The header is tall enough for two lines of the grid's font.
    EXPECT_GE(h->height(), 2 * grid.fontMetrics().height());  // two title lines
    EXPECT_GT(h->sectionSize(ModeloListado::NombreArticulo),
              2 * h->sectionSize(ModeloListado::ClaveTexto));
    // The read-only column refuses the edit, the count column refuses the non-integer "dos", and
    // neither leaves a pending change.
    EXPECT_FALSE(lista->modelo().setData(celda(0, ModeloListado::NombreArticulo), "otro"));
    EXPECT_FALSE(lista->modelo().setData(celda(0, ModeloListado::NumEtiquta), "dos"));
    EXPECT_FALSE(lista->fdListado.filas().hayCambios());
}

TEST_F(ListaEtiquetasTest, UnClicEnElTituloOrdenaYOtroInvierte) {
    listaDeTres();
    grid.show();
    QHeaderView* h = grid.horizontalHeader();
    // Clicks the middle of a section, in the coordinates of the header's viewport.
    auto clic = [&](int columna) {
        const QPoint p(h->sectionViewportPosition(columna) + h->sectionSize(columna) / 2,
                       h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
    };
    auto nombres = [&] {
        QStringList n;
        for (int f = 0; f < lista->modelo().rowCount(); ++f)
            n.append(celda(f, ModeloListado::NombreArticulo).data().toString());
        return n;
    };
    // The order as the rows were read, before any sort.
    const QStringList leidos = nombres();

    // The first click sorts ascending by name; the second click reverses it.
    clic(ModeloListado::NombreArticulo);
    EXPECT_EQ(nombres(), (QStringList{"Cable eléctrico calibre 12", "Tornillo 1/4", "Tuerca 1/4"}));
    clic(ModeloListado::NombreArticulo);
    EXPECT_EQ(nombres(), (QStringList{"Tuerca 1/4", "Tornillo 1/4", "Cable eléctrico calibre 12"}));
    // The rows' values follow their rows.
    EXPECT_EQ(celda(0, ModeloListado::ClaveTexto).data().toString(), "TUE-014");
    // The values follow their rows: after the reverse sort, row 0 is Tuerca, article 1002.
    EXPECT_EQ(lista->modelo().articuloId(0), 1002);

    // A refresh keeps the order the user chose.
    lista->AgregarArticulo(1003, 1, "", "", "", QDate());
    lista->ActualizarListado();
    EXPECT_EQ(nombres(), (QStringList{"Tuerca 1/4", "Tornillo 1/4", "Pañuelo Algodón",
                                      "Cable eléctrico calibre 12"}));
    // sort(-1) goes back to read order: the first three rows match leidos and the new row comes
    // last.
    lista->modelo().sort(-1);
    EXPECT_EQ(nombres().mid(0, 3), leidos);
}

// The note editor keeps one line: Enter does nothing and a pasted line break becomes a blank;
// a note longer than the column is cut rather than failing the save of every edit.
TEST_F(ListaEtiquetasTest, LaNotaEsUnaSolaLineaQueCabeEnLaColumna) {
    listaDeTres();
    grid.show();
    grid.setCurrentIndex(celda(0, ModeloListado::NotaManual));
    QWidget* editor = grid.indexWidget(grid.currentIndex());
    ASSERT_NE(editor, nullptr);
    // Return and Enter after "uno" neither commit nor close the editor, so the same widget stays
    // current.
    teclear(editor, "uno");
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClick(editor, Qt::Key_Enter);
    ASSERT_EQ(grid.indexWidget(grid.currentIndex()), editor);  // still editing
    // The pasted "dos\ntres" arrives with a blank in place of the line break.
    QGuiApplication::clipboard()->setText("dos\ntres");
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    // Commits the editor's text to the model: "uno" followed by "dos tres".
    grid.confirmarEdicion();
    EXPECT_EQ(lista->modelo().notaManual(0), "unodos tres");

    // 250 characters of ñ in one note; the save cuts it to the column's 200 instead of failing.
    lista->modelo().setData(celda(1, ModeloListado::NotaManual), QString(250, QChar(u'ñ')));
    lista->GuardarCambios();
    // In id order: row 0's "unodos tres" (11), the cut note (200) and row 2's empty note (0). The
    // same save also wrote row 0's note.
    EXPECT_EQ(columna("select char_length(NOTA_MANUAL) from ZELVAN_ETIQUETADO_DET "
                      "where ID_TRANSACCION = 4711 order by ZELVAN_ETIQ_DET_ID"),
              (QVariantList{11, 200, 0}));
}
