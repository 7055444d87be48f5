#include <cstdio>
#include <cstring>

#include <QDialog>

#include "PrimeraVentana.h"
#include "Recursos.h"
#include "TfrmEtiquetado.h"
#include "platform/Aplicacion.h"
#include "platform/Memoria.h"
#include "platform/PedidoTerminar.h"
#include "platform/Regional.h"
#include "platform/Sistema.h"
#include "platform/Traducciones.h"
#include "platform/UiQt.h"
#include "session/DM.h"

namespace {

bool hayOpcion(int argc, char* argv[], const char* opcion) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], opcion) == 0)
            return true;
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Before any window system is touched: it must answer on a machine without a display.
    if (hayOpcion(argc, argv, "--version")) {
        plataforma::usarConsolaDelPadre();
        std::printf("Zelvan Etiquetado %s\n",
                    plataforma::textoVersionCompleta().toUtf8().constData());
        return 0;
    }
    plataforma::ajustarMemoria();
    plataforma::Aplicacion app(argc, argv);
    app.setApplicationName(QStringLiteral("Zelvan Etiquetado"));
    const std::unique_ptr<QTranslator> traducciones = plataforma::traduccionesQt();
    if (traducciones)
        app.installTranslator(traducciones.get());
    PrimeraVentana primeraVentana;
    if (hayOpcion(argc, argv, "--primera-ventana")) {
        plataforma::usarConsolaDelPadre();
        app.installEventFilter(&primeraVentana);
    }
    app.setStyleSheet(hojaDeEstilo());
    // The composition root: the desktop port and the data module live as long as the window.
    plataforma::UiQt ui;
    sesion::TDM dm(ui);
    // Before the first widget: each takes the default locale when it is built.
    plataforma::fijarLocalePrograma(dm.ConfigIni_str("Regional", "Locale", {}));
    TfrmEtiquetado ventana(dm);
    // A shutdown ends the program the way the user would: open dialogs are dismissed, then the
    // window closes and keeps its selections.
    plataforma::alPedirTerminar([&ventana] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialogo = qobject_cast<QDialog*>(w); dialogo && dialogo->isVisible())
                dialogo->reject();
        ventana.close();
    });
    QObject::connect(&ventana, &TfrmEtiquetado::programaTerminado, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    ventana.showMaximized();
    return app.exec();
}
