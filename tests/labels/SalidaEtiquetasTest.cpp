// Output of the working list as the main window drives it: the output commands on an installed
// company database (embedded engine), the reference templates, a recording window and the
// message-box double. PDFs are read back with poppler and zbar; printing goes to the CUPS queue
// scripts/lib/cups.sh starts (those cases skip without it).

#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QMap>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWindow>
#include <functional>
#include <memory>

#include "ImpresoraZebra.h"
#include "TrabajosCups.h"
#include "database/EmpresaInstalada.h"
#include "fb/Consulta.h"
#include "fb/Transaccion.h"
#include "historial/EscritorHistorial.h"
#include "labels/ContextoComandos.h"
#include "labels/GridEtiquetas.h"
#include "labels/ListaEtiquetas.h"
#include "labels/Ocupado.h"
#include "labels/PanelHoja.h"
#include "labels/SalidaComandos.h"
#include "labels/SalidaFunciones.h"
#include "labels/VentanaListado.h"
#include "labels/VentanaSalida.h"
#include "libro/DialogoAbrir.h"
#include "platform/Sistema.h"
#include "platform/UiPrueba.h"
#include "report/ArchivoPlantilla.h"
#include "report/FormatoPantalla.h"
#include "report/FuncionesScript.h"
#include "report/Herramientas.h"
#include "report/Salida.h"
#include "report/VistaPrevia.h"
#include "session/BarraEstado.h"
#include "session/DM.h"
#include "session/SalidaEtiquetas.h"
#include "support/BaseTemporal.h"
#include "support/ImpresionQt.h"

using namespace etiquetas;
using plataforma::Icono;
using plataforma::UiPrueba;

namespace plataforma {
bool operator==(const UiPrueba::Caja& a, const UiPrueba::Caja& b) {
    return a.icono == b.icono && a.titulo == b.titulo && a.texto == b.texto;
}
void PrintTo(const UiPrueba::Caja& c, std::ostream* os) {
    *os << "{" << static_cast<int>(c.icono) << ", \"" << c.titulo.toStdString() << "\", \""
        << c.texto.toStdString() << "\"}";
}
}  // namespace plataforma

using prueba::copiasDe;
using prueba::Trabajo;
using prueba::trabajosNuevos;
using prueba::ultimoTrabajo;

namespace {

const QString kReportes = QStringLiteral(ETIQUETADO_REPORTES);
constexpr int kEquipo = 4711;
const QString kLote = QStringLiteral("Lote:      Caducidad: ");

UiPrueba::Caja advertencia(const QString& titulo, const QString& texto) {
    return {Icono::Advertencia, titulo, texto, plataforma::Boton::Ok};
}

// The main window as the list, its output and the print history see it.
struct VentanaPrueba : VentanaListado, VentanaSalida, sesion::BarraEstado {
    void textoPanel(int panel, const QString& texto) override { paneles[panel] = texto; }
    void habilitarSalida(bool) override {}
    QString textoNumEtiqueta() const override { return QStringLiteral("1"); }
    QString textoObservacion() const override { return {}; }
    bool hayFormatoSeleccionado() const override { return !formato.isEmpty(); }
    void previsualizar(int id, const QString& nota) override { salida->previsualizar(id, nota); }

    QString formatoSeleccionado() const override { return formato; }
    void listarFormatos(const QStringList& nombres) override {
        formatos = nombres;
        formato.clear();
    }
    bool impresoraSeleccionada() const override { return !impresora.isEmpty(); }
    QString textoImpresora() const override { return impresora; }
    QWidget* contenedorVistaPrevia() override { return &panel; }
    QWidget* contenedorOpcionesSalida() override { return &opciones; }
    void mostrarProgreso(bool visible) override {
        pie.append(visible ? QStringLiteral("visible") : QStringLiteral("oculto"));
        if (!visible && alOcultar)
            alOcultar();
    }
    void setMaximoProgreso(int maximo) override {
        pie.append(QStringLiteral("max %1").arg(maximo));
    }
    void setPosicionProgreso(int p) override {
        posicion = p;
        if (alAvanzar)
            alAvanzar(p);
    }
    void setUnidadProgreso(const QString& unidad) override { unidades.append(unidad); }
    QWidget* pieProgreso() override { return &marcoPie; }
    QWidget* ventana() override { return nullptr; }
    void mostrar() {
        marco.show();
        marco.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&marco));
        QCoreApplication::processEvents();  // laid out
    }

    // Shown, so clicks reach them through their window as a user's do: the footer with its
    // "Cancelar", and another control.
    VentanaPrueba() {
        auto* capas = new QHBoxLayout(&marco);
        capas->addWidget(&marcoPie);
        (new QHBoxLayout(&marcoPie))->addWidget(btnCancelar);
        capas->addWidget(otro);
        marcoPie.setParent(&marco);
        btnCancelar->setText(QStringLiteral("Cancelar"));
        otro->setText(QStringLiteral("Calibrar impresora…"));
    }

    QString formato;
    QString impresora;
    QMap<int, QString> paneles;
    QStringList formatos;
    QWidget panel;
    QWidget opciones;
    QStringList pie;
    int posicion = 0;
    std::function<void(int)> alAvanzar;
    std::function<void()> alOcultar;
    QStringList unidades;
    SalidaComandos* salida = nullptr;
    QWidget marco;
    QWidget marcoPie;
    QPushButton* btnCancelar = new QPushButton(&marcoPie);
    QPushButton* otro = new QPushButton(&marco);
};

