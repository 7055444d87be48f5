#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "Modales.h"
#include "session/TfrmEmpresa.h"
#include "session/TfrmLogear.h"

namespace prueba {

// The answers of a first sign-in through the real dialogs: the profile "Local" (the embedded
// engine takes any password) and the first company listed.
inline void ingresarLocal(Modales& modales) {
    modales.luego<sesion::TfrmLogear>([](sesion::TfrmLogear* d) {
        auto* perfiles = control<QComboBox>(*d, "cboConexion");
        perfiles->setCurrentIndex(perfiles->findText("Local"));
        QTest::mouseClick(control<QPushButton>(*d, "btnAceptar"), Qt::LeftButton);
    });
    modales.luego<sesion::TfrmEmpresa>([](sesion::TfrmEmpresa* d) {
        control<QListWidget>(*d, "LT")->setCurrentRow(0);
        QTest::mouseClick(control<QPushButton>(*d, "btnAceptar"), Qt::LeftButton);
    });
}

}  // namespace prueba
