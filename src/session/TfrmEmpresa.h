#pragma once

#include <QDialog>
#include <memory>

#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/Transaccion.h"

namespace Ui {
class TfrmEmpresa;
}
namespace plataforma {
class Ui;
}

namespace sesion {

class ArchivoConfig;
struct ValoresSesion;

// The company choice: lists the companies the signed-in user may enter, read through a
// connection of its own to the ERP system database, which stays open while the dialog lives.
class TfrmEmpresa : public QDialog {
    Q_OBJECT

public:
    TfrmEmpresa(ValoresSesion& sesion, const ArchivoConfig& config, plataforma::Ui& plataforma,
                QWidget* parent = nullptr);
    ~TfrmEmpresa() override;

    void FormShow();
    void btnAceptarClick();
    void btnCancelClick();
    void LTDblClick() { btnAceptarClick(); }

    static inline const QString kIndicacion =
        QStringLiteral("Seleccione la empresa con la que desea trabajar");
    static inline const QString kSinAcceso = QStringLiteral(
        "El usuario %1 no tiene acceso a ninguna empresa.\nPida al administrador de Microsip que "
        "le dé acceso a la empresa en la que va a trabajar.");
    static inline const QString kCarpetaSinEmpresas = QStringLiteral(
        "La carpeta de datos del perfil (%1) no tiene empresas.\nIngrese con el perfil de la "
        "carpeta donde están sus empresas.");

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void llenar();
    // Why the list is empty, `todas` when the user may enter every company.
    QString porQueNoHayEmpresas(bool todas);

    ValoresSesion& sesion_;
    const ArchivoConfig& config_;
    plataforma::Ui& plataforma_;
    std::unique_ptr<Ui::TfrmEmpresa> ui_;

public:
    fb::Conexion fdConexion;
    fb::Transaccion fdTrans{fdConexion};
    fb::Consulta fdQuery{fdConexion, fdTrans};
};

}  // namespace sesion
