#include "Api.h"

#include <ibase.h>

#include <QByteArray>

namespace fb::api {

using namespace Firebird;

IMaster* master() {
    static IMaster* m = fb_get_master_interface();
    return m;
}

IUtil* util() {
    static IUtil* u = master()->getUtilInterface();
    return u;
}

IProvider* proveedor() {
    // The dispatcher picks the engine for a plain path and the remote provider for host:path.
    static IProvider* p = master()->getDispatcher();
    return p;
}

Estado::Estado() : estado_(master()->getStatus()), envoltura_(estado_) {}

Estado::~Estado() {
    estado_->dispose();
}

void lanzar(const FbException& e, const QString& sql) {
    IStatus* st = e.getStatus();
    char texto[2048] = {};
    util()->formatStatus(texto, sizeof texto - 1, st);
    const ISC_STATUS* v = st->getErrors();
    const int sqlCode = static_cast<int>(isc_sqlcode(v));
    QVector<long> gds;
    for (const ISC_STATUS* p = v; *p != isc_arg_end;) {
        const ISC_STATUS tipo = *p++;
        if (tipo == isc_arg_cstring) {
            p += 2;
            continue;
        }
        const ISC_STATUS valor = *p++;
        if (tipo == isc_arg_gds)
            gds.append(static_cast<long>(valor));
    }
    // The engine's text is in the connection's character set; ours are ISO8859_1 connections.
    throw ErrorBD(QString::fromLatin1(texto).trimmed(), sqlCode, gds, sql);
}

}  // namespace fb::api
