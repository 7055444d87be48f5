// Every statement the program sends on the list table finds its rows through an index: the
// table holds every workstation's list, and a natural scan reads all of them. The main window
// signed in to a company whose list table holds other workstations' rows; the list's commands
// run as the window runs them; then each statement built on the window's connection, and each
// one it prepared, is prepared again and its plan read. The label data procedure's own read is
// not in any plan the client sees: the engine's count of sequential reads of the table over the
// whole session must be zero too.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "TfrmEtiquetado.h"
#include "admin/TfrmReportes.h"
#include "database/EmpresaInstalada.h"
#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/ScriptSql.h"
#include "fb/Transaccion.h"
#include "labels/ListaEtiquetas.h"
#include "labels/ModeloListado.h"
#include "platform/UiPrueba.h"
#include "session/DM.h"
#include "support/BaseErp.h"
#include "support/BaseTemporal.h"
#include "support/EquipoLocal.h"
#include "support/Ingreso.h"
#include "support/Modales.h"

using plataforma::Boton;
using prueba::control;

namespace {

const QString kTabla = QStringLiteral("ZELVAN_ETIQUETADO_DET");

QString leerRecurso(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The names the list table goes by in `sql`: its own and its alias, if it has one.
QSet<QString> nombresDeLaTabla(const QString& sql) {
    static const QSet<QString> kNoAlias{"WHERE", "SET",  "ORDER", "GROUP", "VALUES",
                                        "ROWS",  "JOIN", "INNER", "LEFT",  "UNION"};
    static const QRegularExpression uso(
        QStringLiteral(R"(\bZELVAN_ETIQUETADO_DET\b(?!\.)(?:\s+(?:AS\s+)?(\w+))?)"),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> nombres{kTabla};
    for (auto m = uso.globalMatch(sql); m.hasNext();) {
        const QString alias = m.next().captured(1).toUpper();
        if (!alias.isEmpty() && !kNoAlias.contains(alias))
            nombres.insert(alias);
    }
    return nombres;
}

// The streams of the plan that scan the list table whole.
QStringList escaneosNaturales(const QString& sql, const QString& plan) {
    static const QRegularExpression natural(QStringLiteral(R"(([\w$]+) NATURAL)"));
    const QSet<QString> nombres = nombresDeLaTabla(sql);
    QStringList r;
    for (auto m = natural.globalMatch(plan); m.hasNext();) {
        const QString nombre = m.next().captured(1).toUpper();
        if (nombres.contains(nombre))
            r << nombre;
    }
    return r;
}

class PlanesListaTest : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = prueba::prepararEquipo(dir.path(), carpeta);
        prueba::crearEmpresaInstalada(empresa());
        fb::Conexion cx(prueba::parametrosLocales(empresa()));
        fb::Transaccion t(cx);
        for (const QString& script : {erp::kVendedoresConf, erp::kVendedoresConfDatos}) {
            const auto r = fb::ScriptSql::ejecutar(leerRecurso(script), t, true);
            ASSERT_TRUE(r.exito()) << r.resumen().toStdString();
        }
        // Other workstations' lists, among them rows of the articles and customers used here.
        const auto r = fb::ScriptSql::ejecutar(
            "SET TERM ^ ;\n"
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN\n"
            "  WHILE (I < 3000) DO BEGIN\n"
            "    INSERT INTO ZELVAN_ETIQUETADO_DET (ZELVAN_ETIQ_DET_ID, ID_TRANSACCION,\n"
            "      ARTICULO_ID, NUM_ETIQUTA, NOMBRE_ARTICULO, UNIDAD_VENTA, NOTA_MANUAL)\n"
            "    VALUES (-1, 1 + MOD(:I, 20), 1001 + MOD(:I, 5), 1, 'Otro', 'PZA', '');\n"
            "    I = I + 1;\n"
            "  END\n"
            "END^\n",
            t, true);
        ASSERT_TRUE(r.exito()) << r.resumen().toStdString();
        t.commit();

        ui.impresorasFijas = QStringList{QStringLiteral("Prueba")};
        w.emplace(dm);
        ASSERT_TRUE(prueba::ingresar(*w, modales, ui));
        dm.fdConexion.setAlPreparar([this](const QString& sql) { preparadas << sql; });
    }
    void TearDown() override {
        w.reset();
        if (!anterior.isEmpty())
            QDir::setCurrent(anterior);
    }

    QString empresa() const { return carpeta.rutaEmpresa("EMPRESA_A"); }
    template <typename T>
    T* c(const char* nombre) {
        return control<T>(*w, nombre);
    }
    void mostrar(const char* pagina) { prueba::mostrarPagina(*w, pagina); }
    void clic(const char* boton) { QTest::mouseClick(c<QAbstractButton>(boton), Qt::LeftButton); }

    QTemporaryDir dir;
    QString anterior;
    erp::CarpetaErp carpeta{dir.filePath("datos")};
    plataforma::UiPrueba ui;
    sesion::TDM dm{ui};
    prueba::Modales modales;
    std::optional<TfrmEtiquetado> w;
    QStringList preparadas;
};

}  // namespace

