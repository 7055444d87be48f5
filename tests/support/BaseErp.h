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
// The label module's own schema as earlier versions left it, each on top of the one before
// (kPropioV4 needs kPropioV3, and so on); they run after the company scripts.
inline const QString kPropioV3 = QStringLiteral(":/erp/propio_v3.sql");
inline const QString kPropioV4 = QStringLiteral(":/erp/propio_v4.sql");
inline const QString kPropioV5 = QStringLiteral(":/erp/propio_v5.sql");
inline const QString kPropioV6 = QStringLiteral(":/erp/propio_v6.sql");
// Replaces PRECIOS_ART by one that prices a repeated list only at its first position.
inline const QString kPreciosSinRepetir = QStringLiteral(":/erp/erp_precios_sin_repetir.sql");
// The working list's tables, generator and trigger as the current schema has them.
inline const QString kPropioLista = QStringLiteral(":/erp/propio_lista.sql");
// Ten thousand articles with keys in roles 17 and 18, for benchmarks; after kPropioLista.
inline const QString kArticulosMasivos = QStringLiteral(":/erp/articulos_masivos.sql");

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
