#pragma once

#include <QString>
#include <memory>

#include "ArchivoConfig.h"
#include "ValoresSesion.h"
#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/Transaccion.h"

namespace plataforma {
class Ui;
}

namespace sesion {

class BarraEstado;
class SalidaEtiquetas;

// The data module: owns the session values, the settings file, the company connection and its
// transactions, and offers the session operations the windows share. The composition root
// makes one and hands it to whoever needs it.
class TDM {
public:
    explicit TDM(plataforma::Ui& ui);
    ~TDM();
    TDM(const TDM&) = delete;
    TDM& operator=(const TDM&) = delete;

    // Settings of this workstation (config.xml in the current folder).
    QString ConfigIni_str(const QString& Objeto, const QString& Propiedad,
                          const QString& ValorDefault) const;
    int ConfigIni_int(const QString& Objeto, const QString& Propiedad, int ValorDefault) const;
    bool ConfigIni_bool(const QString& Objeto, const QString& Propiedad, bool ValorDefault) const;
    void ConfigIni_strW(const QString& Objeto, const QString& Propiedad,
                        const QString& ValorDefault) const;
    void ConfigIni_intW(const QString& Objeto, const QString& Propiedad, int ValorDefault) const;
    void ConfigIni_boolW(const QString& Objeto, const QString& Propiedad, bool ValorDefault) const;

    // Opens the chosen company's database and starts fdTrans. Empty text on success; on
    // failure the caller gets the error (fb::ErrorBD) with this text kept in kErrorConexion.
    QString Conexion();
    // After a lost link: the company connection attached anew with this session's profile,
    // user and password, its open transactions started again (fb::Conexion::reconectar).
    void Reconectar();
    // The printer the template designer works with (Impresora/Predeterminada).
    QString GetImpresora() const;

    // Draws an identifier from the ERP generator `Generado`.
    int GenerarID(const QString& Generado);

    void setBarraEstado(BarraEstado* barra) { barra_ = barra; }

    // The label output: the one way to print, preview or write a PDF.
    SalidaEtiquetas& salida();

    // The desktop port every window and dialog of the session talks through.
    plataforma::Ui& ui() const { return ui_; }
    ArchivoConfig& config() { return config_; }

    static inline const QString kErrorConexion =
        QStringLiteral("Error al tratar de realizar la conexión");

    // What the login and the company choice gathered.
    ValoresSesion sesion;

    fb::Conexion fdConexion;
    fb::Transaccion fdTrans{fdConexion};
    fb::Transaccion fdTransOnLine{fdConexion};
    fb::Consulta fdOnLine{fdConexion, fdTransOnLine};

private:
    // The status bar's third panel: whether a local profile's connection went through this
    // machine's server or, with none answering, by the embedded engine.
    void mostrarVia();

    plataforma::Ui& ui_;
    ArchivoConfig config_;
    BarraEstado* barra_ = nullptr;
    std::unique_ptr<SalidaEtiquetas> salida_;  // after the connection: it goes first
};

}  // namespace sesion
