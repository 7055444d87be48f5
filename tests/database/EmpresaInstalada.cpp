#include "EmpresaInstalada.h"

#include <QFile>
#include <QTemporaryDir>
#include <QVariant>
#include <stdexcept>

#include "database/EsquemaPropio.h"
#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/Transaccion.h"
#include "support/BaseErp.h"
#include "support/BaseTemporal.h"

namespace prueba {

QStringList scriptsEmpresa() {
    return {erp::kEsquemaEmpresa, erp::kDatosEmpresa};
}

void crearEmpresaInstalada(const QString& ruta) {
    static QTemporaryDir dir;
    static QString plantilla;
    if (plantilla.isEmpty()) {
        const QString destino = dir.filePath(QStringLiteral("instalada.fdb"));
        erp::crearBase(destino, scriptsEmpresa());
        fb::Conexion cx(parametrosLocales(destino));
        fb::Transaccion t(cx);
        bd::EsquemaPropio esquema;
        const QString texto = esquema.validarMetadatos(t, QStringLiteral("SYSDBA"));
        if (texto != bd::EsquemaPropio::kInstalado || !esquema.omitidas().isEmpty())
            throw std::runtime_error(("installation failed: " + texto).toStdString());
        plantilla = destino;
    }
    QFile::remove(ruta);
    if (!QFile::copy(plantilla, ruta))
        throw std::runtime_error(("cannot copy a database to " + ruta).toStdString());
    QFile::setPermissions(ruta, QFile::permissions(ruta) | QFile::WriteOwner);
}

QVariant leerUno(const QString& ruta, const QString& sql) {
    fb::Conexion cx(parametrosLocales(ruta));
    fb::Transaccion t(cx);
    fb::Consulta q(cx, t);
    q.setSql(sql);
    q.open();
    return q.isEmpty() ? QVariant() : q.filas().valor(0, 0);
}

}  // namespace prueba
