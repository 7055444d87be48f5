#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "session/ArchivoPerfiles.h"

namespace Ui {
class TfrmNewConexion;
}

namespace plataforma {
class Ui;
}

namespace sesion {

// Adds, changes and deletes connection profiles in the ERP's own profile file, so a
// workstation without the ERP can still be set up. The mode follows `edNombre`: enabled means
// a new profile, disabled means the profile named there.
//
// The file operations throw ErrorArchivoPerfiles; the dialog's handlers show that text and
// stay open.
class TfrmNewConexion : public QDialog {
    Q_OBJECT

public:
    explicit TfrmNewConexion(plataforma::Ui& ui, QWidget* padre = nullptr);
    ~TfrmNewConexion() override;

    // What the login's "Nueva Conexión" asks for: an empty local profile to name.
    void prepararNueva();
    // What the login's "Abrir Conexión" asks for: the profile under the list's stored name
    // (blanks written "_"); showing the dialog then reads it.
    void prepararExistente(const QString& nombreDeLaLista);
    // Back to the state the first run shows: nothing chosen, named "Local".
    void prepararPrimeraVez();

    // Called after a profile was written and before the dialog closes, so the login can empty
    // and refill its list.
    std::function<void()> alAceptar;

    // The file's path as last computed on showing.
    const QString& archivo() const { return archivo_; }

    void CrearArchivo();
    void GrabarXmlConexion(const QString& Archivo, const QString& Conexion);
    void ModificarConexion(const QString& Archivo, const QString& Conexion);
    void EliminarConexion(const QString& Archivo, const QString& Conexion);
    // Fills the fields in order (type, protocol, server, folder); a value that is not a
    // number stops there with the fields filled so far.
    void LeerXmlConexion(const QString& Archivo, const QString& Conexion);

    void FormShow();
    void TipoConexionChange(int indice);
    // Without a profile name "Aceptar" and "Eliminar" refuse and touch nothing.
    static inline const QString kSinNombre =
        QStringLiteral("Escriba o elija el nombre de la conexión.");
    void btnAceptarClick();
    void Button2Click();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    PerfilErp perfilDeCampos() const;

    plataforma::Ui& plataforma_;
    std::unique_ptr<Ui::TfrmNewConexion> ui_;
    QString archivo_;
};

}  // namespace sesion
