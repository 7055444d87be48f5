/*
 * Each call records its arguments in public fields and answers from a queue the test filled,
 * falling back to a default when that queue is empty.
 */
#include "UiPrueba.h"

#include <QCoreApplication>
#include <QPrinterInfo>

namespace plataforma {

Boton UiPrueba::mensaje(Icono icono, const QString& titulo, const QString& texto, Botones botones,
                        QWidget*) {
    cajas.append({icono, titulo, texto, botones});
    if (alMostrar)
        alMostrar(cajas.last());
    if (!respuestas.isEmpty())
        return respuestas.dequeue();
    // With no queued answer, the lowest flag present wins: bits go from Ok (0x1) up to Ignorar
    // (0x40). So Si|No gives Si, and an empty set gives Ninguno.
    for (int b = 1; b <= static_cast<int>(Boton::Ignorar); b <<= 1)
        if (botones.testFlag(static_cast<Boton>(b)))
            return static_cast<Boton>(b);
    return Boton::Ninguno;
}

QString UiPrueba::abrirArchivo(const QString& titulo, const QString&, const QString&, QWidget*) {
    titulosDialogo.append(titulo);
    return archivos.isEmpty() ? QString() : archivos.dequeue();
}

QString UiPrueba::guardarArchivo(const QString& titulo, const QString& propuesto, const QString&,
                                 QWidget*) {
    titulosDialogo.append(titulo);
    propuestos.append(propuesto);
    return archivos.isEmpty() ? QString() : archivos.dequeue();
}

void UiPrueba::procesarEventos() {
    ++eventosProcesados;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QStringList UiPrueba::impresoras() {
    return impresorasFijas ? *impresorasFijas : QPrinterInfo::availablePrinterNames();
}

QString UiPrueba::impresoraPredeterminada() {
    // value(0) gives an empty name when the fixed list is empty.
    if (impresorasFijas)
        return impresorasFijas->value(0);
    return QPrinterInfo::defaultPrinterName();
}

bool UiPrueba::abrirEnlace(const QUrl& enlace) {
    enlaces.append(enlace);
    return true;
}

}  // namespace plataforma
