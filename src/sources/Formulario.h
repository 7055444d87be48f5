#pragma once

#include <QObject>
#include <QWidget>
#include <initializer_list>

namespace fuentes {

// A source tab's widgets as its .ui form lays them out; the commands class reads and drives
// them, so the widget itself carries no logic.
template <class Forma>
class Formulario : public QWidget {
public:
    explicit Formulario(QWidget* parent = nullptr) : QWidget(parent) { ui.setupUi(this); }
    Forma ui;
};

// Enter (either key) in one of the fields moves the focus on to the next control in tab order
// that takes input, as Tab would, past disabled and hidden ones; other keys are untouched. Every
// tab's form that moves on with Enter installs this one.
class AvanceConEnter : public QObject {
public:
    AvanceConEnter(QObject* padre, std::initializer_list<QWidget*> campos);

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;
};

// Puts `tab` alone into `pagina`, at the top.
void colocarEnPagina(QWidget* pagina, QWidget* tab);

}  // namespace fuentes
