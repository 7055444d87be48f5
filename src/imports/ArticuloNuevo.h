#pragma once

#include <QString>

namespace importaciones {

// A new article as the import hands it to the catalogue: every field as the text the workbook
// gave, after the run's checks and corrections. Flags are "S" or anything else; numbers are
// read with the program's locale when the article is built.
struct ArticuloNuevo {
    int filaHoja = 0;  // the worksheet row, for the log
    QString clave;
    QString claveAlterna;
    QString nombre;
    QString unidadVenta;
    QString unidadCompra;
    QString contenido;
    QString esJuego;
    QString esAlmacenable;
    QString esPesoVariable;
    QString peso;
    QString seguimiento;  // "L" lots, "S" serials, anything else none
    QString claveSat;
    QString estatus;  // blank: active
    QString fechaSuspension;
    QString causaSuspension;
    QString preciosConImpuesto;  // "S": the prices below include the tax
    QString precioLista;
    QString precioMinimo;
    QString esPrecioVariable;
    QString margen;
    QString markup;
    QString factorVenta;
    QString localizacion;
    QString maximo;
    QString reorden;
    QString inventarioMinimo;
    QString esImportado;
    QString siempreImportado;
    QString arancel;
    QString diasGarantia;
};

}  // namespace importaciones
