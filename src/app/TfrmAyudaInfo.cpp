/*
 * Builds a frameless about box of centred labels with the maker's details from the configuration.
 * Every label routes its mouse presses through the dialog's own event filter. Any click closes the
 * box, and a click on the support label first opens its address.
 */
#include "TfrmAyudaInfo.h"

#include <QLabel>
#include <QMouseEvent>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/Ui.h"
#include "session/ArchivoConfig.h"

TfrmAyudaInfo::Datos TfrmAyudaInfo::datos(const sesion::ArchivoConfig& config) {
    // Reads one key of the section kSeccion, with the given text as the default.
    auto valor = [&](const char* clave, const char* defecto) {
        return config.leerTexto(kSeccion, QString::fromLatin1(clave), QString::fromUtf8(defecto));
    };
    return {valor("fabricante", "Zelvan"), valor("telefono", "Tel. 000 000 0000"),
            valor("correo", "soporte@zelvan.example"), valor("producto", "Zelvan Etiquetado 2025"),
            valor("soporteRemoto", "https://soporte.zelvan.example")};
}

TfrmAyudaInfo::TfrmAyudaInfo(plataforma::Ui& ui, const sesion::ArchivoConfig& config,
                             QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), ui_(ui) {
    setObjectName(QStringLiteral("TfrmAyudaInfo"));
    setWindowTitle(QStringLiteral("Ayuda"));
    setStyleSheet(QStringLiteral("TfrmAyudaInfo { background: white; }"));
    const Datos d = datos(config);
    auto* caja = new QVBoxLayout(this);
    auto agregar = [&](const QString& nombre, const QString& texto) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(nombre);
        l->setAlignment(Qt::AlignCenter);
        // Each label's events reach eventFilter first, so a press on any label closes the dialog
        // even though the label would otherwise take the press.
        l->installEventFilter(this);
        caja->addWidget(l);
        return l;
    };
    // The logo is a styled text label, not an image.
    agregar(QStringLiteral("imgLogo"), QStringLiteral("Zelvan"))
        ->setStyleSheet(QStringLiteral("color: #1f4e79; font-size: 24pt; font-weight: bold;"));
    agregar(QStringLiteral("lblFabricante"), d.fabricante);
    agregar(QStringLiteral("lblTelefono"), d.telefono);
    agregar(QStringLiteral("lblCorreo"), d.correo);
    agregar(QStringLiteral("lblProducto"), d.producto);
    agregar(QStringLiteral("lblSoporte"), QStringLiteral("Soporte Remoto:"));
    lblEnlace_ = agregar(QStringLiteral("lblEnlace"), d.soporteRemoto);
    lblEnlace_->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    lblEnlace_->setCursor(Qt::PointingHandCursor);
}

// A press on the dialog's background, outside every label, closes it.
void TfrmAyudaInfo::mousePressEvent(QMouseEvent* e) {
    QDialog::mousePressEvent(e);
    accept();
}

bool TfrmAyudaInfo::eventFilter(QObject* objeto, QEvent* e) {
    // Returning true stops the label from handling the press itself. fromUserInput turns an
    // address typed without a scheme into a usable URL.
    if (e->type() == QEvent::MouseButtonPress) {
        if (objeto == lblEnlace_)
            ui_.abrirEnlace(QUrl::fromUserInput(lblEnlace_->text()));
        accept();
        return true;
    }
    return QDialog::eventFilter(objeto, e);
}
