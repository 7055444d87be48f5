#pragma once

#include <QString>
#include <QVector>
#include <functional>
#include <optional>

#include "fb/ScriptSql.h"

namespace fb {
class Transaccion;
}

namespace bd {

// Whether a user table whose name begins with `nombre` (case-insensitive) exists. A prefix
// match, as the program has always tested it: ZELVAN_ETIQUETADO_CONF also answers for a
// table ZELVAN_ETIQUETADO_CONF_X.
bool existeTabla(fb::Transaccion& transaccion, const QString& nombre);

// The module's own schema inside an ERP company database: the ERP version check and the
// installation or upgrade steps. One step per call; the program ends after each and the next
// start goes on, so a database at version 3 needs four starts to reach 7.
class EsquemaPropio {
public:
    enum class Paso { Ninguno, Instalacion, Version4, Version5, Version6, Version7 };

    static inline const QString kSoloSysdba =
        QStringLiteral("ES NECESARIO CARGAR METADATOS, ACCEDA CON EL USUARIO SYSDBA.");
    static inline const QString kInstalado = QStringLiteral("Metadatos cargado...");
    static inline const QString kActualizado =
        QStringLiteral("Actualización de Metadatos cargado...");
    static inline const QString kError = QStringLiteral("Error al cargar metadatos.");

    static constexpr int kVersionErpMinima = 1235;
    static constexpr int kVersionErpMaxima = 1242;
    static constexpr int kVersionActual = 7;

    // True when the highest ERP database version recorded lies in the supported range; an
    // empty VERSIONES_DB reads as 0. Database errors reach the caller.
    bool validarVersion(fb::Transaccion& transaccion);

    // Runs the step the schema needs, if any, in `transaccion` (the data module's report
    // transaction) and returns the text to show; empty when the schema is current. Only SYSDBA
    // may run a step. The installation calls `mostrarConfiguracion` (the module configuration
    // dialog, shown modally) once its work is committed. The upgrade to 5 leaves its second
    // script uncommitted in `transaccion`: closing the connection commits it.
    QString validarMetadatos(fb::Transaccion& transaccion, const QString& usuario,
                             const std::function<void()>& mostrarConfiguracion = {});

    // The version of the schema found in the database; none before the installation.
    static std::optional<int> versionInstalada(fb::Transaccion& transaccion);

    // The step `validarMetadatos` would run now.
    static Paso pasoPendiente(fb::Transaccion& transaccion);

    // Statements the last step's scripts skipped, with the engine's reasons. Skipping is part
    // of the design (an object that already exists, an ERP object a grant names that is
    // missing): nothing shows them to the user, but logs and tests can.
    const QVector<fb::ScriptSql::Fallida>& omitidas() const { return omitidas_; }

    // The text of one of the scripts (fdMetadatos, fdPermisos, fdActualizacion,
    // fdActualizacion2, fdActualizacion2_5, fdActualizacion2_6, fdActualizacion2_7).
    static QString script(const QString& nombre);

private:
    static int versionPropia(fb::Transaccion& transaccion);
    QString ejecutarPaso(Paso paso, fb::Transaccion& transaccion,
                         const std::function<void()>& mostrarConfiguracion);
    void ejecutar(const QString& nombre, fb::Transaccion& transaccion);

    QVector<fb::ScriptSql::Fallida> omitidas_;
};

}  // namespace bd
