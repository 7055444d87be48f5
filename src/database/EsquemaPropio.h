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
// start goes on, so a database at version 3 needs five starts to reach 8.
class EsquemaPropio {
public:
    enum class Paso {
        Ninguno,
        Instalacion,
        Version4,
        Version5,
        Version6,
        Version7,
        Version8,
        Version9
    };

    static inline const QString kSoloSysdba =
        QStringLiteral("ES NECESARIO CARGAR METADATOS, ACCEDA CON EL USUARIO SYSDBA.");
    static inline const QString kInstalado = QStringLiteral("Metadatos cargado...");
    static inline const QString kActualizado =
        QStringLiteral("Actualización de Metadatos cargado...");
    static inline const QString kError = QStringLiteral("Error al cargar metadatos.");

    static constexpr int kVersionErpMinima = 1235;
    static constexpr int kVersionErpMaxima = 1242;
    static constexpr int kVersionActual = 9;
    // From this version on the rows, the procedure and what the templates read are those of the
    // current program; later steps only make the same statements faster. A database at this
    // version or later serves every user (older programs too, which ask for no more than 7),
    // and the step that raises it waits for a start by SYSDBA.
    static constexpr int kVersionCompatible = 7;
    // The module setting that says how many days the print history keeps its runs, and what
    // a missing or unusable value means.
    static inline const QString kDiasHistorial = QStringLiteral("DIAS_HISTORIAL");
    static constexpr int kDiasHistorialPredeterminados = 365;

    // True when the highest ERP database version recorded lies in the supported range; an
    // empty VERSIONES_DB reads as 0. Database errors reach the caller.
    bool validarVersion(fb::Transaccion& transaccion);

    // Runs the step the schema needs, if any, in `transaccion` (the data module's report
    // transaction) and returns the text to show; empty when the schema is current, or compatible
    // and the user not SYSDBA. Only SYSDBA may run a step. The installation calls
    // `mostrarConfiguracion` (the module configuration dialog, shown modally) once its work is
    // committed. The upgrade to 5 leaves its second script uncommitted in `transaccion`: closing
    // the connection commits it.
    QString validarMetadatos(fb::Transaccion& transaccion, const QString& usuario,
                             const std::function<void()>& mostrarConfiguracion = {});

    // The version of the schema found in the database; none before the installation.
    static std::optional<int> versionInstalada(fb::Transaccion& transaccion);

    // The step `validarMetadatos` would run now.
    static Paso pasoPendiente(fb::Transaccion& transaccion);

    // A statement of the last step's scripts that failed, with the script it belongs to.
    struct Fallida {
        QString script;
        fb::ScriptSql::Fallida fallida;
    };
    // Statements the last step skipped because what they create was already there: a step
    // repeated after a failure, or the empty procedure the upgrade to 7 writes over version 4's.
    const QVector<Fallida>& omitidas() const { return omitidas_; }
    // Statements that failed for any other reason. One of them ends the step: its work is rolled
    // back, the version stays as it was (so the next start tries the step again), and the text
    // returned is kError with these statements and the engine's reasons.
    const QVector<Fallida>& fallidas() const { return fallidas_; }

    // The text of one of the scripts (fdMetadatos, fdPermisos, fdActualizacion,
    // fdActualizacion2, fdActualizacion2_5, fdActualizacion2_6, fdActualizacion2_7,
    // fdActualizacion2_8, fdActualizacion2_9).
    static QString script(const QString& nombre);

private:
    static int versionPropia(fb::Transaccion& transaccion);
    QString ejecutarPaso(Paso paso, fb::Transaccion& transaccion,
                         const std::function<void()>& mostrarConfiguracion);
    // Runs one script in `transaccion`; false when a statement failed other than as "already
    // there", the transaction then rolled back.
    bool ejecutar(const QString& nombre, fb::Transaccion& transaccion);
    // Runs one script and commits it: the step's work is kept whole or, the version included,
    // not at all. A commit the engine refuses (an index is built at commit, and the table may be
    // in use) is rolled back before its error goes up.
    bool ejecutarYConfirmar(const QString& nombre, fb::Transaccion& transaccion);
    // After a failed second script of the installation: the settings table (and the procedure
    // that reads it) dropped, so that the next start installs again.
    void deshacerInstalacion(fb::Transaccion& transaccion);
    QString textoFalla() const;

    QVector<Fallida> omitidas_;
    QVector<Fallida> fallidas_;
};

}  // namespace bd
