#include "EsquemaPropio.h"

#include <QFile>

#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/DeshacerAlSalir.h"
#include "fb/ErrorBD.h"
#include "fb/Transaccion.h"

namespace bd {

namespace {

void iniciar(fb::Transaccion& t) {
    if (!t.active())
        t.start();
}

// What a step may meet and still be done: what it creates is already there (a step repeated
// after a stop), or a grant names an ERP object this company's database lacks (its ERP version
// has no such table or procedure, so nothing of ours reads it).
bool tolerable(const fb::ErrorBD& e) {
    return e.yaExiste() || e.concesionSobreInexistente();
}

}  // namespace

// VALOR_INT of the VERSION row; no row, or a null value, reads as 0.
int EsquemaPropio::versionPropia(fb::Transaccion& t) {
    fb::Consulta q(t.conexion(), t);
    q.add(QStringLiteral("select VALOR_INT from ZELVAN_ETIQUETADO_CONF "));
    q.add(QStringLiteral("where CONFIGURACION = 'VERSION'"));
    q.open();
    return q.fieldByName(QStringLiteral("VALOR_INT")).toInt();
}

std::optional<int> EsquemaPropio::versionInstalada(fb::Transaccion& transaccion) {
    if (!existeTabla(transaccion, QStringLiteral("ZELVAN_ETIQUETADO_CONF")))
        return std::nullopt;
    return versionPropia(transaccion);
}

bool existeTabla(fb::Transaccion& transaccion, const QString& nombre) {
    iniciar(transaccion);
    fb::Consulta q(transaccion.conexion(), transaccion);
    q.add(QStringLiteral(
        "SELECT RDB$RELATION_NAME AS TABLA FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        if (q.fieldByName(QStringLiteral("TABLA"))
                .toString()
                .startsWith(nombre, Qt::CaseInsensitive))
            return true;
    return false;
}

bool EsquemaPropio::validarVersion(fb::Transaccion& transaccion) {
    iniciar(transaccion);
    fb::Consulta q(transaccion.conexion(), transaccion);
    q.add(QStringLiteral("Select max(VERSION_DB) verBD"));
    q.add(QStringLiteral("From VERSIONES_DB"));
    q.open();
    const int version = q.fieldByName(QStringLiteral("VERBD")).toInt();
    return version >= kVersionErpMinima && version <= kVersionErpMaxima;
}

EsquemaPropio::Paso EsquemaPropio::pasoPendiente(fb::Transaccion& transaccion) {
    if (!existeTabla(transaccion, QStringLiteral("ZELVAN_ETIQUETADO_CONF")))
        return Paso::Instalacion;
    const int version = versionPropia(transaccion);
    if (version <= 3)
        return Paso::Version4;
    if (version == 4)
        return Paso::Version5;
    if (version == 5)
        return Paso::Version6;
    if (version == 6)
        return Paso::Version7;
    if (version == 7)
        return Paso::Version8;
    if (version == 8)
        return Paso::Version9;
    return Paso::Ninguno;
}

QString EsquemaPropio::validarMetadatos(fb::Transaccion& transaccion, const QString& usuario,
                                        const std::function<void()>& mostrarConfiguracion) {
    omitidas_.clear();
    fallidas_.clear();
    try {
        const Paso paso = pasoPendiente(transaccion);
        if (paso == Paso::Ninguno)
            return {};
        if (usuario.toUpper() != QStringLiteral("SYSDBA"))
            return paso == Paso::Version8 || paso == Paso::Version9 ? QString() : kSoloSysdba;
        return ejecutarPaso(paso, transaccion, mostrarConfiguracion);
    } catch (const fb::ErrorBD& e) {
        return kError + u'\r' + e.mensaje();
    } catch (const std::exception& e) {
        return kError + u'\r' + QString::fromUtf8(e.what());
    }
}

// Inside one transaction the engine lets DDL build on DDL not yet committed (a key or a
// trigger on a table created a moment before, a procedure body reading new tables or columns),
// but a statement that reads or writes rows is prepared against committed metadata only: an
// INSERT into a table created in the same transaction fails with "Table unknown". Hence a
// commit between the scripts that create tables and the ones that fill them, and none inside
// a script: a script that fails leaves nothing behind, and one committed before it is found
// "already there" when the step runs again.
QString EsquemaPropio::ejecutarPaso(Paso paso, fb::Transaccion& t,
                                    const std::function<void()>& mostrarConfiguracion) {
    iniciar(t);
    switch (paso) {
        case Paso::Instalacion:
            if (!ejecutar(QStringLiteral("fdMetadatos"), t))
                return textoFalla();
            t.commit();
            t.start();
            if (!ejecutar(QStringLiteral("fdPermisos"), t)) {
                // Without its settings table the next start installs again; the objects
                // already made are then found in place.
                deshacerInstalacion(t);
                return textoFalla();
            }
            t.commit();
            if (mostrarConfiguracion)
                mostrarConfiguracion();
            return kInstalado;
        case Paso::Version4:
            if (!ejecutarYConfirmar(QStringLiteral("fdActualizacion"), t))
                return textoFalla();
            return kActualizado;
        case Paso::Version5:
            if (!ejecutarYConfirmar(QStringLiteral("fdActualizacion2"), t))
                return textoFalla();
            iniciar(t);
            // Left open: the program ends right after the message, and closing the connection
            // commits it. Should the program die instead, the rows and the new version are lost
            // together and the next start repeats the step (the tables then exist and their
            // statements are skipped).
            if (!ejecutar(QStringLiteral("fdActualizacion2_5"), t))
                return textoFalla();
            return kActualizado;
        case Paso::Version6:
            if (!ejecutarYConfirmar(QStringLiteral("fdActualizacion2_6"), t))
                return textoFalla();
            return kActualizado;
        case Paso::Version7:
            if (!ejecutarYConfirmar(QStringLiteral("fdActualizacion2_7"), t))
                return textoFalla();
            return kActualizado;
        case Paso::Version8:
            if (!ejecutarYConfirmar(QStringLiteral("fdActualizacion2_8"), t))
                return textoFalla();
            return kActualizado;
        case Paso::Version9:
            if (!ejecutarYConfirmar(QStringLiteral("fdActualizacion2_9"), t))
                return textoFalla();
            return kActualizado;
        case Paso::Ninguno:
            break;
    }
    return {};
}

bool EsquemaPropio::ejecutar(const QString& nombre, fb::Transaccion& t) {
    const auto resultado = fb::ScriptSql::ejecutar(script(nombre), t);
    for (const fb::ScriptSql::Fallida& f : resultado.fallidas)
        (tolerable(f.error) ? omitidas_ : fallidas_).append({nombre, f});
    if (fallidas_.isEmpty())
        return true;
    t.rollback();
    return false;
}

bool EsquemaPropio::ejecutarYConfirmar(const QString& nombre, fb::Transaccion& t) {
    if (!ejecutar(nombre, t))
        return false;
    // A commit the engine refuses is undone: closing the connection at program end would
    // commit it after all.
    fb::DeshacerAlSalir(t).confirmar();
    return true;
}

// The procedure goes first: its body reads the settings table.
void EsquemaPropio::deshacerInstalacion(fb::Transaccion& t) {
    const auto resultado =
        fb::ScriptSql::ejecutar(QStringLiteral("DROP PROCEDURE ZELVAN_ETIQUETADO_INFO;\n"
                                               "DROP TABLE ZELVAN_ETIQUETADO_CONF;\n"),
                                t, true);
    for (const fb::ScriptSql::Fallida& f : resultado.fallidas)
        fallidas_.append({QStringLiteral("fdMetadatos"), f});
}

QString EsquemaPropio::textoFalla() const {
    // A few are enough to find the cause; a broken table can fail every row of a script.
    constexpr qsizetype kMostradas = 5;
    QString texto = kError + u'\r';
    for (const Fallida& f : fallidas_.mid(0, kMostradas))
        texto += QStringLiteral("%1, línea %2: %3\n    %4\n")
                     .arg(f.script)
                     .arg(f.fallida.sentencia.linea)
                     .arg(f.fallida.error.mensaje().simplified(),
                          f.fallida.sentencia.texto.simplified().left(120));
    if (fallidas_.size() > kMostradas)
        texto += QStringLiteral("... y %1 sentencias más con error.\n")
                     .arg(fallidas_.size() - kMostradas);
    return texto + QStringLiteral(
                       "La versión de los metadatos no cambió: corrija la causa y vuelva a "
                       "entrar con el usuario SYSDBA para repetir el paso.");
}

QString EsquemaPropio::script(const QString& nombre) {
    QFile f(QStringLiteral(":/esquema/%1.sql").arg(nombre));
    if (!f.open(QIODevice::ReadOnly))
        throw fb::ErrorBD(QStringLiteral("No se puede leer el script %1.").arg(nombre));
    return QString::fromUtf8(f.readAll());
}

}  // namespace bd
