#pragma once

#include <QString>

namespace sesion {

// The main window's status bar, as the session sees it: it only writes panel texts.
class BarraEstado {
public:
    virtual ~BarraEstado() = default;
    virtual void textoPanel(int panel, const QString& texto) = 0;
};

}  // namespace sesion
