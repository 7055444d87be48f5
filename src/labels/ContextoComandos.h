#pragma once

namespace plataforma {
class Ui;
}
namespace sesion {
class ArchivoConfig;
class SalidaEtiquetas;
}  // namespace sesion
namespace libro {
class DialogoAbrir;
}

namespace etiquetas {

class ListaEtiquetas;
class Ocupado;
class RegistroImpresion;
class VentanaSalida;

// What the window's commands share, built once by the main window: the working list, the
// window as the output commands see it, the desktop port, the busy flags, the label output
// (the one way to print, preview or write a PDF), this workstation's settings and the
// workbook dialog, and where print runs are written down (none where nothing is kept). A command
// keeps the parts it uses; none gets the whole data module.
struct ContextoComandos {
    ListaEtiquetas& lista;
    VentanaSalida& ventana;
    plataforma::Ui& ui;
    Ocupado& ocupado;
    sesion::SalidaEtiquetas& salida;
    sesion::ArchivoConfig& config;
    libro::DialogoAbrir& dialogo;
    RegistroImpresion* registro = nullptr;
};

}  // namespace etiquetas
