/*
 * Declares UiQt, a Qt-based Ui subclass that overrides message boxes, the beep, the open and save
 * file dialogs, event processing, printer listing with the default printer, and opening links; its
 * definitions live elsewhere.
 */
#pragma once

#include "Ui.h"

namespace plataforma {

class UiQt : public Ui {
public:
    Boton mensaje(Icono icono, const QString& titulo, const QString& texto, Botones botones,
                  QWidget* padre) override;
    void pitido() override;
    QString abrirArchivo(const QString& titulo, const QString& carpeta, const QString& filtro,
                         QWidget* padre) override;
    QString guardarArchivo(const QString& titulo, const QString& propuesto, const QString& filtro,
                           QWidget* padre) override;
    void procesarEventos() override;
    QStringList impresoras() override;
    QString impresoraPredeterminada() override;
    bool abrirEnlace(const QUrl& enlace) override;
};

}  // namespace plataforma
