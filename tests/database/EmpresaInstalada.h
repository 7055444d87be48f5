#pragma once

#include <QString>
#include <QStringList>

namespace prueba {

// The stand-in company scripts (without the routes add-on's table).
QStringList scriptsEmpresa();

// Creates at `ruta` a company database with the label module installed by SYSDBA, as the
// first start leaves it (the configuration dialog not shown). The first one is built with
// the installer and kept for the process; later ones are copies of it.
void crearEmpresaInstalada(const QString& ruta);

// Reads one value as SYSDBA in a transaction of its own (what other sessions see).
QVariant leerUno(const QString& ruta, const QString& sql);

}  // namespace prueba
