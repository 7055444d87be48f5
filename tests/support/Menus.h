#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace prueba {

// A menu item chosen with the mouse, as a person chooses it.
inline void elegirMenu(QMainWindow& w, const char* menu, const char* accion) {
    QMenuBar* barra = w.menuBar();
    auto* m = w.findChild<QMenu*>(menu);
    ASSERT_NE(m, nullptr) << menu;
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(m->menuAction()).center());
    ASSERT_TRUE(QTest::qWaitFor([m] { return m->isVisible(); }, 5000));
    auto* a = w.findChild<QAction*>(accion);
    ASSERT_NE(a, nullptr) << accion;
    QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
}

}  // namespace prueba
