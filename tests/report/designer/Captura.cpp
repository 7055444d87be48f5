// Writes a picture of the designer on a template: captura_disenador plantilla.rtm salida.png.
// Meant to run under a real (virtual) X server, so fonts and styles are the desktop's.
#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <cstdio>

#include "platform/UiQt.h"
#include "report/Documento.h"
#include "report/designer/Lienzo.h"
#include "report/designer/ModeloDisenador.h"
#include "report/designer/VentanaDisenador.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "uso: captura_disenador plantilla.rtm salida.png\n");
        return 2;
    }
    reporte::registrarSustitutosDeFuentes();
    plataforma::UiQt ui;
    reporte::VentanaDisenador v(ui);
    if (!v.abrir(QString::fromLocal8Bit(argv[1])))
        return 1;
    v.resize(1280, 800);
    v.show();
    v.lienzo()->setZoom(300);
    // One object selected, so the picture shows the handles and its properties.
    for (int i = 0; i < v.modelo()->objetos().size(); ++i)
        if (v.modelo()->objetos()[i].nombre == QStringLiteral("dbPrecio"))
            v.modelo()->seleccionar({i});
    QTest::qWait(500);
    return v.grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
