#pragma once

#include <QString>
#include <QWidget>
#include <functional>

// One tab of the main window as the window's table of tabs lists it: its page, the permission
// that opens it (empty: open to every user) and what runs when the page comes into view and when
// another takes its place. The form inside the page is the tab's own; its commands class drives it.
struct Pestana {
    QWidget* pagina = nullptr;
    QString permiso;
    std::function<void()> mostrada;
    std::function<void()> oculta;
};
