/*
 * Runs the login dialog. Each showing started by the program centres it and fills the user from
 * the configuration. Once the window is up, it lists the profiles of the default profile file,
 * opening the profile editor first if that file does not exist. Accepting reads the chosen profile
 * into the shared session values, builds the shared connection's parameters from them and opens it
 * against the system database. Only a successful open marks the session connected and accepts the
 * dialog. A right-click on the profile list opens the editor for a new or an existing profile, and
 * the list is rebuilt afterwards.
 */
#include "TfrmLogear.h"

#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include "ArchivoConfig.h"
#include "ArchivoPerfiles.h"
#include "DocumentoXml.h"
#include "MensajeError.h"
#include "TfrmNewConexion.h"
#include "ValoresSesion.h"
#include "fb/Conexion.h"
#include "fb/ErrorBD.h"
#include "platform/Sistema.h"
#include "platform/Ui.h"
#include "ui_TfrmLogear.h"

namespace sesion {

using plataforma::Boton;
using plataforma::Icono;

TfrmLogear::TfrmLogear(ValoresSesion& sesion, const ArchivoConfig& config, fb::Conexion& conexion,
                       plataforma::Ui& plataforma, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      sesion_(sesion),
      config_(config),
      conexion_(conexion),
      plataforma_(plataforma),
      ui_(std::make_unique<Ui::TfrmLogear>()) {
    ui_->setupUi(this);
    // These fields take this dialog as event filter so that Enter moves focus instead of
    // triggering the default button.
    for (QWidget* w : {static_cast<QWidget*>(ui_->edUsuario),
                       static_cast<QWidget*>(ui_->cboConexion), static_cast<QWidget*>(ui_->edPass)})
        w->installEventFilter(this);
    // Only an editable combo has a line edit. That line edit receives keys and right-clicks
    // itself, so it gets the filter and a custom menu request of its own, mapped from its own
    // coordinates.
    if (ui_->cboConexion->lineEdit()) {
        ui_->cboConexion->lineEdit()->installEventFilter(this);
        ui_->cboConexion->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(ui_->cboConexion->lineEdit(), &QWidget::customContextMenuRequested, this,
                [this](const QPoint& p) {
                    menuConexion(ui_->cboConexion->lineEdit()->mapToGlobal(p));
                });
    }
    // The point arrives in the combo's coordinates, so it is mapped to the screen before the menu
    // is shown.
    connect(ui_->cboConexion, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { menuConexion(ui_->cboConexion->mapToGlobal(p)); });
    connect(ui_->btnAceptar, &QPushButton::clicked, this, &TfrmLogear::btnAceptarClick);
    connect(ui_->btnCancel, &QPushButton::clicked, this, &TfrmLogear::btnCancelClick);
}

TfrmLogear::~TfrmLogear() = default;

void TfrmLogear::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A spontaneous show comes from the window system, such as a restore from minimised, and must
    // not rerun the setup or relist the profiles.
    if (e->spontaneous())
        return;
    // In the middle of the screen, not over a corner of a main window still being laid out.
    if (const QScreen* pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
    FormShow();
    // After the window is up, as when it first becomes the active window.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            FormActivate();
    });
}

void TfrmLogear::FormShow() {
    ui_->lblVersion->setText("Zelvan Etiquetado 2025  v" + plataforma::textoVersion());
    try {
        // When the key is missing the user defaults to SYSDBA. A read error is shown and the
        // dialog still opens with the field left as it was.
        ui_->edUsuario->setText(config_.leerTexto("Conexion", "Usuario", "SYSDBA"));
    } catch (const ErrorXml& e) {
        mostrarError(plataforma_, e, this);
    }
    // User and profile usually come remembered, so the password gets the focus.
    ui_->edPass->setFocus();
}

void TfrmLogear::FormActivate() {
    const QString archivo = ArchivoPerfiles::rutaPredeterminada();
    // LeerXML2018 appends to the list, so without this each activation would duplicate it.
    ui_->cboConexion->clear();
    if (!ArchivoPerfiles(archivo).existe()) {
        // No profile file exists yet, so the editor is opened before anything is listed.
        abrirEditor(ModoEditor::PrimeraVez);
        // Accepting the editor already listed the new profile; list it once.
        ui_->cboConexion->clear();
    }
    LeerXML2018(archivo);
    try {
        // The default 0 picks the first profile when no index was remembered.
        ui_->cboConexion->setCurrentIndex(config_.leerEntero("Conexion", "Conexion", 0));
    } catch (const ErrorXml& e) {
        mostrarError(plataforma_, e, this);
    }
}

void TfrmLogear::LeerXML2018(const QString& Archivo) {
    try {
        // The names are appended. If the file lacks its structure only a warning is shown; any
        // other profile error goes through the common display, and in both cases the list stays as
        // it was.
        ui_->cboConexion->addItems(ArchivoPerfiles(Archivo).listar());
    } catch (const ErrorArchivoPerfiles& e) {
        if (e.texto() == ArchivoPerfiles::kSinEstructura)
            plataforma_.mensaje(Icono::Advertencia, "Zelvan", e.texto(), Boton::Ok, this);
        else
            mostrarError(plataforma_, e, this);
    }
}

