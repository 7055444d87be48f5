/*
 * Decides where the benchmarks' databases live and how they are reached. By default this is the
 * embedded engine; with "--servidor" on the command line it is a Firebird server, whose name,
 * folder and password come from the environment. `elegir` must run before `actual` is read,
 * because it is the only code that fills the single process-wide Destino, and a Destino with no
 * server name stays embedded. `carpetaNueva` records every folder it hands out in a registry that
 * is torn down when the process exits. `escrituraForzada` attaches once with a force-write item,
 * then reads the flag back over an ordinary connection to confirm it took.
 */
#include "Destino.h"

#include <firebird/Interface.h>
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/ParametrosConexion.h"
#include "fb/Transaccion.h"
#include "support/BaseTemporal.h"

namespace banco {

namespace {

Destino& elegido() {
    static Destino d;
    return d;
}

// Folders handed out, removed when the process ends.
struct Carpetas {
    // Destroying these QTemporaryDir objects at process exit deletes the embedded folders; the
    // server folders are plain paths, so the destructor below removes them itself.
    std::vector<std::unique_ptr<QTemporaryDir>> temporales;
    QStringList delServidor;
    ~Carpetas() {
        for (const QString& c : delServidor) QDir(c).removeRecursively();
    }
};

Carpetas& carpetas() {
    static Carpetas c;
    return c;
}

// Opens its own connection, so it sees the database as a newly attached client does;
// MON$FORCED_WRITES is 1 when forced writes are on.
bool forzadaActual(const QStringList& parametros) {
    fb::Conexion cx(parametros);
    fb::Transaccion t(cx);
    fb::Consulta q(cx, t);
    q.setSql("select MON$FORCED_WRITES from MON$DATABASE");
    q.open();
    return q.fieldByName("MON$FORCED_WRITES").toInt() == 1;
}

}  // namespace

void fallar(const char* que, const QString& detalle) {
    std::fprintf(stderr, "%s: %s\n", que, detalle.toUtf8().constData());
    std::abort();
}

// Compacts argv in place: every argument except "--servidor" moves down and argc shrinks, so "prog
// --servidor --x" leaves "prog --x" with argc 2.
void Destino::elegir(int* argc, char** argv) {
    int escritos = 1;
    bool servidor = false;
    for (int i = 1; i < *argc; ++i) {
        if (std::strcmp(argv[i], "--servidor") == 0)
            servidor = true;
        else
            argv[escritos++] = argv[i];
    }
    *argc = escritos;
    // Without the flag all three fields stay empty, so `servidor()` is false and the engine stays
    // embedded.
    if (!servidor)
        return;
    Destino& d = elegido();
    d.servidor_ = qEnvironmentVariable("ETIQUETADO_FB_SERVIDOR");
    d.carpeta_ = qEnvironmentVariable("ETIQUETADO_FB_CARPETA");
    d.clave_ = qEnvironmentVariable("ETIQUETADO_FB_CLAVE");
    if (d.servidor_.isEmpty() || d.carpeta_.isEmpty() || d.clave_.isEmpty()) {
        std::fprintf(stderr,
                     "--servidor needs ETIQUETADO_FB_SERVIDOR, ETIQUETADO_FB_CARPETA and "
                     "ETIQUETADO_FB_CLAVE: run it through scripts/bench, which starts the "
                     "server\n");
        std::exit(2);
    }
}

const Destino& Destino::actual() {
    return elegido();
}

QString Destino::nombre() const {
    return servidor() ? QStringLiteral("server ") + servidor_ : QStringLiteral("embedded");
}

QString Destino::carpetaNueva() const {
    if (!servidor()) {
        auto dir = std::make_unique<QTemporaryDir>();
        if (!dir->isValid())
            fallar("folder", dir->errorString());
        const QString ruta = dir->path();
        carpetas().temporales.push_back(std::move(dir));
        return ruta;
    }
    // Every call gets a fresh folder named "bench-" plus a brace-less UUID under the server's
    // folder, so runs never share files.
    const QString ruta =
        QDir(carpeta_).filePath("bench-" + QUuid::createUuid().toString(QUuid::Id128));
    // The server runs as another user: it must create files here, and the files this process
    // copies in must carry the server's group (the set-group-id bit passes it on).
    if (!QDir().mkpath(ruta) || ::chmod(QFile::encodeName(ruta).constData(), 02777) != 0)
        fallar("folder", ruta);
    carpetas().delServidor.append(ruta);
    return ruta;
}

QStringList Destino::parametros(const QString& ruta) const {
    if (!servidor())
        return prueba::parametrosLocales(ruta);
    return {"Database=" + ruta,        "user_name=SYSDBA", "password=" + clave_,
            "CharacterSet= ISO8859_1", "SQLDialect= 3",    "Protocol=TCPIP",
            "Server=" + servidor_,     "DriverID=FB"};
}

void escrituraForzada(const QStringList& parametros, bool forzada) {
    using namespace Firebird;
    const fb::OpcionesConexion o = fb::OpcionesConexion::desdeLista(parametros);
    IMaster* master = fb_get_master_interface();
    IStatus* estado = master->getStatus();
    ThrowStatusWrapper st(estado);
    try {
        // Any engine error throws FbException, and the catch below formats the status and aborts.
        IXpbBuilder* dpb =
            master->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, o.usuario.toUtf8().constData());
        if (!o.contrasena.isEmpty())
            dpb->insertString(&st, isc_dpb_password, o.contrasena.toUtf8().constData());
        // Attaching with this item is what changes the database's stored setting; the attachment
        // is detached straight away.
        dpb->insertInt(&st, isc_dpb_force_write, forzada ? 1 : 0);
        IProvider* proveedor = master->getDispatcher();
        const QByteArray cadena = o.cadenaConexion().toUtf8();
        IAttachment* a = proveedor->attachDatabase(&st, cadena.constData(),
                                                   dpb->getBufferLength(&st), dpb->getBuffer(&st));
        a->detach(&st);
        dpb->dispose();
        proveedor->release();
    } catch (const FbException& e) {
        char texto[512];
        master->getUtilInterface()->formatStatus(texto, sizeof texto, e.getStatus());
        estado->dispose();
        fallar("forced writes", texto);
    }
    estado->dispose();
    // Verified over a separate connection, since an attach can succeed without the flag changing.
    if (forzadaActual(parametros) != forzada)
        fallar("forced writes", "the setting did not change");
}

}  // namespace banco
