/*
 * Edits one profile of the default profile file in a modal dialog. A prepare call sets the mode
 * first. With the name field enabled, Aceptar adds a profile and creates the file if it is
 * missing; with it disabled, Aceptar rewrites the profile of that name. Both paths pack the
 * combos' indexes and the texts into a PerfilErp. On each showing started by the program, the
 * named profile is read back into the fields, provided a name is set and the file exists. Deleting
 * leaves the dialog open, while a successful Aceptar runs alAceptar before closing.
 */
#include "TfrmNewConexion.h"

#include "MensajeError.h"
#include "Textos.h"

#include <QShowEvent>

#include "platform/Ui.h"
#include "ui_TfrmNewConexion.h"

namespace sesion {

namespace {

// The path ends with a backslash, and rutaSistemaPara reuses that last character as its separator.
const QString kCarpetaPredeterminada = QStringLiteral("C:\\Microsip datos\\");

// An entry index as the file holds it. The ERP leaves out the protocol of local profiles, so
// an empty text means no entry chosen rather than a fault.
int indiceDeTexto(const QString& texto) {
    // For example, " 2 " gives 2, an empty or blank text gives -1 (no entry selected), and "x"
    // throws.
    const QString limpio = texto.trimmed();
    if (limpio.isEmpty())
        return -1;
    bool ok = false;
    const int indice = limpio.toInt(&ok);
    if (!ok)
        throw ErrorArchivoPerfiles(QStringLiteral("'%1' no es un valor entero válido").arg(texto));
    return indice;
}

}  // namespace

TfrmNewConexion::TfrmNewConexion(plataforma::Ui& ui, QWidget* padre)
    : QDialog(padre), plataforma_(ui), ui_(std::make_unique<Ui::TfrmNewConexion>()) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // The path is set here as well, so the handlers have one before the first showing recomputes
    // it.
    archivo_ = ArchivoPerfiles::rutaPredeterminada();

    // `activated` comes only from the user's pick: filling the fields from a profile leaves
    // the server and protocol as they were.
    connect(ui_->TipoConexion, &QComboBox::activated, this, &TfrmNewConexion::TipoConexionChange);
    connect(ui_->btnAceptar, &QPushButton::clicked, this, &TfrmNewConexion::btnAceptarClick);
    connect(ui_->Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->Button2, &QPushButton::clicked, this, &TfrmNewConexion::Button2Click);
}

TfrmNewConexion::~TfrmNewConexion() = default;

void TfrmNewConexion::prepararNueva() {
    ui_->TipoConexion->setCurrentIndex(1);
    ui_->Protocolo->setCurrentIndex(0);
    ui_->edNombre->clear();
    ui_->edServidor->clear();
    ui_->edCarpeta->setText(kCarpetaPredeterminada);
    ui_->edNombre->setEnabled(true);
}

void TfrmNewConexion::prepararExistente(const QString& nombreDeLaLista) {
    // The list shows '_' in place of blanks, so they are turned back into blanks on a copy.
    // Disabling the name puts the dialog in modify mode.
    ui_->edNombre->setText(QString(nombreDeLaLista).replace('_', ' '));
    ui_->edNombre->setEnabled(false);
}

void TfrmNewConexion::prepararPrimeraVez() {
    // -1 shows no type chosen. A local profile uses neither server nor protocol, so both are
    // disabled.
    ui_->TipoConexion->setCurrentIndex(-1);
    ui_->edNombre->setText(QStringLiteral("Local"));
    ui_->edNombre->setEnabled(true);
    ui_->edServidor->clear();
    ui_->edServidor->setEnabled(false);
    ui_->Protocolo->setCurrentIndex(-1);
    ui_->Protocolo->setEnabled(false);
    ui_->edCarpeta->setText(kCarpetaPredeterminada);
}

PerfilErp TfrmNewConexion::perfilDeCampos() const {
    // The indexes are stored as numeric text, so an unchosen combo is written as "-1". The order
    // is type, server, protocol, folder.
    return {QString::number(ui_->TipoConexion->currentIndex()), ui_->edServidor->text(),
            QString::number(ui_->Protocolo->currentIndex()), ui_->edCarpeta->text()};
}

