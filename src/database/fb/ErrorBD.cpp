#include "ErrorBD.h"

#include <ibase.h>

namespace fb {

ErrorBD::ErrorBD(const QString& mensaje, int sqlCode, QVector<long> gdsCodes, const QString& sql)
    : plataforma::ErrorTexto(mensaje),
      sqlCode_(sqlCode),
      gdsCodes_(std::move(gdsCodes)),
      sql_(sql) {}

void relanzarConexionPerdida(const std::exception& e) {
    if (const auto* bd = dynamic_cast<const ErrorBD*>(&e); bd && bd->conexionPerdida())
        throw *bd;
}

bool ErrorBD::conexionPerdida() const {
    static constexpr long kCodigos[] = {
        isc_network_error, isc_net_read_err, isc_net_write_err,       isc_lost_db_connection,
        isc_conn_lost,     isc_att_shutdown, isc_net_server_shutdown, isc_shutdown};
    for (long codigo : kCodigos)
        if (tieneCodigo(codigo))
            return true;
    return false;
}

bool ErrorBD::sinServidor() const {
    return tieneCodigo(isc_net_connect_err) || tieneCodigo(isc_net_connect_listen_err);
}

namespace {

// Missing from the client's iberror.h; the engine's messages 135 and 254 of its DDL facility:
// "Procedure @1 already exists", "Sequence @1 already exists".
constexpr long kProcedimientoDuplicado = 336068743L;
constexpr long kGeneradorDuplicado = 336068862L;
// Messages 302, 306 and 308 of the same facility, the reason under "GRANT failed": "Procedure
// @1 does not exist", "Table @1 does not exist" (views too), "Generator/Sequence @1 does not
// exist".
constexpr long kConcesionSinProcedimiento = 336068910L;
constexpr long kConcesionSinTabla = 336068914L;
constexpr long kConcesionSinGenerador = 336068916L;

}  // namespace

// A column or a trigger that exists shows only as a duplicate key in the system table that
// lists them, as a repeated row does in the program's own tables.
bool ErrorBD::yaExiste() const {
    static constexpr long kCodigos[] = {
        isc_dyn_dup_table,    isc_dyn_dup_index,      kProcedimientoDuplicado,  kGeneradorDuplicado,
        isc_dyn_dup_sql_role, isc_primary_key_exists, isc_unique_key_violation, isc_no_dup};
    for (long codigo : kCodigos)
        if (tieneCodigo(codigo))
            return true;
    return false;
}

bool ErrorBD::concesionSobreInexistente() const {
    if (!tieneCodigo(isc_dsql_grant_failed))
        return false;
    static constexpr long kCodigos[] = {kConcesionSinProcedimiento, kConcesionSinTabla,
                                        kConcesionSinGenerador};
    for (long codigo : kCodigos)
        if (tieneCodigo(codigo))
            return true;
    return false;
}

}  // namespace fb
