#include <QFile>

#include "TfrmEtiquetado.h"
#include "platform/Aplicacion.h"
#include "platform/UiQt.h"
#include "session/DM.h"

int main(int argc, char* argv[]) {
    plataforma::Aplicacion app(argc, argv);
    app.setApplicationName(QStringLiteral("Zelvan Etiquetado"));
    // The program's own look; without it the platform's default look stays.
    QFile estilo(QStringLiteral(":/estilo/Zelvan2025.qss"));
    if (estilo.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(estilo.readAll()));
    // The composition root: the desktop port and the data module live as long as the window.
    plataforma::UiQt ui;
    sesion::TDM dm(ui);
    TfrmEtiquetado ventana(dm);
    QObject::connect(&ventana, &TfrmEtiquetado::programaTerminado, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    ventana.showMaximized();
    return app.exec();
}
