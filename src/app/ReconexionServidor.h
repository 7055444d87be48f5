#pragma once

#include <exception>

class QWidget;

namespace etiquetas {
class ListaEtiquetas;
}
namespace sesion {
class TDM;
}

// A lost link to the company's server (restarted, network dropped) would otherwise fail every
// later command until the program is restarted. Told once, the user may attach again with the
// profile, user and password of this session; the transactions that were open start again
// and the list is read anew. The command that met the loss is not replayed: it is reported as
// not done.
class ReconexionServidor {
public:
    ReconexionServidor(sesion::TDM& dm, etiquetas::ListaEtiquetas& lista);

    // False when `e` is not a lost connection (the caller shows it as usual); otherwise it
    // was handled here, whatever the user chose.
    bool atender(const std::exception& e, QWidget* padre);

private:
    sesion::TDM& dm_;
    etiquetas::ListaEtiquetas& lista_;
};
