#pragma once

#include <QDialog>

class QLabel;

namespace plataforma {
class Ui;
}

// The about box: who makes the program and where to get remote support. A click anywhere
// closes it; a click on the support address first opens it.
class TfrmAyudaInfo : public QDialog {
    Q_OBJECT

public:
    explicit TfrmAyudaInfo(plataforma::Ui& ui, QWidget* parent = nullptr);

    // The maker's details, read from the program's resources (acerca.ini) so they change
    // without touching code.
    struct Datos {
        QString fabricante;
        QString telefono;
        QString correo;
        QString producto;
        QString soporteRemoto;
    };
    static Datos datos();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    plataforma::Ui& ui_;
    QLabel* lblEnlace_ = nullptr;
};
