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

}  // namespace fb
