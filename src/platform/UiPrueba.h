#pragma once

#include <QQueue>
#include <QVector>
#include <functional>
#include <optional>

#include "Ui.h"

namespace plataforma {

// Test double of the port: records every box and dialog, answers them from queues filled by
// the test, and otherwise takes the box's first button.
class UiPrueba : public Ui {
public:
    struct Caja {
        Icono icono;
        QString titulo;
        QString texto;
        Botones botones;
    };

    Boton mensaje(Icono icono, const QString& titulo, const QString& texto, Botones botones,
                  QWidget* padre) override;
    void pitido() override { ++pitidos; }
    QString abrirArchivo(const QString& titulo, const QString& carpeta, const QString& filtro,
                         QWidget* padre) override;
    QString guardarArchivo(const QString& titulo, const QString& propuesto, const QString& filtro,
                           QWidget* padre) override;
    void procesarEventos() override;
    QStringList impresoras() override;
    QString impresoraPredeterminada() override;
    bool abrirEnlace(const QUrl& enlace) override;

    QVector<Caja> cajas;
    QQueue<Boton> respuestas;         // answers for the next boxes, in order
    QQueue<QString> archivos;         // answers for the next file dialogs ("" = cancelled)
    QVector<QString> titulosDialogo;  // file dialogs shown
    QVector<QString> propuestos;      // the names the save dialogs offered
    QVector<QUrl> enlaces;
    int pitidos = 0;
    int eventosProcesados = 0;
    // When set, the printers the program sees; otherwise the machine's real ones.
    std::optional<QStringList> impresorasFijas;
    // Called on each box, after it is recorded: lets a test act while the box is "open".
    std::function<void(const Caja&)> alMostrar;
};

}  // namespace plataforma
