#include "TfrmAyudaInfo.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSettings>
#include <QUrl>
#include <QVBoxLayout>

#include "Recursos.h"
#include "platform/Ui.h"

TfrmAyudaInfo::Datos TfrmAyudaInfo::datos() {
    registrarRecursos();
    QSettings ini(QStringLiteral(":/acerca/acerca.ini"), QSettings::IniFormat);
    auto valor = [&](const char* clave) {
        return ini.value(QString::fromLatin1(clave)).toString();
    };
    return {valor("fabricante"), valor("telefono"), valor("correo"), valor("producto"),
            valor("soporteRemoto")};
}

TfrmAyudaInfo::TfrmAyudaInfo(plataforma::Ui& ui, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), ui_(ui) {
    setObjectName(QStringLiteral("TfrmAyudaInfo"));
    setWindowTitle(QStringLiteral("Ayuda"));
    setStyleSheet(QStringLiteral("TfrmAyudaInfo { background: white; }"));
    const Datos d = datos();
    auto* caja = new QVBoxLayout(this);
    auto agregar = [&](const QString& nombre, const QString& texto) {
        auto* l = new QLabel(texto, this);
        l->setObjectName(nombre);
        l->setAlignment(Qt::AlignCenter);
        l->installEventFilter(this);
        caja->addWidget(l);
        return l;
    };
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

void TfrmAyudaInfo::mousePressEvent(QMouseEvent* e) {
    QDialog::mousePressEvent(e);
    accept();
}

bool TfrmAyudaInfo::eventFilter(QObject* objeto, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        if (objeto == lblEnlace_)
            ui_.abrirEnlace(QUrl::fromUserInput(lblEnlace_->text()));
        accept();
        return true;
    }
    return QDialog::eventFilter(objeto, e);
}