TEST_F(PlanesListaTest, NingunaSentenciaRecorreLaTablaDeLaLista) {
    etiquetas::ListaEtiquetas& lista = w->lista();
    const int equipo = lista.idEquipo();

    // The list's own commands: adds, refresh, a grid edit saved, both changes for all rows,
    // a clear.
    ASSERT_GT(lista.AgregarArticulo(1001, 2, "", "", "", QDate::currentDate()), 0);
    lista.AgregarArtuculoSinCommit(1002, 1, "nota", "L-1", "L", QDate::currentDate());
    lista.ActualizarListado();
    etiquetas::ModeloListado& modelo = lista.modelo();
    ASSERT_EQ(modelo.rowCount(), 2);
    ASSERT_TRUE(modelo.setData(modelo.index(0, etiquetas::ModeloListado::NumEtiquta), 5));
    lista.GuardarCambios();
    ui.respuestas.enqueue(Boton::Si);
    lista.btnEtiquetaTodosClick();
    ui.respuestas.enqueue(Boton::Si);
    lista.btnObservacionTodosClick();

    // What a print run and the designer's preview read for these rows.
    const QString plantilla =
        "select * from ZELVAN_ETIQUETADO_INFO(:N_TRANSACCION_ID, :N_ZELVAN_ETIQ_DET_ID, "
        ":C_NOTA_MANUAL)";
    for (int fila = 0; fila < modelo.rowCount(); ++fila) {
        fb::Consulta q(dm.fdConexion, dm.fdTrans);
        q.setSql(plantilla);
        q.setParam("N_TRANSACCION_ID", equipo);
        q.setParam("N_ZELVAN_ETIQ_DET_ID", modelo.idFila(fila));
        q.setParam("C_NOTA_MANUAL", "");
        q.open();
        EXPECT_EQ(q.recordCount(), 1);
    }
    EXPECT_EQ(filasDeLista(dm.fdConexion, dm.fdTrans, equipo).leer().size(), 2);
    lista.LimpiarLista();

    // The route load's duplicate check and insert, a custom label's.
    mostrar("Ruta");
    auto* dato = c<QComboBox>("dbRuta");
    dato->setCurrentIndex(dato->findText("Juan Pérez"));
    ASSERT_GE(dato->currentIndex(), 0);
    clic("btnRuta");
    EXPECT_GT(modelo.rowCount(), 0);
    mostrar("tPersonalizar");
    c<QLineEdit>("edPClvBarra")->setText("7500001");
    c<QLineEdit>("edPDescripcion")->setText("Caja de regalo");
    clic("btnPersonalizarAdd");
    EXPECT_EQ(modelo.rowCount(), 1);

    QStringList textos = preparadas + dm.fdConexion.sentencias();
    textos.removeDuplicates();
    int revisadas = 0;
    fb::Conexion cx(prueba::parametrosLocales(empresa()));
    fb::Transaccion t(cx);
    for (const QString& sql : textos) {
        if (!sql.contains(kTabla, Qt::CaseInsensitive) || sql.trimmed().isEmpty())
            continue;
        fb::Consulta q(cx, t);
        q.setSql(sql);
        const QString plan = q.plan();
        ++revisadas;
        EXPECT_TRUE(escaneosNaturales(sql, plan).isEmpty()) << sql.toStdString() << "\n"
                                                            << plan.toStdString();
    }
    // The add, the grid query, the edit's update, the two changes for all, the clear, the
    // route's check and insert, the custom label's check and insert, the collector's delete,
    // the designer's rows, at least.
    EXPECT_GE(revisadas, 12);

    // The session's own reads, the label data procedure's included.
    fb::Transaccion lectura(dm.fdConexion);
    fb::Consulta q(dm.fdConexion, lectura);
    q.setSql(
        "select coalesce(sum(R.MON$RECORD_SEQ_READS), 0) as SECUENCIALES, "
        "coalesce(sum(R.MON$RECORD_IDX_READS), 0) as POR_INDICE "
        "from MON$TABLE_STATS T join MON$RECORD_STATS R on R.MON$STAT_ID = T.MON$RECORD_STAT_ID "
        "join MON$ATTACHMENTS A on A.MON$STAT_ID = T.MON$STAT_ID "
        "where A.MON$ATTACHMENT_ID = CURRENT_CONNECTION and T.MON$TABLE_NAME = :c_tabla");
    q.setParam("c_tabla", kTabla);
    q.open();
    EXPECT_EQ(q.fieldByName("SECUENCIALES").toLongLong(), 0);
    EXPECT_GT(q.fieldByName("POR_INDICE").toLongLong(), 0);
}
