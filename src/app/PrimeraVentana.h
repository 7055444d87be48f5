#pragma once

#include <QObject>

// "--primera-ventana": prints the title of the first dialog the program shows and closes it as
// the user's "Cancelar" would, so the program ends by its own path. Lets an installation be
// checked to come up as far as its login without anyone at the keyboard or a database.
class PrimeraVentana : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    bool vista_ = false;
};
