/*
 * Declares the object that joins the "Alta" tab's buttons to choosing a workbook and running an
 * import, holding what each run needs.
 */
#pragma once

#include <QObject>
#include <QString>

namespace etiquetas {
class Ocupado;
class VentanaSalida;
}  // namespace etiquetas
namespace fb {
class Conexion;
}
namespace plataforma {
class Ui;
}

namespace libro {
class DialogoAbrir;
}

namespace importaciones {

class TabAlta;

// The commands of "Alta de Artículos": "Examinar" and "Cargar Artículos".
class AltaComandos : public QObject {
    Q_OBJECT

public:
    AltaComandos(TabAlta& tab, etiquetas::VentanaSalida& ventana, fb::Conexion& conexion,
                 plataforma::Ui& ui, etiquetas::Ocupado& ocupado, libro::DialogoAbrir& sAbrir,
                 QString carpetaBitacoras, QObject* padre = nullptr);

    void btnExaminarClick();
    void btnCargarArticulosClick();

private:
    TabAlta& tab_;
    etiquetas::VentanaSalida& ventana_;
    fb::Conexion& conexion_;
    plataforma::Ui& ui_;
    etiquetas::Ocupado& ocupado_;
    libro::DialogoAbrir& sAbrir_;
    // This folder is handed to each CorridaAlta for its logs.
    QString carpetaBitacoras_;
};

}  // namespace importaciones
