#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "Modales.h"
#include "TfrmEtiquetado.h"
#include "platform/UiPrueba.h"
#include "session/TfrmEmpresa.h"
#include "session/TfrmLogear.h"

namespace prueba {

// What a sign-in types: the profile, and the user and password where they differ from what
// the dialog proposes (the user last signed in, no password; the embedded engine takes any).
struct Ingreso {
    QString perfil = QStringLiteral("Local");
    QString usuario;
    QString clave;
};

// Answers the company dialog with its first company.
inline void responderEmpresa(Modales& modales) {
    modales.luego<sesion::TfrmEmpresa>([](sesion::TfrmEmpresa* d) {
        control<QListWidget>(*d, "LT")->setCurrentRow(0);
        QTest::mouseClick(control<QPushButton>(*d, "btnAceptar"), Qt::LeftButton);
    });
}

// Answers the sign-in dialog with `ingreso` and the company dialog with its first company,
// through their controls, as a person would, when each shows.
inline void responderIngreso(Modales& modales, const Ingreso& ingreso = {}) {
    modales.luego<sesion::TfrmLogear>([ingreso](sesion::TfrmLogear* d) {
        if (!ingreso.usuario.isEmpty())
            control<QLineEdit>(*d, "edUsuario")->setText(ingreso.usuario);
        if (!ingreso.clave.isEmpty())
            control<QLineEdit>(*d, "edPass")->setText(ingreso.clave);
        auto* perfiles = control<QComboBox>(*d, "cboConexion");
        perfiles->setCurrentIndex(perfiles->findText(ingreso.perfil));
        QTest::mouseClick(control<QPushButton>(*d, "btnAceptar"), Qt::LeftButton);
    });
    responderEmpresa(modales);
}

// Shows the main window as the program does, which runs the start-up sequence, and waits for
// it to end with the program still running. A failure quotes the last message box shown.
inline ::testing::AssertionResult abrirVentana(TfrmEtiquetado& w, const plataforma::UiPrueba& ui) {
    w.show();
    const auto ultimaCaja = [&ui] {
        return ui.cajas.isEmpty() ? std::string() : ": " + ui.cajas.last().texto.toStdString();
    };
    if (!QTest::qWaitFor([&w] { return w.windowTitle().startsWith("Zelvan Etiquetado v"); }, 60000))
        return ::testing::AssertionFailure() << "the start-up did not end" << ultimaCaja();
    if (w.terminado())
        return ::testing::AssertionFailure() << "the program ended" << ultimaCaja();
    return ::testing::AssertionSuccess();
}

// Both: a sign-in with `ingreso` and the window up after it.
inline ::testing::AssertionResult ingresar(TfrmEtiquetado& w, Modales& modales,
                                           const plataforma::UiPrueba& ui,
                                           const Ingreso& ingreso = {}) {
    responderIngreso(modales, ingreso);
    return abrirVentana(w, ui);
}

}  // namespace prueba