void TfrmNewConexion::CrearArchivo() {
    ArchivoPerfiles(archivo_).crear();
}

void TfrmNewConexion::GrabarXmlConexion(const QString& Archivo, const QString& Conexion) {
    ArchivoPerfiles(Archivo).agregar(Conexion, perfilDeCampos());
}

void TfrmNewConexion::ModificarConexion(const QString& Archivo, const QString& Conexion) {
    ArchivoPerfiles(Archivo).modificar(Conexion, perfilDeCampos());
}

void TfrmNewConexion::EliminarConexion(const QString& Archivo, const QString& Conexion) {
    ArchivoPerfiles(Archivo).eliminar(Conexion);
}

void TfrmNewConexion::LeerXmlConexion(const QString& Archivo, const QString& Conexion) {
    const PerfilErp p = ArchivoPerfiles(Archivo).leer(Conexion);
    // If a later value throws, the fields set before it keep their new values.
    ui_->TipoConexion->setCurrentIndex(indiceDeTexto(p.tipoAcceso));
    ui_->Protocolo->setCurrentIndex(indiceDeTexto(p.protocolo));
    ui_->edServidor->setText(p.servidor);
    ui_->edCarpeta->setText(p.carpetaDatos);
}

void TfrmNewConexion::FormShow() {
    archivo_ = ArchivoPerfiles::rutaPredeterminada();
    // There is nothing to read for a profile that has no name yet or when no file exists.
    if (ui_->edNombre->text().isEmpty() || !ArchivoPerfiles(archivo_).existe())
        return;
    try {
        LeerXmlConexion(archivo_, ui_->edNombre->text());
    } catch (const ErrorArchivoPerfiles& e) {
        mostrarError(plataforma_, e, this);
    }
}

void TfrmNewConexion::TipoConexionChange(int indice) {
    // Index 0 means remote, matching esRemoto's "0". Any other index, including -1, disables
    // server and protocol.
    const bool remota = indice == 0;
    ui_->edServidor->setEnabled(remota);
    ui_->Protocolo->setEnabled(remota);
}

void TfrmNewConexion::btnAceptarClick() {
    if (ui_->edNombre->text().trimmed().isEmpty()) {
        plataforma_.mensaje(plataforma::Icono::Advertencia, kTituloPrograma, kSinNombre,
                            plataforma::Boton::Ok, this);
        return;
    }
    try {
        // An enabled name field means add; a disabled one means modify the profile named there.
        if (ui_->edNombre->isEnabled()) {
            // On the first profile of a workstation the file is created before the add.
            if (!ArchivoPerfiles(archivo_).existe())
                CrearArchivo();
            GrabarXmlConexion(archivo_, ui_->edNombre->text());
        } else {
            ModificarConexion(archivo_, ui_->edNombre->text());
        }
    } catch (const ErrorArchivoPerfiles& e) {
        mostrarError(plataforma_, e, this);
        return;
    }
    // This is reached only after the write succeeded, because any profile error returned above.
    if (alAceptar)
        alAceptar();
    accept();
}

void TfrmNewConexion::Button2Click() {
    if (ui_->edNombre->text().trimmed().isEmpty()) {
        plataforma_.mensaje(plataforma::Icono::Advertencia, kTituloPrograma, kSinNombre,
                            plataforma::Boton::Ok, this);
        return;
    }
    try {
        // The dialog stays open after a delete and alAceptar is not called, so the login's list is
        // rebuilt only once the editor closes.
        EliminarConexion(archivo_, ui_->edNombre->text());
    } catch (const ErrorArchivoPerfiles& e) {
        mostrarError(plataforma_, e, this);
    }
}

void TfrmNewConexion::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Coming back from minimised is not a new showing.
    if (!evento->spontaneous())
        FormShow();
}

}  // namespace sesion