void TfrmLogear::LeerXmlConexion(const QString& Archivo, const QString& Conexion) {
    // This throws ErrorArchivoPerfiles when the profile cannot be read. The session fields are
    // assigned only after a successful read, so a failure leaves them unchanged.
    const PerfilErp p = ArchivoPerfiles(Archivo).leer(Conexion);
    ValoresSesion& s = sesion_;
    s.tipoAcceso = p.tipoAcceso;
    s.servidor = p.servidor;
    s.carpetaDatos = p.carpetaDatos;
    s.protocolo = p.protocolo;
    // For example, server "srv" with folder "C:\D\" gives "srv:C:\D\" when remote and "C:\D\"
    // otherwise. The connection error message shows this text.
    s.textoConexion = s.esRemoto() ? s.servidor + ":" + s.carpetaDatos : s.carpetaDatos;
}

void TfrmLogear::EstableceConexion() {
    ValoresSesion& s = sesion_;
    const QString perfil = ui_->cboConexion->currentText();
    // A blank or whitespace-only profile name stops here, before any file or connection work.
    if (perfil.trimmed().isEmpty()) {
        plataforma_.mensaje(Icono::Advertencia, "Zelvan",
                            "Seleccione una conexión o cree una con el botón derecho del "
                            "ratón sobre la lista de conexiones.",
                            Boton::Ok, this);
        return;
    }
    try {
        LeerXmlConexion(ArchivoPerfiles::rutaPredeterminada(), perfil);
    } catch (const ErrorArchivoPerfiles& e) {
        mostrarError(plataforma_, e, this);
        return;
    }
    // User and password go into the session before prepararConexion, because the parameter list
    // reads them from there.
    s.usuario = ui_->edUsuario->text().toUpper();
    s.contrasena = ui_->edPass->text();
    // For example, the folder "C:\D\" gives "C:\D\System\Config.fdb".
    s.rutaSistema = ValoresSesion::rutaSistemaPara(s.carpetaDatos);

    try {
        // Remote access uses no local port. Local access reads the port from the configuration,
        // defaulting to 3050.
        s.puertoLocal = s.esRemoto() ? 0
                                     : config_.leerEntero("Conexion", "PuertoLocal",
                                                          ValoresSesion::kPuertoFirebird);
        // The connection may still be open from an earlier attempt, so it is closed and its old
        // parameters are dropped before new ones are set.
        conexion_.cerrar();
        conexion_.limpiarParametros();
        s.prepararConexion(conexion_, s.rutaSistema);
        // Remembered before the attempt, so a failed one is remembered too.
        config_.escribirTexto("Conexion", "Usuario", ui_->edUsuario->text());
        config_.escribirEntero("Conexion", "Conexion", ui_->cboConexion->currentIndex());
    } catch (const std::invalid_argument& e) {
        // listaParametros throws this for a remote profile whose protocol is not a number. Nothing
        // has been written to the configuration at that point.
        mostrarError(plataforma_, e, this);
        return;
    } catch (const ErrorXml& e) {
        mostrarError(plataforma_, e, this);
        return;
    }

    try {
        conexion_.abrir();
    } catch (const fb::ErrorBD& e) {
        // The engine's own reason last: a refused password, a file the server cannot open.
        plataforma_.mensaje(Icono::Error, "",
                            "Error al tratar de realizar la conexión\n"
                            "Verifique su conexion,Nombre de usuario y contraseña.\n" +
                                s.textoConexion + "System\\Config.fdb\n" + e.mensaje(),
                            Boton::Ok, this);
        // A failed open leaves the connection closed and without parameters, so the next attempt
        // starts from nothing.
        conexion_.cerrar();
        conexion_.limpiarParametros();
        return;
    }
    s.usuario = ui_->edUsuario->text().toUpper();
    s.contrasena = ui_->edPass->text();
    // Callers read conectado. The flag is set only here, after a successful open, and accept()
    // then ends the dialog as accepted.
    s.conectado = true;
    accept();
}

void TfrmLogear::btnCancelClick() {
    reject();
}

void TfrmLogear::menuConexion(const QPoint& donde) {
    QMenu menu(this);
    menu.setObjectName("PopupMenu1");
    QAction* nueva = menu.addAction("Nueva Conexión");
    nueva->setObjectName("NuevaConexin1");
    QAction* abrir = menu.addAction("Abrir Conexión");
    abrir->setObjectName("AbrirConexin1");
    // exec returns the chosen action, or null when the menu is dismissed; null matches neither
    // branch.
    QAction* elegida = menu.exec(donde);
    if (elegida == nueva)
        NuevaConexin1Click();
    if (elegida == abrir)
        AbrirConexin1Click();
}

void TfrmLogear::NuevaConexin1Click() {
    abrirEditor(ModoEditor::Nueva);
    // The relisting runs whether the editor was accepted or cancelled, and it reselects the
    // remembered index.
    FormActivate();
}

void TfrmLogear::AbrirConexin1Click() {
    abrirEditor(ModoEditor::Existente);
    FormActivate();
}

void TfrmLogear::abrirEditor(ModoEditor modo) {
    TfrmNewConexion editor(plataforma_, this);
    if (modo == ModoEditor::Nueva)
        editor.prepararNueva();
    if (modo == ModoEditor::Existente)
        editor.prepararExistente(ui_->cboConexion->currentText());
    // This refills the list while the editor is still open, so the saved profile shows at once.
    // FormActivate then rebuilds the list from the file again.
    editor.alAceptar = [this] {
        ui_->cboConexion->clear();
        LeerXML2018(ArchivoPerfiles::rutaPredeterminada());
    };
    // The editor is a modal local object, so it and its callback are gone when this returns.
    editor.exec();
}

bool TfrmLogear::eventFilter(QObject* objeto, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(e);
        // Only Return and Enter key presses are consumed; every other event goes to the base
        // class.
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            // Enter moves on, as Tab does, so Enter in the password reaches "Aceptar".
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, e);
}

}  // namespace sesion
