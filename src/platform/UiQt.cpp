/*
 * Implements Ui with Qt's own widgets and services. mensaje builds a QMessageBox from the
 * program's Boton flags through the kBotones table, giving each button a Spanish caption. It then
 * maps the clicked standard button back through the same table. The other methods pass straight to
 * QFileDialog, QPrinterInfo, QDesktopServices and the event loop.
 */
#include "UiQt.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>

namespace plataforma {

namespace {

QMessageBox::Icon iconoQt(Icono i) {
    switch (i) {
        case Icono::Informacion:
            return QMessageBox::Information;
        case Icono::Advertencia:
            return QMessageBox::Warning;
        case Icono::Error:
            return QMessageBox::Critical;
        case Icono::Pregunta:
            return QMessageBox::Question;
        case Icono::Ninguno:
            break;
    }
    // Ninguno, and any value outside the enum, get no icon.
    return QMessageBox::NoIcon;
}

struct Equivalencia {
    Boton propio;
    QMessageBox::StandardButton qt;
    const char* texto;
};

// Spanish captions whatever the platform's language, as the rest of the program speaks.
constexpr Equivalencia kBotones[] = {
    {Boton::Ok, QMessageBox::Ok, "Aceptar"},
    {Boton::Cancelar, QMessageBox::Cancel, "Cancelar"},
    {Boton::Si, QMessageBox::Yes, "&Sí"},
    {Boton::No, QMessageBox::No, "&No"},
    {Boton::Abortar, QMessageBox::Abort, "&Anular"},
    {Boton::Reintentar, QMessageBox::Retry, "&Reintentar"},
    {Boton::Ignorar, QMessageBox::Ignore, "&Omitir"},
};

// The title bar's icon and buttons beside the caption.
constexpr int kMarcoTitulo = 140;

}  // namespace

Boton UiQt::mensaje(Icono icono, const QString& titulo, const QString& texto, Botones botones,
                    QWidget* padre) {
    // With no parent given, the active window becomes the parent, so the box opens over it.
    QMessageBox caja(iconoQt(icono), titulo, texto, QMessageBox::NoButton,
                     padre ? padre : QApplication::activeWindow());
    Boton primero = Boton::Ninguno;
    // The table's order, not the order of the flags, decides the default button: Ok|Cancelar
    // defaults to Ok, and Si|No to Si.
    for (const Equivalencia& e : kBotones) {
        if (!botones.testFlag(e.propio))
            continue;
        QPushButton* b = caja.addButton(e.qt);
        // The caption replaces Qt's text, which follows the platform's language. "&" marks the
        // keyboard accelerator.
        b->setText(QString::fromUtf8(e.texto));
        if (primero == Boton::Ninguno) {
            primero = e.propio;
            caja.setDefaultButton(b);
        }
    }
    // The box is as wide as its text needs; a short text would cut a long caption.
    if (auto* capas = qobject_cast<QGridLayout*>(caja.layout())) {
        QFont negrita = caja.font();
        negrita.setBold(true);
        // A spacer as wide as the bold title plus the frame allowance, spanning every column in a
        // new row, sets the minimum width. A 300-pixel title asks for at least 440 pixels.
        const int ancho = QFontMetrics(negrita).horizontalAdvance(titulo) + kMarcoTitulo;
        capas->addItem(new QSpacerItem(ancho, 0), capas->rowCount(), 0, 1, capas->columnCount());
    }
    caja.exec();
    // When the box closes without a click, standardButton gives NoButton, which no entry matches,
    // so the first button is returned as Ui promises.
    const auto pulsado = caja.standardButton(caja.clickedButton());
    for (const Equivalencia& e : kBotones)
        if (e.qt == pulsado)
            return e.propio;
    return primero;
}

void UiQt::pitido() {
    QApplication::beep();
}

QString UiQt::abrirArchivo(const QString& titulo, const QString& carpeta, const QString& filtro,
                           QWidget* padre) {
    // Both dialogs return an empty string when cancelled, as Ui requires.
    return QFileDialog::getOpenFileName(padre, titulo, carpeta, filtro);
}

QString UiQt::guardarArchivo(const QString& titulo, const QString& propuesto, const QString& filtro,
                             QWidget* padre) {
    return QFileDialog::getSaveFileName(padre, titulo, propuesto, filtro);
}

void UiQt::procesarEventos() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QStringList UiQt::impresoras() {
    return QPrinterInfo::availablePrinterNames();
}

QString UiQt::impresoraPredeterminada() {
    return QPrinterInfo::defaultPrinterName();
}

bool UiQt::abrirEnlace(const QUrl& enlace) {
    return QDesktopServices::openUrl(enlace);
}

}  // namespace plataforma
