/*
 * Dialog that lists the companies the signed-in user may open and stores the choice in the shared
 * session values. Each show the application requests reconnects to the system database, fills the
 * list sorted without regard to case and preselects the row saved in the configuration. Accepting
 * saves the row and sets empresa and empresaElegida; cancelling clears empresaElegida. Enter in
 * the list and Escape run the same handlers as the two buttons.
 */
#include "TfrmEmpresa.h"

#include <QCollator>
#include <QDir>
#include <QKeyEvent>

#include "ArchivoConfig.h"
#include "MensajeError.h"
#include "ValoresSesion.h"
#include "fb/ErrorBD.h"
#include "platform/Ui.h"
#include "ui_TfrmEmpresa.h"

namespace sesion {

using plataforma::Boton;
using plataforma::Icono;

TfrmEmpresa::TfrmEmpresa(ValoresSesion& sesion, const ArchivoConfig& config,
                         plataforma::Ui& plataforma, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      sesion_(sesion),
      config_(config),
      plataforma_(plataforma),
      ui_(std::make_unique<Ui::TfrmEmpresa>()) {
    ui_->setupUi(this);
    ui_->LT->installEventFilter(this);
    connect(ui_->btnAceptar, &QPushButton::clicked, this, &TfrmEmpresa::btnAceptarClick);
    connect(ui_->btnCancelar, &QPushButton::clicked, this, &TfrmEmpresa::btnCancelClick);
    connect(ui_->LT, &QListWidget::itemDoubleClicked, this, &TfrmEmpresa::LTDblClick);
}

TfrmEmpresa::~TfrmEmpresa() = default;

void TfrmEmpresa::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, such as restoring from minimized; only
    // the application's own show reconnects and refills the list.
    if (!e->spontaneous())
        FormShow();
}

void TfrmEmpresa::FormShow() {
    ValoresSesion& s = sesion_;
    try {
        fdConexion.cerrar();
        s.prepararConexion(fdConexion, s.rutaSistema);
        fdTrans.start();
        llenar();
    } catch (const std::exception& e) {
        // On failure a generic line is shown and then the exception's text; the saved row is not
        // applied and focus is not moved.
        plataforma_.mensaje(Icono::Error, "", "Error al tratar de realizar la conexión", Boton::Ok,
                            this);
        mostrarError(plataforma_, e, this);
        return;
    }
    try {
        // The saved value is a row number in the sorted list, not a company name, so it may point
        // to another company once companies are added or removed.
        ui_->LT->setCurrentRow(config_.leerEntero("Conexion", "Empresa", 0));
    } catch (const std::exception& e) {
        mostrarError(plataforma_, e, this);
    }
    (ui_->btnAceptar->isEnabled() ? ui_->btnAceptar : ui_->btnCancelar)->setFocus();
}

void TfrmEmpresa::llenar() {
    const ValoresSesion& s = sesion_;
    // Equality, not LIKE: "_" and "%" are ordinary characters in a user name.
    fdQuery.close();
    fdQuery.clear();
    fdQuery.add(
        "select ACCESO_EMPRESAS,USUARIO_ID from USUARIOS where upper(nombre) = "
        "upper(:C_Usuario)");
    fdQuery.setParam("C_Usuario", s.usuario);
    fdQuery.open();
    const QString acceso = fdQuery.fieldByName("ACCESO_EMPRESAS").toString();
    const int usuarioId = fdQuery.fieldByName("USUARIO_ID").toInt();

    fdQuery.close();
    fdQuery.clear();
    // ACCESO_EMPRESAS equal to T, or a SYSDBA session, lists every company; otherwise only the
    // companies linked to the user's id are listed.
    if (acceso == QLatin1String("T") || s.esSysdba()) {
        fdQuery.add("select nombre_corto from empresas");
    } else {
        fdQuery.add(
            "select e.nombre_corto from empresas_usuarios eu left join empresas e "
            "on(e.empresa_id =eu.empresa_id) where eu.usuario_id = :N_UsuarioID");
        fdQuery.setParam("N_UsuarioID", usuarioId);
    }
    fdQuery.open();
    QStringList nombres;
    for (fdQuery.first(); !fdQuery.eof(); fdQuery.next())
        nombres.append(fdQuery.fieldByName("NOMBRE_CORTO").toString());
    fdQuery.close();

    // The list keeps its entries in alphabetical order, case aside.
    QCollator orden;
    orden.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(nombres.begin(), nombres.end(), orden);
    ui_->LT->addItems(nombres);
    // With no company, Aceptar is disabled and the hint line says why.
    ui_->btnAceptar->setEnabled(!nombres.isEmpty());
    ui_->lblIndicacion->setText(
        nombres.isEmpty() ? porQueNoHayEmpresas(acceso == QLatin1String("T") || s.esSysdba())
                          : kIndicacion);
}

// An empty list alone leaves the user guessing: the folder holds no company, or none is theirs.
QString TfrmEmpresa::porQueNoHayEmpresas(bool todas) {
    bool hay = false;
    // When every company was already listed, an empty list means the folder has none, so the query
    // is skipped.
    if (!todas) {
        fdQuery.clear();
        fdQuery.add("select first 1 1 from empresas");
        fdQuery.open();
        hay = !fdQuery.isEmpty();
        fdQuery.close();
    }
    const ValoresSesion& s = sesion_;
    return hay ? kSinAcceso.arg(s.usuario)
               : kCarpetaSinEmpresas.arg(QDir::toNativeSeparators(s.carpetaDatos));
}

void TfrmEmpresa::btnAceptarClick() {
    QListWidgetItem* elegida = ui_->LT->currentItem();
    // Beeps and keeps the dialog open when no row is both current and selected, or when its text
    // is empty.
    if (!elegida || !elegida->isSelected() || elegida->text().isEmpty()) {
        plataforma_.pitido();
        return;
    }
    ValoresSesion& s = sesion_;
    s.empresa = elegida->text();
    try {
        // A failure to save the row is shown but does not stop the choice.
        config_.escribirEntero("Conexion", "Empresa", ui_->LT->currentRow());
    } catch (const std::exception& e) {
        mostrarError(plataforma_, e, this);
    }
    s.empresaElegida = true;
    accept();
}

void TfrmEmpresa::btnCancelClick() {
    sesion_.empresaElegida = false;
    reject();
}

void TfrmEmpresa::keyPressEvent(QKeyEvent* e) {
    // Goes through btnCancelClick so empresaElegida is cleared before the dialog closes.
    if (e->key() == Qt::Key_Escape) {
        btnCancelClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TfrmEmpresa::eventFilter(QObject* objeto, QEvent* e) {
    if (objeto == ui_->LT && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            btnAceptarClick();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, e);
}

}  // namespace sesion
