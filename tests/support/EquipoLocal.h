#pragma once

#include <QString>

namespace erp {
class CarpetaErp;
}

namespace prueba {

// A workstation as the program finds it before its first start: the common data folder and the
// working folder (made the current one) under `carpeta`, the ERP's system database, and an ERP
// profile "Local" that opens `erp`'s data folder with the embedded engine (config.xml points the
// local server port at one where none answers). Returns the working folder it replaced.
QString prepararEquipo(const QString& carpeta, erp::CarpetaErp& erp);

}  // namespace prueba
