#pragma once

#include <QStringList>
#include <QTemporaryDir>

namespace prueba {

// An empty ISO8859_1, dialect-3 database in a folder of its own, removed with the object.
class BaseTemporal {
public:
    explicit BaseTemporal(const QString& archivo = QStringLiteral("prueba.fdb"));

    QString ruta() const { return ruta_; }
    QString carpeta() const { return dir_.path(); }
    // A parameter list for the embedded engine, in the order the program builds it.
    QStringList parametros(const QString& usuario = QStringLiteral("SYSDBA"),
                           const QString& rol = {}) const;

private:
    QTemporaryDir dir_;
    QString ruta_;
};

// The list for `ruta` on the embedded engine.
QStringList parametrosLocales(const QString& ruta,
                              const QString& usuario = QStringLiteral("SYSDBA"),
                              const QString& rol = {});

}  // namespace prueba
