#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>
#include <QUrl>

class QWidget;

namespace plataforma {

enum class Icono { Ninguno, Informacion, Advertencia, Error, Pregunta };

enum class Boton {
    Ninguno = 0,
    Ok = 0x1,
    Cancelar = 0x2,
    Si = 0x4,
    No = 0x8,
    Abortar = 0x10,
    Reintentar = 0x20,
    Ignorar = 0x40,
};
Q_DECLARE_FLAGS(Botones, Boton)

// Everything the program asks of the desktop: message boxes and questions, file dialogs,
// letting pending window messages run, the installed printers, opening a link. Behind one
// interface so that tests can answer boxes and record them without a person clicking.
class Ui {
public:
    virtual ~Ui() = default;

    // Shows a modal box; returns the button pressed (the first of `botones` when closed).
    virtual Boton mensaje(Icono icono, const QString& titulo, const QString& texto,
                          Botones botones = Boton::Ok, QWidget* padre = nullptr) = 0;
    virtual void pitido() = 0;
    // Empty text when the user cancels.
    virtual QString abrirArchivo(const QString& titulo, const QString& carpeta,
                                 const QString& filtro, QWidget* padre = nullptr) = 0;
    virtual QString guardarArchivo(const QString& titulo, const QString& propuesto,
                                   const QString& filtro, QWidget* padre = nullptr) = 0;
    virtual void procesarEventos() = 0;
    virtual QStringList impresoras() = 0;
    virtual QString impresoraPredeterminada() = 0;
    virtual bool abrirEnlace(const QUrl& enlace) = 0;
};

}  // namespace plataforma

Q_DECLARE_OPERATORS_FOR_FLAGS(plataforma::Botones)
