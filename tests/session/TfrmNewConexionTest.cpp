/*
 * Drives the connection dialog through Qt's simulated keyboard and mouse and checks the profile
 * file it reads and writes. The fixture points XDG_DATA_HOME at a fresh temporary folder, so the
 * default profile path falls inside it. It also supplies a UiPrueba whose cajas list holds the
 * message boxes the dialog asked for, each with its icon and text. The dialog's alAceptar hook
 * only counts calls and stands for refilling the login list. Each test prepares the dialog with
 * prepararNueva, prepararExistente or prepararPrimeraVez before show, presses buttons by object
 * name, and then compares the bytes on disk, the recorded boxes and whether the dialog is still
 * visible.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "platform/UiPrueba.h"
#include "session/ArchivoPerfiles.h"
#include "session/TfrmNewConexion.h"
#include "support/Archivos.h"

using sesion::ArchivoPerfiles;
using sesion::PerfilErp;
using sesion::TfrmNewConexion;

namespace {

using prueba::contenido;

// Finds a child widget by object name. EXPECT_NE is used because gtest's ASSERT macros only work
// in void functions, so a missing widget is reported with its name and null is returned.
template <class T>
T* control(QWidget& dlg, const char* nombre) {
    T* w = dlg.findChild<T*>(QString::fromLatin1(nombre));
    EXPECT_NE(w, nullptr) << nombre;
    return w;
}

// As a person does it: select what the field holds and type over it.
void escribir(QLineEdit* campo, const QString& texto) {
    // Ctrl+A selects the whole field first, so the typed text replaces what the field held instead
    // of being appended to it.
    QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(campo, texto);
}

// Open the list and click the entry.
void elegir(QComboBox* lista, int indice) {
    // The popup must be open for the view to be laid out; otherwise visualRect gives no usable
    // position. Clicking the entry makes it a user choice, which setCurrentIndex would not be, and
    // the server and protocol checks rely on that difference.
    lista->showPopup();
    QAbstractItemView* vista = lista->view();
    const QRect rect = vista->visualRect(vista->model()->index(indice, 0));
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, rect.center());
}

// Clicks a button found by its object name.
void pulsar(QWidget& dlg, const char* boton) {
    QTest::mouseClick(control<QPushButton>(dlg, boton), Qt::LeftButton);
}

class PerfilesEnDialogo : public ::testing::Test {
protected:
    // Order matters: the variable is set before rutaPredeterminada is read, and the startsWith
    // check stops a run from touching the real data folder. The previous value is kept so TearDown
    // can put it back.
    void SetUp() override {
        ASSERT_TRUE(carpeta.isValid());
        xdgAnterior = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(carpeta.path()));
        ruta = ArchivoPerfiles::rutaPredeterminada();
        ASSERT_TRUE(ruta.startsWith(carpeta.path()));
        dlg.alAceptar = [this] { ++listasRellenadas; };
    }
    // Also undoes the per-case changes to XDG_DATA_HOME made by the write-failure test.
    void TearDown() override { qputenv("XDG_DATA_HOME", xdgAnterior); }

    QComboBox* tipo() { return control<QComboBox>(dlg, "TipoConexion"); }
    QComboBox* protocolo() { return control<QComboBox>(dlg, "Protocolo"); }
    QLineEdit* nombre() { return control<QLineEdit>(dlg, "edNombre"); }
    QLineEdit* servidor() { return control<QLineEdit>(dlg, "edServidor"); }
    QLineEdit* carpetaDatos() { return control<QLineEdit>(dlg, "edCarpeta"); }

    // Writes a profile file at the fixture's path holding one profile, ready for prepararExistente
    // to read.
    void archivoCon(const QString& perfil, const PerfilErp& valores) {
        ArchivoPerfiles archivo(ruta);
        archivo.crear();
        archivo.agregar(perfil, valores);
    }

    // Members are built in declaration order, so ui exists before dlg takes it and is destroyed
    // after it.
    QTemporaryDir carpeta;
    QByteArray xdgAnterior;
    QString ruta;
    plataforma::UiPrueba ui;
    TfrmNewConexion dlg{ui};
    // Number of times the dialog called alAceptar; a successful Aceptar calls it once, while
    // Eliminar and Cancelar do not call it.
    int listasRellenadas = 0;
};

// Checks the state the dialog has before any prepare call: neither combo has a current entry and
// their placeholders show the defaults.
TEST_F(PerfilesEnDialogo, EstadoDeDisenoEtiquetasYOrdenDeTabulacion) {
    EXPECT_EQ(dlg.windowTitle(), "Conexión");
    EXPECT_EQ(tipo()->currentIndex(), -1);
    EXPECT_EQ(tipo()->placeholderText(), "Local");
    EXPECT_EQ(tipo()->itemText(0), "Remota");
    EXPECT_EQ(tipo()->itemText(1), "Local");
    EXPECT_EQ(nombre()->text(), "Local");
    EXPECT_TRUE(nombre()->isEnabled());
    EXPECT_EQ(servidor()->text(), "");
    EXPECT_FALSE(servidor()->isEnabled());
    EXPECT_EQ(protocolo()->currentIndex(), -1);
    EXPECT_EQ(protocolo()->placeholderText(), "TCP/IP");
    EXPECT_EQ(protocolo()->count(), 3);
    EXPECT_EQ(protocolo()->itemText(1), "NetBeui");
    EXPECT_EQ(protocolo()->itemText(2), "SPX");
    EXPECT_FALSE(protocolo()->isEnabled());
    EXPECT_EQ(carpetaDatos()->text(), "C:\\Microsip datos\\");
    EXPECT_EQ(control<QPushButton>(dlg, "btnAceptar")->text(), "Aceptar");
    EXPECT_EQ(control<QPushButton>(dlg, "Button1")->text(), "Cancelar");
    EXPECT_EQ(control<QPushButton>(dlg, "Button2")->text(), "Eliminar");

    // Each label must exist with exactly this text, and its buddy must be the field it names. The
    // protocol label has no colon.
    const std::pair<QString, QWidget*> etiquetas[] = {{"Tipo de conexión:", tipo()},
                                                      {"Nombre:", nombre()},
                                                      {"Servidor:", servidor()},
                                                      {"Protocolo", protocolo()},
                                                      {"Carpeta de datos:", carpetaDatos()}};
    for (const auto& [texto, campo] : etiquetas) {
        const auto todas = dlg.findChildren<QLabel*>();
        const auto it =
            std::find_if(todas.begin(), todas.end(), [&](QLabel* l) { return l->text() == texto; });
        ASSERT_NE(it, todas.end()) << texto.toStdString();
        EXPECT_EQ((*it)->buddy(), campo) << texto.toStdString();
    }

    const QStringList esperado{"TipoConexion", "edNombre",   "edServidor", "Protocolo",
                               "edCarpeta",    "btnAceptar", "Button1",    "Button2"};
    QStringList orden;
    // The focus chain is circular, so the walk starts at the type combo and stops when it comes
    // back to it. Widgets not listed are skipped, leaving only the relative order.
    QWidget* w = tipo();
    do {
        if (esperado.contains(w->objectName()))
            orden.append(w->objectName());
        w = w->nextInFocusChain();
    } while (w != tipo());
    EXPECT_EQ(orden, esperado);
}

// With nothing chosen, both combos stay at -1 and are stored as "-1". The profile takes the design
// name "Local", and the Microsip folder is created under the data home.
TEST_F(PerfilesEnDialogo, PrimeraVezSinElegirNadaCreaCarpetaArchivoYPerfil) {
    ASSERT_FALSE(QFileInfo::exists(carpeta.filePath("Microsip")));
    dlg.show();
    pulsar(dlg, "btnAceptar");

    EXPECT_TRUE(ui.cajas.isEmpty());
    EXPECT_TRUE(QFileInfo(carpeta.filePath("Microsip")).isDir());
    EXPECT_EQ(dlg.archivo(), ruta);
    EXPECT_EQ(ArchivoPerfiles(ruta).listar(), QStringList{"Local"});
    const PerfilErp p = ArchivoPerfiles(ruta).leer("Local");
    EXPECT_EQ(p.tipoAcceso, "-1");
    EXPECT_EQ(p.protocolo, "-1");
    EXPECT_EQ(p.servidor, "");
    EXPECT_EQ(p.carpetaDatos, "C:\\Microsip datos\\");
    EXPECT_EQ(listasRellenadas, 1);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(PerfilesEnDialogo, NombreConBlancoSeAgregaAbreModificaYEliminaElMismoElemento) {
    // The existing profile shows that the new one is appended after it.
    archivoCon("Otro", {"1", "", "-1", "E:\\"});
    // Left over from an earlier use: "Nueva Conexión" starts afresh all the same.
    escribir(servidor(), "resto");
    // prepararNueva resets every field, including the server text typed just before, and sets
    // Local and the first protocol.
    dlg.prepararNueva();
    EXPECT_EQ(tipo()->currentIndex(), 1);
    EXPECT_EQ(protocolo()->currentIndex(), 0);
    EXPECT_EQ(nombre()->text(), "");
    EXPECT_EQ(servidor()->text(), "");
    EXPECT_EQ(carpetaDatos()->text(), "C:\\Microsip datos\\");

    dlg.show();
    escribir(nombre(), "Servidor Central");
    // Remota is picked before typing the server because only a user choice enables that field.
    elegir(tipo(), 0);
    escribir(servidor(), "srv-central");
    elegir(protocolo(), 1);
    escribir(carpetaDatos(), "D:\\Datos\\");
    pulsar(dlg, "btnAceptar");
    ASSERT_TRUE(ui.cajas.isEmpty());
    EXPECT_EQ(listasRellenadas, 1);
    const QStringList lista = ArchivoPerfiles(ruta).listar();
    // The blank in the typed name is stored as an underscore. Reading with the spaced name and
    // opening with the underscored one both reach the same profile.
    EXPECT_EQ(lista, (QStringList{"Otro", "Servidor_Central"}));
    const PerfilErp nuevo = ArchivoPerfiles(ruta).leer("Servidor_Central");
    EXPECT_EQ(nuevo.tipoAcceso, "0");
    EXPECT_EQ(nuevo.servidor, "srv-central");
    EXPECT_EQ(nuevo.protocolo, "1");
    EXPECT_EQ(nuevo.carpetaDatos, "D:\\Datos\\");

    // "Abrir Conexión" on the login list's entry, after the fields were set for another one.
    dlg.prepararNueva();
    // Calling prepararNueva first shows that prepararExistente replaces whatever it left. The name
    // field is disabled, so an opened profile cannot be renamed.
    dlg.prepararExistente(lista[1]);
    dlg.show();
    EXPECT_EQ(nombre()->text(), "Servidor Central");
    EXPECT_FALSE(nombre()->isEnabled());
    EXPECT_EQ(tipo()->currentIndex(), 0);
    EXPECT_EQ(protocolo()->currentIndex(), 1);
    EXPECT_EQ(servidor()->text(), "srv-central");
    EXPECT_EQ(carpetaDatos()->text(), "D:\\Datos\\");

    elegir(protocolo(), 2);
    escribir(carpetaDatos(), "F:\\Nueva\\");
    pulsar(dlg, "btnAceptar");
    ASSERT_TRUE(ui.cajas.isEmpty());
    EXPECT_EQ(listasRellenadas, 2);
    // Saving an opened profile changes it in place: the list keeps its order and gains no
    // duplicate.
    EXPECT_EQ(ArchivoPerfiles(ruta).listar(), lista);
    EXPECT_EQ(ArchivoPerfiles(ruta).leer("Servidor Central").protocolo, "2");
    EXPECT_EQ(ArchivoPerfiles(ruta).leer("Servidor Central").carpetaDatos, "F:\\Nueva\\");

    dlg.prepararExistente(lista[1]);
    dlg.show();
    // Eliminar removes the profile without closing the dialog or calling alAceptar.
    pulsar(dlg, "Button2");
    EXPECT_TRUE(ui.cajas.isEmpty());
    EXPECT_EQ(ArchivoPerfiles(ruta).listar(), QStringList{"Otro"});
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(listasRellenadas, 2);
}

TEST_F(PerfilesEnDialogo, SoloLaEleccionDelUsuarioCambiaServidorYProtocolo) {
    dlg.show();
    elegir(tipo(), 0);
    EXPECT_TRUE(servidor()->isEnabled());
    EXPECT_TRUE(protocolo()->isEnabled());
    elegir(tipo(), 1);
    EXPECT_FALSE(servidor()->isEnabled());
    EXPECT_FALSE(protocolo()->isEnabled());

    // Filling from a remote profile shows it as remote but leaves both as they were.
    archivoCon("Remoto", {"0", "srv", "0", "C:\\"});
    dlg.hide();
    // Filling from the file sets the type to Remota but leaves the server and protocol fields
    // disabled. Only a click changes them, even a click on the entry already shown.
    dlg.prepararExistente("Remoto");
    dlg.show();
    EXPECT_EQ(tipo()->currentIndex(), 0);
    EXPECT_FALSE(servidor()->isEnabled());
    EXPECT_FALSE(protocolo()->isEnabled());
    elegir(tipo(), 0);  // picking the same entry again still counts
    EXPECT_TRUE(servidor()->isEnabled());
}

TEST_F(PerfilesEnDialogo, EliminarUnPerfilQueNoExisteDejaElMismoContenido) {
    archivoCon("Servidor Central", {"0", "srv", "1", "C:\\"});
    const QByteArray antes = contenido(ruta);

    // Deleting a name the file lacks shows no box and leaves the file byte for byte as it was.
    // Cancelar then closes the dialog as Rejected.
    dlg.prepararExistente("No_Existe");
    dlg.show();
    pulsar(dlg, "Button2");

    EXPECT_TRUE(ui.cajas.isEmpty());
    EXPECT_EQ(contenido(ruta), antes);
    EXPECT_TRUE(dlg.isVisible());

    pulsar(dlg, "Button1");
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(listasRellenadas, 0);
}

// Without a name neither "Aceptar" nor "Eliminar" touches the shared file: an empty name must
// not fall on the first profile of any name.
TEST_F(PerfilesEnDialogo, SinNombreNadaCambiaEnElArchivo) {
    // A second profile is added so that an empty name could match either one if it were treated as
    // a prefix or as the first entry.
    archivoCon("Servidor Central", {"0", "srv", "1", "C:\\"});
    ArchivoPerfiles(ruta).agregar("Sucursal", {"1", "", "0", "D:\\"});
    const QByteArray antes = contenido(ruta);
    struct Caso {
        const char* nombre;
        bool nueva;  // "Nueva Conexión", else "Abrir Conexión" with nothing shown
        const char* boton;
    };
    const Caso casos[] = {
        {"nueva, Eliminar", true, "Button2"},
        {"nueva, Aceptar", true, "btnAceptar"},
        {"abierta sin nombre, Eliminar", false, "Button2"},
        {"abierta sin nombre, Aceptar", false, "btnAceptar"},
    };
    // Each case clears the recorded boxes and hides the dialog before preparing, so exactly one
    // kSinNombre box is expected per press and the dialog stays open.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ui.cajas.clear();
        dlg.hide();
        if (c.nueva)
            dlg.prepararNueva();
        else
            dlg.prepararExistente("");
        dlg.show();
        pulsar(dlg, c.boton);
        EXPECT_EQ(contenido(ruta), antes);
        ASSERT_EQ(ui.cajas.size(), 1);
        EXPECT_EQ(ui.cajas[0].texto, TfrmNewConexion::kSinNombre);
        EXPECT_TRUE(dlg.isVisible());
    }
    // The file's own operations: an empty name is no profile.
    ArchivoPerfiles archivo(ruta);
    // The same rule holds in ArchivoPerfiles itself: deleting or modifying "" leaves the bytes
    // unchanged, and reading "" gives an empty profile.
    archivo.eliminar("");
    archivo.modificar("", {"0", "otro", "0", "E:\\"});
    EXPECT_EQ(contenido(ruta), antes);
    EXPECT_EQ(archivo.leer("").carpetaDatos, "");
    EXPECT_EQ(listasRellenadas, 0);
}

// A value that is not a number stops the filling where it is met; an empty one is a profile
// the ERP wrote without that element.
TEST_F(PerfilesEnDialogo, LlenarDesdeElArchivoConValoresNoNumericos) {
    struct Caso {
        const char* nombre;
        PerfilErp perfil;
        QString error;  // empty: no box
        int tipo, protocolo;
        QString servidor;
    };
    // The expected indexes show the fill order: type, then protocol, then server. A bad type
    // leaves all three unset. A bad protocol keeps the type but not the server. An empty protocol
    // shows no box, leaves the combo at -1 and still fills the server.
    const Caso casos[] = {
        {"tipo", {"abc", "srv", "0", "C:\\"}, "'abc' no es un valor entero válido", -1, -1, ""},
        {"protocolo", {"0", "srv", "x", "C:\\"}, "'x' no es un valor entero válido", 0, -1, ""},
        {"sin protocolo", {"1", "srv", "", "C:\\"}, "", 1, -1, "srv"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ui.cajas.clear();
        dlg.hide();
        // Resets the fields so values from the previous case cannot look as if they came from this
        // profile.
        dlg.prepararPrimeraVez();
        archivoCon("Perfil", c.perfil);
        dlg.prepararExistente("Perfil");
        dlg.show();

        if (c.error.isEmpty()) {
            EXPECT_TRUE(ui.cajas.isEmpty());
        } else {
            ASSERT_EQ(ui.cajas.size(), 1);
            EXPECT_EQ(ui.cajas[0].icono, plataforma::Icono::Error);
            EXPECT_EQ(ui.cajas[0].texto, c.error);
        }
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(tipo()->currentIndex(), c.tipo);
        EXPECT_EQ(protocolo()->currentIndex(), c.protocolo);
        EXPECT_EQ(servidor()->text(), c.servidor);
    }
}

// The dialog stays open, the login list is not refilled and nothing on disk changes.
TEST_F(PerfilesEnDialogo, AceptarQueNoPuedeEscribirMuestraElErrorYNoCierra) {
    struct Caso {
        const char* nombre;
        const char* archivo;  // below the common data folder
        QByteArray texto;
        const char* error;  // part of the box's text
    };
    // A truncated XML document at the profile path gives a parse error that mentions the line. A
    // plain file where the Microsip folder must be created gives a save error.
    const Caso casos[] = {
        {"documento roto", "Microsip/ProgramData.xml", "<ProgramData><LocalMachine>", "línea"},
        {"carpeta imposible", "Microsip", "un archivo, no una carpeta", "No se puede guardar"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir limpia;
        // The dialog was built while the fixture's folder was in use, so these errors show that it
        // resolves the path again after the variable changes.
        qputenv("XDG_DATA_HOME", QFile::encodeName(limpia.path()));
        const QString estorbo = QDir(limpia.path()).filePath(c.archivo);
        QDir().mkpath(QFileInfo(estorbo).absolutePath());
        QFile f(estorbo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.texto);
        f.close();
        ui.cajas.clear();

        dlg.hide();
        dlg.prepararNueva();
        dlg.show();
        escribir(nombre(), "Nuevo");
        pulsar(dlg, "btnAceptar");

        ASSERT_EQ(ui.cajas.size(), 1);
        EXPECT_EQ(ui.cajas[0].icono, plataforma::Icono::Error);
        EXPECT_TRUE(ui.cajas[0].texto.contains(QString::fromUtf8(c.error)))
            << ui.cajas[0].texto.toStdString();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(listasRellenadas, 0);
        // The file in the way must keep its bytes: a failed Aceptar writes nothing over it.
        EXPECT_EQ(contenido(estorbo), c.texto);
    }
}

}  // namespace
