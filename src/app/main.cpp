#include <QApplication>
#include <QFile>

#include "TfrmEtiquetado.h"
#include "platform/Memoria.h"
#include "session/DM.h"

int main(int argc, char* argv[]) {
    plataforma::ajustarMemoria();
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Zelvan Etiquetado"));
    // The program's own look; without it the platform's default look stays.
    QFile estilo(QStringLiteral(":/estilo/Zelvan2025.qss"));
    if (estilo.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(estilo.readAll()));
    // The data module first: the windows reach the company connection through it.
    sesion::TDM dm;
    TfrmEtiquetado ventana;
    QObject::connect(&ventana, &TfrmEtiquetado::programaTerminado, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    ventana.showMaximized();
    return app.exec();
}
