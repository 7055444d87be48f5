#pragma once

#include <QDialog>
#include <functional>
#include <memory>

namespace Ui {
class TfrmLogear;
}

namespace fb {
class Conexion;
}
namespace plataforma {
class Ui;
}

namespace sesion {

class ArchivoConfig;
struct ValoresSesion;

// The login: a user, a password and a profile of the ERP's profile file, proved by connecting
// the data module to the ERP system database.
class TfrmLogear : public QDialog {
    Q_OBJECT

public:
    TfrmLogear(ValoresSesion& sesion, const ArchivoConfig& config, fb::Conexion& conexion,
               plataforma::Ui& plataforma, QWidget* parent = nullptr);
    ~TfrmLogear() override;

    void FormShow();
    // Runs when the dialog is first shown and again after each dialog opened from it closes.
    void FormActivate();
    void LeerXML2018(const QString& Archivo);
    void LeerXmlConexion(const QString& Archivo, const QString& Conexion);
    void EstableceConexion();
    void btnAceptarClick() { EstableceConexion(); }
    void btnCancelClick();
    void NuevaConexin1Click();
    void AbrirConexin1Click();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void menuConexion(const QPoint& donde);
    enum class ModoEditor { PrimeraVez, Nueva, Existente };
    void abrirEditor(ModoEditor modo);

    ValoresSesion& sesion_;
    const ArchivoConfig& config_;
    fb::Conexion& conexion_;
    plataforma::Ui& plataforma_;
    std::unique_ptr<Ui::TfrmLogear> ui_;
};

}  // namespace sesion