// A click held in the window's queue, as one made while the program draws a page: it is handed
// to whatever control is under the pointer when window messages run next.
void clicEnCola(QWidget* w) {
    QWindow* ventana = w->window()->windowHandle();
    ASSERT_NE(ventana, nullptr) << "the window must be shown";
    const QPointF centro = QRectF(w->rect()).center();
    const QPointF local = w->mapTo(w->window(), centro);
    const QPointF global = w->mapToGlobal(centro);
    QCoreApplication::postEvent(
        ventana, new QMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton,
                                 Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(
        ventana, new QMouseEvent(QEvent::MouseButtonRelease, local, global, Qt::LeftButton,
                                 Qt::NoButton, Qt::NoModifier));
}

struct Fila {
    int articulo;
    int etiquetas;
    QString nota;
    QString serieLote;
    QString tipo;
    QDate caducidad;
};

QString textoDe(const reporte::Documento* d, const QString& objeto) {
    if (!d || d->paginas.isEmpty())
        return QStringLiteral("<sin documento>");
    for (const reporte::Elemento& e : d->paginas[0].elementos)
        if (e.objeto && e.objeto->nombre == objeto)
            return e.texto;
    return QStringLiteral("<sin %1>").arg(objeto);
}

// Where the ink of a page begins and ends, in mm.
QRectF tinta(const QImage& pagina, double dpi) {
    QRectF r;
    for (const QRectF& m : prueba::manchas(pagina, dpi)) r = r.united(m);
    return r;
}

// The positions of a sheet whose label area holds ink.
QVector<int> conTinta(const QImage& pagina, double dpi, const reporte::Hoja& hoja) {
    QVector<int> r;
    const double px = dpi / 25.4;
    for (int i = 0; i < hoja.etiquetas(); ++i) {
        const QPointF o = hoja.origen(i);
        const QRect area(int(o.x() * px) + 2, int(o.y() * px) + 2,
                         int(hoja.pasoHorizontal * px) - 4, int(hoja.pasoVertical * px) - 4);
        if (!prueba::manchas(pagina.copy(area), dpi).isEmpty())
            r.append(i);
    }
    return r;
}

QStringList pdfsEn(const QString& carpeta) {
    return QDir(carpeta).entryList({QStringLiteral("*.pdf"), QStringLiteral("*.PDF")}, QDir::Files,
                                   QDir::Name);
}

class SalidaTest : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = QDir::currentPath();
        QDir::setCurrent(dir.path());  // config.xml goes here
        registrarFuncionesZelvan();
        ruta = dir.filePath(QStringLiteral("EMPRESA.fdb"));
        prueba::crearEmpresaInstalada(ruta);
        dm = std::make_unique<sesion::TDM>(ui);
        dm->fdConexion.setParametros(prueba::parametrosLocales(ruta));
        dm->salida().setCarpetaReportes(kReportes);
        // Bar codes in role 18; a price whose discounted value shows the grouping and the
        // rounding; a negative list price for the variant that prints PRECIO_1.
        ejecutar(
            "UPDATE ZELVAN_ETIQUETADO_CONF SET VALOR_INT = 18 WHERE CONFIGURACION = "
            "'CLAVE_BARRAS'");
        ejecutar(
            "UPDATE PRECIOS_ARTICULOS SET PRECIO = 1371.67 WHERE ARTICULO_ID = 1001 AND "
            "PRECIO_EMPRESA_ID = 42");
        ejecutar(
            "UPDATE PRECIOS_ARTICULOS SET PRECIO = -3 WHERE ARTICULO_ID = 1002 AND "
            "PRECIO_EMPRESA_ID = 42");
        cola = qEnvironmentVariable("ETIQUETADO_CUPS_COLA");
        ui.impresorasFijas = QStringList{cola.isEmpty() ? QStringLiteral("Prueba") : cola};
        ventana.impresora = ui.impresorasFijas->first();
        lista = std::make_unique<ListaEtiquetas>(dm->fdConexion, ventana, ui, ocupado, kEquipo);
        lista->setGrid(&grid);
        dm->sesion.usuario = QStringLiteral("CAJERO");
        dm->sesion.idEquipo = kEquipo;
        escritor = std::make_unique<historial::EscritorHistorial>(dm->fdConexion, dm->sesion,
                                                                  ventana, "MOSTRADOR-1");
        salida = std::make_unique<SalidaComandos>(etiquetas::ContextoComandos{
            *lista, ventana, ui, ocupado, dm->salida(), dm->config(), dialogo, escritor.get()});
        ventana.salida = salida.get();
        QObject::connect(ventana.btnCancelar, &QPushButton::clicked, salida.get(),
                         &SalidaComandos::btnCancelarClick);
    }
    void TearDown() override {
        if (auto* v = dm->salida().ventanaVistaPrevia())
            delete v;
        salida.reset();
        escritor.reset();
        lista.reset();
        dm.reset();
        quitarFuncionesZelvan();
        QDir::setCurrent(anterior);
    }

    void ejecutar(const QString& sql) {
        fb::Transaccion t(dm->fdConexion);
        fb::Consulta q(dm->fdConexion, t);
        q.setSql(sql);
        q.execSql();
        t.commit();
    }
    void listar(std::initializer_list<Fila> filas) {
        for (const Fila& f : filas)
            ASSERT_NE(lista->AgregarArticulo(f.articulo, f.etiquetas, f.nota, f.serieLote, f.tipo,
                                             f.caducidad),
                      0);
        lista->ActualizarListado();
        ASSERT_EQ(lista->modelo().rowCount(), int(filas.size()));
    }
    // Serial, lot (no labels), ordinary row.
    void listaDeTres(int terceraEtiquetas = 1) {
        listar({{1001, 2, "", "S-0042", "S", QDate(2025, 6, 30)},
                {1005, 0, "", "L-2401", "L", QDate(2025, 6, 30)},
                {1002, terceraEtiquetas, "", "", "", QDate(2025, 1, 10)}});
    }
    void seleccionar(int fila) { grid.setCurrentIndex(lista->modelo().index(fila, 0)); }
    const reporte::Documento* panel() { return salida->ppViewe()->documento(); }
    QString carpetaCon(const QString& nombre, const QString& contenido) {
        const QString carpeta = dir.filePath(QStringLiteral("Reportes"));
        QDir().mkpath(carpeta);
        QFile f(QDir(carpeta).filePath(nombre));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido.toUtf8());
        return carpeta;
    }
    static QString referencia() {
        QFile f(kReportes + QStringLiteral("/Etiqueta.rtm"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    }

    UiPrueba ui;
    QTemporaryDir dir;
    QString anterior;
    QString ruta;
    QString cola;
    std::unique_ptr<sesion::TDM> dm;
    Ocupado ocupado;
    VentanaPrueba ventana;
    libro::DialogoAbrir dialogo{ui, nullptr};
    GridEtiquetas grid;
    std::unique_ptr<ListaEtiquetas> lista;
    std::unique_ptr<historial::EscritorHistorial> escritor;
    std::unique_ptr<SalidaComandos> salida;

    // The runs the history holds, oldest first: "template|printer|user|workstation|origin|state|
    // labels of total|pages|reason", then their rows "article x labels, key, note, lot, expiry".
    // The writer's work awaited, and its notices delivered to the status bar.
    QStringList historia() {
        escritor->esperar();
        QCoreApplication::processEvents();
        fb::Transaccion t(dm->fdConexion);
        fb::Consulta q(dm->fdConexion, t);
        q.setSql(
            "select H.FORMATO || '|' || H.IMPRESORA || '|' || H.USUARIO || '|' || "
            "H.NOMBRE_EQUIPO || ' ' || H.EQUIPO || '|' || H.ORIGEN || '|' || H.ESTADO || '|' || "
            "H.ETIQUETAS || ' de ' || H.TOTAL_ETIQUETAS || '|' || H.PAGINAS || '|' || "
            "coalesce(H.MOTIVO, '') as CORRIDA, "
            "(select list(D.ARTICULO_ID || ' x' || D.NUM_ETIQUTA || ' ' || D.CLAVE_TEXTO || ' ' "
            "|| D.NOTA_MANUAL || ' ' || coalesce(D.SERIE_LOTE, '') || ' ' || "
            "coalesce(D.CADUCIDAD, ''), '; ') from (select * from ZELVAN_ETIQUETADO_HIST_DET "
            "where ID_CORRIDA = H.ID_CORRIDA order by POSICION) D) as FILAS "
            "from ZELVAN_ETIQUETADO_HIST H order by H.ID_CORRIDA");
        q.open();
        QStringList r;
        for (q.first(); !q.eof(); q.next())
            r << q.fieldByName("CORRIDA").toString() << q.fieldByName("FILAS").toString();
        return r;
    }
};

// "PDF" writes the first row's label whatever row is selected, through the reference template:
// the sheet, both Code 39 symbols as a scanner reads them, the formatted price, the caption.
TEST_F(SalidaTest, PdfDeLaPrimeraFilaConLaPlantillaDeReferencia) {
    listaDeTres();
    seleccionar(2);
    ventana.formato = QStringLiteral("Etiqueta.rtm");
    const QString pdf = dir.filePath(QStringLiteral("etiqueta.pdf"));
    ui.archivos.enqueue(pdf);

    salida->btnPDFClick();

    // Where it went is said, with the offer to open it (taken: the first button).
    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(ui.cajas[0].texto,
              sesion::SalidaEtiquetas::kPdfGuardado.arg(QDir::toNativeSeparators(pdf)));
    EXPECT_EQ(ui.enlaces, QVector<QUrl>{QUrl::fromLocalFile(pdf)});
    ui.cajas.clear();
    EXPECT_TRUE(ocupado.Idle());
    EXPECT_EQ(ui.titulosDialogo, QVector<QString>{"Guardar las etiquetas en un archivo PDF"});
    EXPECT_EQ(pdfsEn(dir.path()), QStringList{"etiqueta.pdf"});
    EXPECT_EQ(prueba::paginasPdf(pdf), 1);
    const QSizeF hoja = prueba::tamanoPaginaPdf(pdf);
    EXPECT_NEAR(hoja.width(), 53.5, 0.18);
    EXPECT_NEAR(hoja.height(), 28, 0.18);
    EXPECT_EQ(prueba::codigosEnPdf(pdf), QStringList({"7501000000011", "S-0042"}));
    const QString texto = prueba::textoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("$1,234.50"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Serie:"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("TOR-014"))) << texto.toStdString();

    // The preview window shows the same first row.
    salida->btnVistaPreviaClick();
    reporte::VentanaVistaPrevia* v = dm->salida().ventanaVistaPrevia();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(textoDe(v->vista()->documento(), "dbClaveTexto"), "TOR-014");
    EXPECT_TRUE(ui.cajas.isEmpty());
}

// The variant prints PRECIO_1 with the same format: the negative section.
TEST_F(SalidaTest, PrecioNegativoEnLaVarianteSencilla) {
    listar({{1002, 1, "", "", "", QDate(2025, 1, 10)}});
    ventana.formato = QStringLiteral("EtiquetaSencilla.rtm");
    const QString pdf = dir.filePath(QStringLiteral("sencilla.pdf"));
    ui.archivos.enqueue(pdf);
    salida->btnPDFClick();
    ASSERT_EQ(ui.cajas.size(), 1);  // where it went
    EXPECT_TRUE(prueba::textoPdf(pdf).contains(QStringLiteral("-$3.00")))
        << prueba::textoPdf(pdf).toStdString();
}

// The caption by TIPO, through a click on the pane, which previews the grid's current row at
// 100 percent.
TEST_F(SalidaTest, LeyendaDeSerieOLoteEnElPanel) {
    listaDeTres();
    ventana.formato = QStringLiteral("Etiqueta.rtm");
    const struct {
        int fila;
        QString leyenda;
    } casos[] = {
        {0, QStringLiteral("Serie:")},
        {1, kLote + reporte::fechaCorta(QDate(2025, 6, 30))},
        {2, kLote + reporte::fechaCorta(QDate(2025, 1, 10))},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fila);
        salida->ppViewe()->setZoom(30);
        seleccionar(c.fila);
        salida->ppVieweClick();
        EXPECT_EQ(salida->ppViewe()->zoom(), 100);
        EXPECT_EQ(textoDe(panel(), "lblSerieLote"), c.leyenda);
        EXPECT_TRUE(ocupado.Idle());
    }
    EXPECT_TRUE(ui.cajas.isEmpty());

    // Entering the grid previews its current row the same way.
    seleccionar(0);
    lista->wdgDatosEnter();
    EXPECT_EQ(textoDe(panel(), "lblSerieLote"), "Serie:");
}

// ".pdf" is added only when the name lacks it; a cancelled dialog writes nothing, also after an
// earlier PDF; "PDF" without a template says so and leaves the next command working.
TEST_F(SalidaTest, NombreDelPdfYDialogoCancelado) {
    listaDeTres();
    salida->btnPDFClick();
    EXPECT_EQ(ui.cajas,
              QVector<UiPrueba::Caja>{advertencia("Zelvan Etiquetado", "Seleccione un formato.")});
    EXPECT_TRUE(ocupado.Idle());
    ui.cajas.clear();

    ventana.formato = QStringLiteral("Etiqueta.rtm");
    const struct {
        QString elegido;
        QString escrito;
    } casos[] = {
        {"uno", "uno.pdf"},
        {"dos.pdf", "dos.pdf"},
        {"tres.PDF", "tres.PDF"},
        {"cuatro.pdf.txt", "cuatro.pdf.txt.pdf"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.elegido.toStdString());
        ui.archivos.enqueue(dir.filePath(c.elegido));
        salida->btnPDFClick();
        EXPECT_TRUE(QFile::exists(dir.filePath(c.escrito)));
    }
    const QStringList antes = pdfsEn(dir.path());
    EXPECT_EQ(antes.size(), 4);
    salida->btnPDFClick();  // the dialog is cancelled: the queue is empty
    // The dialog offers the template and the day, as a whole path: in the user's documents the
    // first time, then in the folder the last PDF went to.
    const QString fecha = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(ui.propuestos.first(),
              QDir(plataforma::carpetaDocumentos()).filePath("Etiqueta " + fecha + ".pdf"));
    EXPECT_EQ(ui.propuestos.mid(1),
              QVector<QString>(4, dir.filePath("Etiqueta " + fecha + ".pdf")));
    EXPECT_EQ(ui.titulosDialogo.size(), 5);
    EXPECT_EQ(pdfsEn(dir.path()), antes);
    EXPECT_EQ(ui.cajas.size(), 4);  // one "where it went" per file written
    EXPECT_TRUE(ocupado.Idle());
}

// A template's script reaches the program's two functions; they are listed under "Zelvan".
TEST_F(SalidaTest, ScriptConLasFuncionesZelvan) {
    QString plantilla = referencia();
    const int i = plantilla.indexOf(QStringLiteral("<script>"));
    ASSERT_GT(i, 0);
    plantilla.truncate(i);
    plantilla += QStringLiteral(
        "<script><![CDATA[\n"
        "lblSerieLote.caption = JustificaFolio(locDatos.NOTA_MANUAL) + '|' + "
        "ApplicationFilename();\n"
        "]]></script>\n</plantilla>\n");
    dm->salida().setCarpetaReportes(carpetaCon(QStringLiteral("Folio.rtm"), plantilla));
    listar({{1001, 1, "A123", "", "", QDate(2025, 1, 10)}});
    ventana.formato = QStringLiteral("Folio.rtm");

    salida->fReportesClick();

    EXPECT_TRUE(ui.cajas.isEmpty());
    EXPECT_EQ(textoDe(panel(), "lblSerieLote"),
              "A00000123|" + QCoreApplication::applicationFilePath());
    QStringList firmas;
    for (const reporte::FuncionScript& f : reporte::FuncionesScript::deCategoria("Zelvan"))
        firmas.append(f.nombre + ": " + f.firma);
    firmas.sort();
    EXPECT_EQ(firmas, QStringList({"ApplicationFilename: function ApplicationFilename: string;",
                                   "JustificaFolio: fCtrl.JustificarFolio(FOLIO:STRING):STRING;"}));
}

// Engine errors end the command with an error box, the flags clear and the footer hidden: a
// template without one of the three parameters, a row whose lot Code 39 cannot carry in the
// middle of the print loop.
TEST_F(SalidaTest, ErrorDelMotorTerminaElComando) {
    QString plantilla = referencia();
    plantilla.remove(
        QRegularExpression(QStringLiteral("<parametro nombre=\"C_NOTA_MANUAL\"[^>]*>")));
    plantilla.replace(QStringLiteral(":C_NOTA_MANUAL)"), QStringLiteral("'')"));
    const QString carpeta = carpetaCon(QStringLiteral("SinNota.rtm"), plantilla);
    QFile::copy(kReportes + QStringLiteral("/Etiqueta.rtm"),
                QDir(carpeta).filePath(QStringLiteral("Etiqueta.rtm")));
    dm->salida().setCarpetaReportes(carpeta);
    listar({{1001, 0, "", "", "", QDate(2025, 1, 10)},
            {1005, 1, "", "L#2401", "L", QDate(2025, 6, 30)},
            {1002, 1, "", "", "", QDate(2025, 1, 10)}});

    ventana.formato = QStringLiteral("SinNota.rtm");
    ui.archivos.enqueue(dir.filePath(QStringLiteral("nunca.pdf")));
    salida->btnPDFClick();
    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(ui.cajas[0].icono, Icono::Error);
    EXPECT_EQ(ui.cajas[0].titulo, "Zelvan Etiquetado");
    EXPECT_TRUE(ui.cajas[0].texto.contains("C_NOTA_MANUAL")) << ui.cajas[0].texto.toStdString();
    EXPECT_TRUE(ui.titulosDialogo.isEmpty());
    EXPECT_TRUE(pdfsEn(dir.path()).isEmpty());
    EXPECT_TRUE(ocupado.Idle());

    ui.cajas.clear();
    ventana.formato = QStringLiteral("Etiqueta.rtm");
    ui.impresorasFijas = QStringList{"Prueba"};
    ventana.impresora = QStringLiteral("Prueba");
    salida->btnImprimirClick();
    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(ui.cajas[0].icono, Icono::Error);
    EXPECT_EQ(ventana.posicion, 0);  // the first row had no labels, the second failed
    EXPECT_EQ(ventana.pie, QStringList({"max 2", "visible", "oculto"}));
    EXPECT_TRUE(ocupado.Idle());
}

// The refusals of the commands, each as the only box, with nothing produced.
TEST_F(SalidaTest, MensajesDeLosComandos) {
    lista->ActualizarListado();  // an empty list
    const QString conPunto = QStringLiteral("Seleccione un formato.");
    const struct {
        const char* nombre;
        QString formato;
        QString impresora;
        void (SalidaComandos::*comando)();
        UiPrueba::Caja caja;
    } casos[] = {
        {"Imprimir sin formato", "", "Prueba", &SalidaComandos::btnImprimirClick,
         advertencia("Zelvan Etiquetado", conPunto)},
        // The printer is asked for before the rows are looked at.
        {"Imprimir sin impresora", "Etiqueta.rtm", "", &SalidaComandos::btnImprimirClick,
         advertencia("Zelvan Etiquetado", "Seleccione una impresora.")},
        {"Imprimir sin filas", "Etiqueta.rtm", "Prueba", &SalidaComandos::btnImprimirClick,
         advertencia("Zelvan Etiquetado", "No existen regisros que imprimir.")},
        {"Vista previa sin formato", "", "Prueba", &SalidaComandos::btnVistaPreviaClick,
         advertencia("Zelvan Etiquetado", conPunto)},
        {"PDF sin formato", "", "Prueba", &SalidaComandos::btnPDFClick,
         advertencia("Zelvan Etiquetado", conPunto)},
        {"clic en la lista sin formato", "", "Prueba", &SalidaComandos::fReportesClick,
         advertencia("Zelvan", "Seleccione un formato")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        ui.cajas.clear();
        ventana.formato = c.formato;
        ventana.impresora = c.impresora;
        (salida.get()->*c.comando)();
        EXPECT_EQ(ui.cajas, QVector<UiPrueba::Caja>{c.caja});
        EXPECT_TRUE(ocupado.Idle());
    }
    EXPECT_TRUE(ui.titulosDialogo.isEmpty());
    EXPECT_EQ(ventana.pie, QStringList());

    // Busy: every command is silent.
    listaDeTres();
    ventana.formato = QStringLiteral("Etiqueta.rtm");
    ventana.impresora = QStringLiteral("Prueba");
    ui.cajas.clear();
    for (bool Ocupado::*bandera : {&Ocupado::cargando, &Ocupado::imprimiendo, &Ocupado::cancelar}) {
        ocupado.limpiar();
        ocupado.*bandera = true;
        salida->btnImprimirClick();
        salida->btnVistaPreviaClick();
        salida->btnPDFClick();
        salida->fReportesClick();
        salida->ppVieweClick();
        salida->lblFormatoClick();
    }
    ocupado.limpiar();
    EXPECT_TRUE(ui.cajas.isEmpty());
    EXPECT_TRUE(ui.titulosDialogo.isEmpty());
    EXPECT_EQ(dm->salida().ventanaVistaPrevia(), nullptr);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(ventana.formatos.isEmpty());
}

// Without an installed printer printing, the preview window and PDF do nothing and say
// nothing; only the preview pane says so.
// Without printers "Vista previa" and "PDF" still work (neither needs one); printing does
// nothing and the pane says what is missing.
TEST_F(SalidaTest, SinImpresorasVistaPreviaYPdfFuncionan) {
    listaDeTres();
    ventana.formato = QStringLiteral("Etiqueta.rtm");
    const int antes = cola.isEmpty() ? 0 : ultimoTrabajo(cola);
    ui.impresorasFijas = QStringList{};
    const QString pdf = dir.filePath(QStringLiteral("sin-impresora.pdf"));
    ui.archivos.enqueue(pdf);
    ui.respuestas.enqueue(plataforma::Boton::No);  // "¿Desea abrirlo?"

    salida->btnVistaPreviaClick();
    EXPECT_NE(dm->salida().ventanaVistaPrevia(), nullptr);
    salida->btnPDFClick();
    EXPECT_TRUE(QFile::exists(pdf));
    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(ui.cajas[0].texto,
              sesion::SalidaEtiquetas::kPdfGuardado.arg(QDir::toNativeSeparators(pdf)));
    EXPECT_TRUE(ui.enlaces.isEmpty());
    ui.cajas.clear();

    dm->salida().Imprimir(1, lista->modelo().idFila(0), kEquipo, ventana.formato, ventana.impresora,
                          "");
    salida->fReportesClick();
    salida->ppVieweClick();
    const auto aviso =
        advertencia("Zelvan", "Necesita tener por lo menos una impresora en Windows");
    EXPECT_EQ(ui.cajas, QVector<UiPrueba::Caja>({aviso, aviso}));
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(ocupado.Idle());
    if (!cola.isEmpty()) {
        QThread::msleep(500);
        EXPECT_EQ(ultimoTrabajo(cola), antes);
    }
}

// "-" stops at 0, "+" at 250; the printer drop-down closing up stores its text; "Formato"
// lists the folder again with nothing selected.
TEST_F(SalidaTest, ZoomImpresoraYListaDeFormatos) {
    reporte::VistaPrevia* pane = salida->ppViewe();
    ASSERT_EQ(pane->zoom(), 100);
    EXPECT_EQ(pane->parentWidget(), &ventana.panel);
    for (int i = 0; i < 11; ++i) salida->btnMenosClick();
    EXPECT_EQ(pane->zoom(), 0);
    pane->setZoom(240);
    salida->btnMasClick();
    EXPECT_EQ(pane->zoom(), 250);
    salida->btnMasClick();
    EXPECT_EQ(pane->zoom(), 250);

    ventana.impresora = QStringLiteral("Zebra Mostrador");
    salida->cbImpresoraCloseUp();
    EXPECT_EQ(dm->ConfigIni_str("Conexion", "impresora", ""), "Zebra Mostrador");

    const QString carpeta = carpetaCon(QStringLiteral("b.rtm"), referencia());
    QFile::copy(kReportes + QStringLiteral("/Etiqueta.rtm"),
                QDir(carpeta).filePath(QStringLiteral("a.rtm")));
    carpetaCon(QStringLiteral("notas.txt"), QString());
    dm->salida().setCarpetaReportes(carpeta);
    ventana.formato = QStringLiteral("b.rtm");
    salida->lblFormatoClick();
    EXPECT_EQ(ventana.formatos, QStringList({"a.rtm", "b.rtm"}));
    EXPECT_TRUE(ventana.formato.isEmpty());
    EXPECT_EQ(sesion::SalidaEtiquetas::carpetaPredeterminada(),
              QCoreApplication::applicationDirPath() + "/Reportes");
}

// Through the real queue: counts 2, 0 and 1 (the last edited in the grid just before) give two
// jobs of 2 and 1 copies.
TEST_F(SalidaTest, ImprimirUnTrabajoPorFilaConSusCopias) {
    if (cola.isEmpty())
        GTEST_SKIP() << "no print queue: scripts/test starts one (scripts/lib/cups.sh)";
    listaDeTres(5);
    ASSERT_TRUE(lista->modelo().setData(lista->modelo().index(2, ModeloListado::NumEtiquta), 1,
                                        Qt::EditRole));
    ventana.formato = QStringLiteral("Etiqueta.rtm");
    const int antes = ultimoTrabajo(cola);

    salida->btnImprimirClick();

    EXPECT_TRUE(ui.cajas.isEmpty());
    EXPECT_TRUE(ocupado.Idle());
    // Counted in labels: 2 + 0 + 1.
    EXPECT_EQ(ventana.pie, QStringList({"max 3", "visible", "oculto"}));
    EXPECT_EQ(ventana.unidades, QStringList({"etiquetas"}));
    EXPECT_EQ(ventana.posicion, 3);
    const QVector<Trabajo> nuevos = trabajosNuevos(cola, antes, 2);
    ASSERT_EQ(nuevos.size(), 2);
    EXPECT_EQ(copiasDe(nuevos[0].id), 2);
    EXPECT_EQ(copiasDe(nuevos[1].id), 1);
    EXPECT_EQ(prueba::nombreDe(nuevos[0].id), "Etiquetador");
    EXPECT_EQ(lista->modelo().numEtiquetas(2), 1);  // the list is left as it was
}

// A queue that refuses jobs (cupsreject, as a printer taken out of service): the first row's
// refusal is told by its row and key, nothing is reported as printed, and the loop ends as on
// any failure.
TEST_F(SalidaTest, UnaColaQueRechazaTrabajosSeDiceConSuFila) {
    if (cola.isEmpty())
        GTEST_SKIP() << "no print queue: scripts/test starts one (scripts/lib/cups.sh)";
    listar({{1001, 1, "", "", "", QDate(2025, 1, 10)}, {1002, 1, "", "", "", QDate(2025, 1, 10)}});
    ventana.formato = QStringLiteral("Etiqueta.rtm");
    const int antes = ultimoTrabajo(cola);
    ASSERT_EQ(QProcess::execute("cupsreject", {cola}), 0);
    struct Aceptar {
        QString cola;
        ~Aceptar() { QProcess::execute("cupsaccept", {cola}); }
    } aceptar{cola};

    salida->btnImprimirClick();

    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(ui.cajas[0].icono, plataforma::Icono::Error);
    const QString clave = lista->modelo().valor(0, "CLAVE_TEXTO").toString();
    EXPECT_TRUE(ui.cajas[0].texto.startsWith("La fila 1 (clave " + clave + ") no se imprimió: "))
        << ui.cajas[0].texto.toStdString();
    EXPECT_TRUE(ui.cajas[0].texto.contains("no aceptó el trabajo"))
        << ui.cajas[0].texto.toStdString();
    EXPECT_TRUE(ocupado.Idle());
    EXPECT_EQ(ventana.pie.last(), "oculto");
    EXPECT_EQ(ventana.posicion, 0);
    EXPECT_EQ(ultimoTrabajo(cola), antes);
    // The history keeps the run as failed, with the reason shown and no rows.
    const QStringList h = historia();
    ASSERT_EQ(h.size(), 2);
    EXPECT_TRUE(h[0].endsWith("|L|F|0 de 2|0|" + ui.cajas[0].texto)) << h[0].toStdString();
    EXPECT_TRUE(h[1].isEmpty()) << h[1].toStdString();
}

// "Cancelar" clicked while the first row prints: that row stays printed, the loop stops, and
// what was sent is said. A click on another control meanwhile reaches nothing, neither during
// the run nor once it is over.
TEST_F(SalidaTest, CancelarDetieneLaImpresion) {
    if (cola.isEmpty())
        GTEST_SKIP() << "no print queue: scripts/test starts one (scripts/lib/cups.sh)";
    listar({{1001, 1, "", "", "", QDate(2025, 1, 10)},
            {1002, 2, "", "", "", QDate(2025, 1, 10)},
            {1004, 1, "", "", "", QDate(2025, 1, 10)}});
    ventana.formato = QStringLiteral("Etiqueta.rtm");
    ventana.mostrar();
    QSignalSpy otro(ventana.otro, &QPushButton::clicked);
    ventana.alAvanzar = [this](int posicion) {
        if (posicion == 1) {
            QTest::mouseClick(ventana.otro, Qt::LeftButton);
            QTest::mouseClick(ventana.btnCancelar, Qt::LeftButton);
        }
    };
    const int antes = ultimoTrabajo(cola);

    salida->btnImprimirClick();
    QCoreApplication::processEvents();

    EXPECT_TRUE(ocupado.Idle());
    EXPECT_EQ(ventana.posicion, 1);
    EXPECT_EQ(ventana.pie.last(), "oculto");
    const QVector<Trabajo> nuevos = trabajosNuevos(cola, antes, 1);
    QThread::msleep(300);
    EXPECT_EQ(trabajosNuevos(cola, antes, 1).size(), 1);
    ASSERT_EQ(nuevos.size(), 1);
    EXPECT_EQ(copiasDe(nuevos[0].id), 1);
    EXPECT_EQ(ui.cajas, QVector<UiPrueba::Caja>({{Icono::Informacion, "Zelvan Etiquetado",
                                                  "Impresión cancelada: se enviaron a la "
                                                  "impresora 1 de 4 etiquetas.",
                                                  plataforma::Boton::Ok}}));
    EXPECT_EQ(otro.count(), 0);
    // The history says where the run stopped and keeps the one row that went out.
    const QStringList h = historia();
    ASSERT_EQ(h.size(), 2);
    EXPECT_TRUE(h[0].endsWith("|L|C|1 de 4|1|")) << h[0].toStdString();
    EXPECT_TRUE(h[1].startsWith("1001 x1 ") && !h[1].contains(';')) << h[1].toStdString();
}

// A sheet run is counted in labels, each sheet's as it fills and goes out, and "Cancelar" stops
// it between sheets: the PDF is left unwritten, the printer gets the sheets drawn until then and
// nothing more. A click that waits in the queue while the last page is drawn is
// dropped too: it does not land on another control once the run is over.
TEST_F(SalidaTest, HojasLargasSeCancelanEntrePaginas) {
    listar({{1001, 300, "", "", "", QDate(2025, 1, 10)}});  // ten sheets of 3 x 10
    ventana.formato = QStringLiteral("Hoja3x10Carta.rtm");
    salida->fReportesClick();
    ventana.mostrar();
    QSignalSpy otro(ventana.otro, &QPushButton::clicked);
    int etiquetas = 0;
    // While the run is ending: the footer goes as the last sheet is done.
    ventana.alOcultar = [&] {
        if (ventana.posicion == 300)
            clicEnCola(ventana.otro);
    };
    const QString completo = dir.filePath(QStringLiteral("completo.pdf"));
    ui.archivos.enqueue(completo);
    salida->btnPDFClick();
    QCoreApplication::processEvents();
    EXPECT_EQ(prueba::paginasPdf(completo), 10);
    EXPECT_EQ(ventana.unidades, QStringList({"etiquetas"}));
    EXPECT_TRUE(ventana.pie.contains("max 300")) << ventana.pie.join(',').toStdString();
    EXPECT_EQ(otro.count(), 0);
    ventana.alOcultar = {};
    ui.cajas.clear();  // where the PDF went

    // Three sheets of 30.
    ventana.alAvanzar = [&](int posicion) {
        if ((etiquetas = posicion) == 90)
            QTest::mouseClick(ventana.btnCancelar, Qt::LeftButton);
    };
    const QString cancelado = dir.filePath(QStringLiteral("cancelado.pdf"));
    ui.archivos.enqueue(cancelado);
    salida->btnPDFClick();
    EXPECT_EQ(etiquetas, 90);
    EXPECT_FALSE(QFile::exists(cancelado));
    EXPECT_EQ(ui.cajas,
              QVector<UiPrueba::Caja>({{Icono::Informacion, "Zelvan Etiquetado",
                                        SalidaComandos::kPdfCancelado, plataforma::Boton::Ok}}));
    EXPECT_TRUE(ocupado.Idle());
    EXPECT_EQ(ventana.pie.last(), "oculto");

    if (cola.isEmpty())
        GTEST_SKIP() << "no print queue: scripts/test starts one (scripts/lib/cups.sh)";
    ui.cajas.clear();
    const int antes = ultimoTrabajo(cola);
    salida->btnImprimirClick();
    EXPECT_EQ(etiquetas, 90);
    EXPECT_EQ(ui.cajas, QVector<UiPrueba::Caja>({{Icono::Informacion, "Zelvan Etiquetado",
                                                  "Impresión cancelada: se enviaron a la "
                                                  "impresora 3 de 10 hojas.",
                                                  plataforma::Boton::Ok}}));
    const QVector<Trabajo> nuevos = trabajosNuevos(cola, antes, 1);
    ASSERT_EQ(nuevos.size(), 1);
    const QString impreso = dir.filePath(QStringLiteral("impreso.pdf"));
    if (prueba::documentoDe(nuevos[0].id, impreso)) {
        EXPECT_EQ(prueba::paginasPdf(impreso), 3);
    }
    // The history counts the labels of the sheets that went out.
    const QStringList h = historia();
    ASSERT_EQ(h.size(), 2);
    EXPECT_TRUE(h[0].endsWith("|L|C|90 de 300|3|")) << h[0].toStdString();
    EXPECT_TRUE(h[1].startsWith("1001 x90 ")) << h[1].toStdString();
    EXPECT_EQ(otro.count(), 0);
}

}  // namespace

// A template with a sheet sends the whole list out as sheets from the panel's start position;
// the printer's calibration moves what is printed, and only that: the preview window and the
// PDF show the sheet as the template places it.
TEST_F(SalidaTest, HojaDesdeLaPosicionElegidaYCalibracionSoloAlImprimir) {
    listaDeTres();  // 2 + 0 + 1 labels
    ventana.formato = QStringLiteral("Hoja3x10Carta.rtm");
    salida->fReportesClick();
    PanelHoja* panel = salida->panelHoja();
    ASSERT_NE(panel, nullptr);
    auto* columna = panel->findChild<QSpinBox*>(QStringLiteral("edColumnaInicio"));
    ASSERT_TRUE(columna && !columna->isHidden());
    EXPECT_EQ(columna->maximum(), 3);
    columna->setValue(2);
    dm->salida().calibracion().guardar(ventana.impresora, {3, 2, 0});

    const QString pdf = dir.filePath(QStringLiteral("hoja.pdf"));
    ui.archivos.enqueue(pdf);
    salida->btnPDFClick();
    ASSERT_EQ(ui.cajas.size(), 1);  // where the PDF went
    ui.cajas.clear();
    ASSERT_EQ(prueba::paginasPdf(pdf), 1);
    EXPECT_NEAR(prueba::tamanoPaginaPdf(pdf).width(), 215.9, 0.18);
    const QStringList codigos = prueba::codigosEnPdf(pdf);
    EXPECT_TRUE(codigos.contains(QStringLiteral("7501000000011")))
        << codigos.join(' ').toStdString();
    EXPECT_TRUE(codigos.contains(QStringLiteral("7501000000028")))
        << codigos.join(' ').toStdString();
    // Row 1001 twice from the second position, then row 1002; the first position stays blank.
    const reporte::Hoja hoja =
        *reporte::leerPlantilla(kReportes + QStringLiteral("/Hoja3x10Carta.rtm")).pagina.hoja;
    const QImage pagina = prueba::paginaPdf(pdf, 1, 200);
    EXPECT_EQ(conTinta(pagina, 200, hoja), QVector<int>({1, 2, 3}));
    const QRectF enPdf = tinta(pagina, 200);

    salida->btnVistaPreviaClick();
    reporte::VentanaVistaPrevia* v = dm->salida().ventanaVistaPrevia();
    ASSERT_TRUE(v && v->vista()->documento());
    const QRectF enVista = tinta(reporte::imagenPagina(*v->vista()->documento(), 0, 200), 200);
    EXPECT_NEAR(enVista.left(), enPdf.left(), 0.2);
    EXPECT_NEAR(enVista.top(), enPdf.top(), 0.2);

    if (cola.isEmpty())
        GTEST_SKIP() << "no print queue: scripts/test starts one (scripts/lib/cups.sh)";
    const int antes = ultimoTrabajo(cola);
    salida->btnImprimirClick();
    EXPECT_TRUE(ui.cajas.isEmpty());
    const QVector<Trabajo> nuevos = trabajosNuevos(cola, antes, 1);
    ASSERT_EQ(nuevos.size(), 1);  // the whole sheet in one job of one copy
    EXPECT_EQ(copiasDe(nuevos[0].id), 1);
    EXPECT_EQ(columna->value(), 1);  // the part-used sheet is finished
    const QString impreso = dir.filePath(QStringLiteral("impreso.pdf"));
    if (!prueba::documentoDe(nuevos[0].id, impreso))
        return;
    const QRectF enPapel = tinta(prueba::paginaPdf(impreso, 1, 200), 200);
    EXPECT_NEAR(enPapel.left() - enPdf.left(), 3, 0.2);
    EXPECT_NEAR(enPapel.top() - enPdf.top(), 2, 0.2);
}

// Before the first job, the first label's bar codes are read back at the printer's resolution;
// one that a scanner would not read is named and the user asked. "No" sends nothing; with the
// check turned off in config.xml the run prints without asking.
TEST_F(SalidaTest, CodigoIlegibleSePreguntaAntesDeImprimir) {
    if (cola.isEmpty())
        GTEST_SKIP() << "no print queue: scripts/test starts one (scripts/lib/cups.sh)";
    listar({{1001, 1, "", "", "", QDate(2025, 1, 10)}});
    // The reference label with its Code 39 box squeezed to 6 mm.
    QString apretada = referencia();
    apretada.replace(QStringLiteral("ancho=\"49.477\" alto=\"5.025\" campo=\"CLAVE_BARRAS\""),
                     QStringLiteral("ancho=\"6\" alto=\"5.025\" campo=\"CLAVE_BARRAS\""));
    ASSERT_NE(apretada, referencia());
    dm->salida().setCarpetaReportes(carpetaCon(QStringLiteral("Apretada.rtm"), apretada));
    ventana.formato = QStringLiteral("Apretada.rtm");
    const int antes = ultimoTrabajo(cola);

    ui.respuestas.enqueue(plataforma::Boton::No);
    salida->btnImprimirClick();
    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(ui.cajas[0].icono, Icono::Advertencia);
    EXPECT_TRUE(ui.cajas[0].texto.contains(QStringLiteral("\"dbCodigoBarras\"")))
        << ui.cajas[0].texto.toStdString();
    EXPECT_TRUE(ui.cajas[0].texto.contains(QStringLiteral("7501000000011")));
    EXPECT_TRUE(ocupado.Idle());
    EXPECT_EQ(ultimoTrabajo(cola), antes);

    dm->ConfigIni_boolW(QStringLiteral("Impresion"), QStringLiteral("VerificarCodigos"), false);
    salida->btnImprimirClick();
    EXPECT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(trabajosNuevos(cola, antes, 1).size(), 1);
}

// An article without a bar-code key would print its label without the code: the check names
// the missing code and asks, as for one that will not read, wherever the row is in the list.
// The reference label's lot code, empty for an article without lots, asks nothing.
TEST_F(SalidaTest, UnArticuloSinCodigoDeBarrasSePreguntaAntesDeImprimir) {
    if (cola.isEmpty())
        GTEST_SKIP() << "no print queue: scripts/test starts one (scripts/lib/cups.sh)";
    ejecutar("DELETE FROM CLAVES_ARTICULOS WHERE ARTICULO_ID = 1002 AND ROL_CLAVE_ART_ID = 18");
    listar({{1001, 1, "", "", "", QDate(2025, 1, 10)}, {1002, 1, "", "", "", QDate(2025, 1, 10)}});
    ventana.formato = QStringLiteral("Etiqueta.rtm");
    const int antes = ultimoTrabajo(cola);
    ui.respuestas.enqueue(plataforma::Boton::No);
    salida->btnImprimirClick();
    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(ui.cajas[0].icono, Icono::Advertencia);
    EXPECT_TRUE(ui.cajas[0].texto.contains(QStringLiteral("\"dbCodigoBarras\": sin dato")))
        << ui.cajas[0].texto.toStdString();
    EXPECT_FALSE(ui.cajas[0].texto.contains(QStringLiteral("dbSerieLote")));
    EXPECT_EQ(ultimoTrabajo(cola), antes);

    lista->LimpiarLista();
    listar({{1001, 1, "", "", "", QDate(2025, 1, 10)}});
    salida->btnImprimirClick();
    EXPECT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(trabajosNuevos(cola, antes, 1).size(), 1);
}

// A 203-dpi label printer cannot draw a code that needs less than one of its dots per module:
// the check, made on the bitmap the printer would get, names it before anything reaches the
// printer, and "No" sends nothing. The same label on a 300-dpi printer reads and prints without
// a question.
TEST_F(SalidaTest, UnaTermicaDe203PuntosNoRecibeUnCodigoQueNoPuedeDibujar) {
    if (cola.isEmpty())
        GTEST_SKIP() << "no print queue: scripts/test starts one (scripts/lib/cups.sh)";
    listar({{1001, 1, "", "", "", QDate(2025, 1, 10)}});
    // 7501000000011 in Code 39 is 239 modules: 29.9 mm at one dot each at 203 dpi, 20.2 mm at
    // 300 dpi. Its box here is 25 mm.
    QString angosta = referencia();
    angosta.replace(QStringLiteral("ancho=\"49.477\" alto=\"5.025\" campo=\"CLAVE_BARRAS\""),
                    QStringLiteral("ancho=\"25\" alto=\"5.025\" campo=\"CLAVE_BARRAS\""));
    ASSERT_NE(angosta, referencia());
    dm->salida().setCarpetaReportes(carpetaCon(QStringLiteral("Angosta.rtm"), angosta));
    ventana.formato = QStringLiteral("Angosta.rtm");

    prueba::ImpresoraZebra a203(203, QSizeF(53.5, 28));
    ASSERT_TRUE(a203.lista()) << a203.error().toStdString();
    ventana.impresora = a203.cola();
    ui.respuestas.enqueue(plataforma::Boton::No);
    salida->btnImprimirClick();
    ASSERT_EQ(ui.cajas.size(), 1);
    EXPECT_EQ(ui.cajas[0].icono, Icono::Advertencia);
    EXPECT_TRUE(ui.cajas[0].texto.contains(QStringLiteral("a 203 ppp")))
        << ui.cajas[0].texto.toStdString();
    EXPECT_TRUE(ui.cajas[0].texto.contains(QStringLiteral("\"dbCodigoBarras\"")));
    EXPECT_TRUE(ocupado.Idle());
    EXPECT_EQ(ultimoTrabajo(a203.cola()), 0);
    EXPECT_TRUE(a203.recibir(1, 2000).isEmpty());

    prueba::ImpresoraZebra a300(300, QSizeF(53.5, 28));
    ASSERT_TRUE(a300.lista()) << a300.error().toStdString();
    ventana.impresora = a300.cola();
    salida->btnImprimirClick();
    EXPECT_EQ(ui.cajas.size(), 1);
    const QVector<prueba::PaginaZpl> paginas = a300.recibir(1);
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_TRUE(prueba::codigosEnImagen(paginas[0].puntos, prueba::Lector::Zxing)
                    .contains(QStringLiteral("7501000000011")));
}

// What reached the queue is what the history keeps: two jobs of 2 and 1 copies are one run of
// three labels whose rows are those two, in that order, with their counts, notes, lots and
// expiry dates; the row of no labels sent nothing and is not there. The preview and the PDF are
// no print runs.
TEST_F(SalidaTest, ElHistorialGuardaLoQueLlegoALaCola) {
    if (cola.isEmpty())
        GTEST_SKIP() << "no print queue: scripts/test starts one (scripts/lib/cups.sh)";
    listar({{1001, 2, "Pasillo 3", "S-0042", "S", QDate(2025, 6, 30)},
            {1005, 0, "", "L-2401", "L", QDate(2025, 6, 30)},
            {1002, 1, "", "", "", QDate()}});
    ventana.formato = QStringLiteral("Etiqueta.rtm");
    const int antes = ultimoTrabajo(cola);
    salida->btnImprimirClick();
    const QVector<Trabajo> nuevos = trabajosNuevos(cola, antes, 2);
    ASSERT_EQ(nuevos.size(), 2);
    EXPECT_EQ(copiasDe(nuevos[0].id), 2);
    EXPECT_EQ(copiasDe(nuevos[1].id), 1);
    ui.archivos.enqueue(dir.filePath(QStringLiteral("no.pdf")));
    salida->btnPDFClick();
    salida->btnVistaPreviaClick();

    const QString claves = lista->modelo().valor(0, "CLAVE_TEXTO").toString() + "|" +
                           lista->modelo().valor(2, "CLAVE_TEXTO").toString();
    EXPECT_EQ(historia(),
              QStringList({"Etiqueta.rtm|" + cola + "|CAJERO|MOSTRADOR-1 4711|L|T|3 de 3|3|",
                           "1001 x2 " + claves.section('|', 0, 0) +
                               " Pasillo 3 S-0042 2025-06-30; 1002 x1 " +
                               claves.section('|', 1, 1) + "   "}));
    EXPECT_TRUE(ventana.paneles.isEmpty());
}

// A history that cannot be written (here the database refuses every run) costs the print
// nothing: the job goes out, no box is shown, and the status bar says what was lost.
TEST_F(SalidaTest, UnHistorialQueNoSeEscribeNoDetieneLaImpresion) {
    if (cola.isEmpty())
        GTEST_SKIP() << "no print queue: scripts/test starts one (scripts/lib/cups.sh)";
    ejecutar("create exception SIN_HISTORIAL 'historial en mantenimiento'");
    ejecutar(
        "create trigger NO_HISTORIAL for ZELVAN_ETIQUETADO_HIST before insert as "
        "begin exception SIN_HISTORIAL; end");
    listar({{1001, 2, "", "", "", QDate(2025, 1, 10)}});
    ventana.formato = QStringLiteral("Etiqueta.rtm");
    const int antes = ultimoTrabajo(cola);
    salida->btnImprimirClick();
    const QVector<Trabajo> nuevos = trabajosNuevos(cola, antes, 1);
    ASSERT_EQ(nuevos.size(), 1);
    EXPECT_EQ(copiasDe(nuevos[0].id), 2);
    EXPECT_TRUE(ui.cajas.isEmpty());
    EXPECT_TRUE(ocupado.Idle());
    EXPECT_TRUE(historia().isEmpty());
    const QString aviso = ventana.paneles.value(historial::EscritorHistorial::kPanel);
    EXPECT_TRUE(aviso.startsWith("El historial de impresión no se guardó: "))
        << aviso.toStdString();
    EXPECT_TRUE(aviso.contains("historial en mantenimiento")) << aviso.toStdString();

    ejecutar("drop trigger NO_HISTORIAL");
    ventana.paneles.clear();
    salida->btnImprimirClick();
    EXPECT_EQ(historia().size(), 2) << "the next run is written again";
}
