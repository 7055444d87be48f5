/*
 * Implements the session's data module. The settings wrappers pass straight through to config_.
 * Conexion shows the company and user on the status bar, closes any earlier connection, opens the
 * company database with the user upper-cased, starts fdTrans, and then shows how the connection
 * went through. GenerarID runs gen_id in the separate fdTransOnLine transaction, and salida builds
 * the label output on first use over the same connection, transaction and settings.
 */
#include "DM.h"

#include <QRegularExpression>

#include "BarraEstado.h"
#include "SalidaEtiquetas.h"
#include "ValoresSesion.h"
#include "fb/ErrorBD.h"

namespace sesion {

namespace {

// Empty for a remote profile: the first panel names its server.
QString textoVia(const fb::Conexion& cx) {
    switch (cx.via()) {
        case fb::Conexion::Via::ServidorLocal:
            return QStringLiteral("Servidor local (puerto %1)").arg(cx.servidorLocal());
        case fb::Conexion::Via::Embebido:
            return QStringLiteral("Sin servidor: motor embebido");
        case fb::Conexion::Via::Servidor:
        case fb::Conexion::Via::Ninguna:
            break;
    }
    return {};
}

}  // namespace

TDM::TDM(plataforma::Ui& ui) : ui_(ui) {}

// The label output holds references to the connection, transaction, desktop port and settings, so
// it is destroyed first, in the destructor body, before any member.
TDM::~TDM() {
    salida_.reset();
}

QString TDM::ConfigIni_str(const QString& Objeto, const QString& Propiedad,
                           const QString& ValorDefault) const {
    return config_.leerTexto(Objeto, Propiedad, ValorDefault);
}

int TDM::ConfigIni_int(const QString& Objeto, const QString& Propiedad, int ValorDefault) const {
    return config_.leerEntero(Objeto, Propiedad, ValorDefault);
}

bool TDM::ConfigIni_bool(const QString& Objeto, const QString& Propiedad, bool ValorDefault) const {
    return config_.leerBooleano(Objeto, Propiedad, ValorDefault);
}

void TDM::ConfigIni_strW(const QString& Objeto, const QString& Propiedad,
                         const QString& ValorDefault) const {
    config_.escribirTexto(Objeto, Propiedad, ValorDefault);
}

void TDM::ConfigIni_intW(const QString& Objeto, const QString& Propiedad, int ValorDefault) const {
    config_.escribirEntero(Objeto, Propiedad, ValorDefault);
}

void TDM::ConfigIni_boolW(const QString& Objeto, const QString& Propiedad,
                          bool ValorDefault) const {
    config_.escribirBooleano(Objeto, Propiedad, ValorDefault);
}

QString TDM::Conexion() {
    const ValoresSesion& s = sesion;
    if (barra_) {
        // Panel 0 shows the connection text followed by the company's name and ".fdb".
        barra_->textoPanel(0, s.textoConexion + s.empresa + ".fdb");
        barra_->textoPanel(1, "Usuario: " + s.usuario.toUpper());
    }
    // Closing first lets choosing another company replace the open connection.
    fdConexion.cerrar();
    // The user is upper-cased only in this copy used to connect; sesion keeps it as it was typed.
    ValoresSesion comoMayusculas = s;
    comoMayusculas.usuario = s.usuario.toUpper();
    comoMayusculas.prepararConexion(fdConexion, s.rutaEmpresa());
    fdTrans.start();
    mostrarVia();
    return {};
}

void TDM::Reconectar() {
    fdConexion.reconectar();
    mostrarVia();
}

void TDM::mostrarVia() {
    if (barra_)
        barra_->textoPanel(2, textoVia(fdConexion));
}

QString TDM::GetImpresora() const {
    // The first call stores "Default" when the setting is missing.
    return ConfigIni_str("Impresora", "Predeterminada", "Default");
}

int TDM::GenerarID(const QString& Generado) {
    // The name goes into the statement text; only a plain identifier may.
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    // "GEN_VENTAS" passes, while a name with blanks, quotes or a semicolon is refused before any
    // statement is built.
    if (!identificador.match(Generado).hasMatch())
        throw fb::ErrorBD(QStringLiteral("Nombre de generador no válido: %1").arg(Generado));
    // The transaction's earlier state is remembered because the commit ends it; it is restarted
    // only if it was active, so the caller finds it as it was left.
    const bool estabaActiva = fdTransOnLine.active();
    fdTransOnLine.start();
    fdOnLine.close();
    fdOnLine.clear();
    fdOnLine.add("Select gen_id(" + Generado + ",1) as Valor ");
    fdOnLine.add("From RDB$DATABASE");
    fdOnLine.open();
    // The unquoted alias Valor is folded to upper case by the server, hence "VALOR".
    const int q = fdOnLine.fieldByName("VALOR").toInt();
    fdOnLine.close();
    // The generator is left where gen_id leaves it: moving it by hand could hand a number out
    // twice when another workstation draws meanwhile, and needs rights a cashier lacks.
    fdTransOnLine.commit();
    if (estabaActiva)
        fdTransOnLine.start();
    return q;
}

SalidaEtiquetas& TDM::salida() {
    // Built on first use, with references to this module's connection, transaction, desktop port
    // and settings.
    if (!salida_)
        salida_ = std::make_unique<SalidaEtiquetas>(fdConexion, fdTrans, ui_, config_);
    return *salida_;
}

}  // namespace sesion
