#include <QApplication>
#include <QLabel>
#include <QMainWindow>

#include "platform/Sistema.h"

// Until the main window lands, the program opens a bare frame with its caption, so the build
// and the demo can be checked end to end.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow ventana;
    ventana.setObjectName(QStringLiteral("frmEtiquetado"));
    ventana.setWindowTitle(
        QStringLiteral("Zelvan Etiquetado v%1 2025").arg(plataforma::textoVersion()));
    ventana.setCentralWidget(new QLabel(QStringLiteral("Zelvan Etiquetado"), &ventana));
    ventana.resize(1000, 700);
    ventana.show();
    return app.exec();
}
