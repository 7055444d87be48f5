#pragma once

#include <QDialog>

class QLabel;

namespace plataforma {
class Ui;
}
namespace sesion {
class ArchivoConfig;
}

// The about box: who makes the program and where to get remote support. A click anywhere
// closes it; a click on the support address first opens it.
class TfrmAyudaInfo : public QDialog {
    Q_OBJECT

public:
    TfrmAyudaInfo(plataforma::Ui& ui, const sesion::ArchivoConfig& config,
                  QWidget* parent = nullptr);

    // The maker's details: the section "Acerca" of config.xml, where a shop puts its own; the
    // placeholders are stored there the first time.
    struct Datos {
        QString fabricante;
        QString telefono;
        QString correo;
        QString producto;
        QString soporteRemoto;
    };
    static Datos datos(const sesion::ArchivoConfig& config);
    static inline const QString kSeccion = QStringLiteral("Acerca");

protected:
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    plataforma::Ui& ui_;
    QLabel* lblEnlace_ = nullptr;
};
