#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace prueba {

// Answers modal dialogs as a person would, as each shows: the first pending answer meant for
// the dialog now showing takes it.
class Modales : public QObject {
public:
    Modales() {
        connect(&reloj_, &QTimer::timeout, this, &Modales::revisar);
        reloj_.start(5);
    }
    template <typename T>
    void luego(std::function<void(T*)> accion) {
        acciones_.append([accion](QWidget* w) {
            auto* d = qobject_cast<T*>(w);
            if (!d)
                return false;
            QCoreApplication::processEvents();  // let the dialog finish showing
            accion(d);
            return true;
        });
    }
    int pendientes() const { return static_cast<int>(acciones_.size()); }

private:
    void revisar() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        for (int i = 0; i < acciones_.size(); ++i)
            if (acciones_[i](modal)) {
                acciones_.removeAt(i);
                return;
            }
    }
    QTimer reloj_;
    QList<std::function<bool(QWidget*)>> acciones_;
};

// A control of a form, found by its object name as outside automation would find it.
template <typename T>
T* control(const QWidget& forma, const char* nombre) {
    T* w = forma.findChild<T*>(nombre);
    EXPECT_NE(w, nullptr) << nombre;
    return w;
}

// A source tab chosen with the mouse, as a person does (shown first, should a permission have
// hidden it): its show handler runs inside the event loop, where an error reaches the window's
// error display. The index it took.
inline int mostrarPagina(const QWidget& ventana, const char* pagina) {
    auto* paginas = control<QTabWidget>(ventana, "Paginas");
    const int i = paginas->indexOf(control<QWidget>(ventana, pagina));
    paginas->setTabVisible(i, true);
    QTabBar* barra = paginas->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
    return i;
}

}  // namespace prueba
