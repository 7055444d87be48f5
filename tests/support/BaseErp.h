#pragma once

#include <QString>
#include <QStringList>

namespace erp {

// Scripts of the stand-in ERP, as Qt resources.
inline const QString kEsquemaSistema = QStringLiteral(":/erp/erp_system.sql");
inline const QString kDatosSistema = QStringLiteral(":/erp/erp_system_datos.sql");
inline const QString kEsquemaEmpresa = QStringLiteral(":/erp/erp_company.sql");
inline const QString kVendedoresConf = QStringLiteral(":/erp/erp_vendedores_conf.sql");
inline const QString kDatosEmpresa = QStringLiteral(":/erp/erp_company_datos.sql");
// Route salesmen; needs the salesmen of kDatosEmpresa, so it runs after it.
inline const QString kVendedoresConfDatos = QStringLiteral(":/erp/erp_vendedores_conf_datos.sql");

// Creates the database `ruta` and runs `scripts` on it in order, each statement committed.
// The first build of a given list of scripts is kept for the process and later ones are
// file copies, so a test gets a fresh database in milliseconds. Throws std::runtime_error
// listing the statements that failed: a fixture must run clean.
void crearBase(const QString& ruta, const QStringList& scripts);

// An ERP data folder: System/Config.fdb and one <short name>.fdb per company.
class CarpetaErp {
public:
    explicit CarpetaErp(QString carpeta);

    // The folder with its trailing separator, as the ERP profile stores it.
    QString carpetaDatos() const;
    QString rutaSistema() const;
    QString rutaEmpresa(const QString& nombreCorto) const;

    void crearSistema(const QStringList& scripts = {kEsquemaSistema, kDatosSistema});
    QString crearEmpresa(const QString& nombreCorto,
                         const QStringList& scripts = {kEsquemaEmpresa, kVendedoresConf,
                                                       kDatosEmpresa, kVendedoresConfDatos});

private:
    QString carpeta_;
};

}  // namespace erp
