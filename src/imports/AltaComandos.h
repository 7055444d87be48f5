#pragma once

#include <QObject>
#include <QString>

namespace etiquetas {
class Ocupado;
class VentanaSalida;
}  // namespace etiquetas
namespace sesion {
class TDM;
}

namespace importaciones {

class DialogoAbrir;
class TabAlta;

// The commands of "Alta de Artículos": "Examinar" and "Cargar Artículos".
class AltaComandos : public QObject {
    Q_OBJECT

public:
    AltaComandos(TabAlta& tab, etiquetas::VentanaSalida& ventana, sesion::TDM& dm,
                 etiquetas::Ocupado& ocupado, DialogoAbrir& sAbrir, QString carpetaBitacoras,
                 QObject* padre = nullptr);

    void btnExaminarClick();
    void btnCargarArticulosClick();

private:
    TabAlta& tab_;
    etiquetas::VentanaSalida& ventana_;
    sesion::TDM& dm_;
    etiquetas::Ocupado& ocupado_;
    DialogoAbrir& sAbrir_;
    QString carpetaBitacoras_;
};

}  // namespace importaciones
