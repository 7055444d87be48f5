#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

// A walk through the program's windows, one step after another. Each step waits until the
// window it works on is showing, then acts on it as a person would. A step may open a modal
// dialog: the next steps go on inside that dialog's own loop, which is how a dialog gets
// answered, and the step that opened it ends when it closes.
class Guion : public QObject {
public:
    using Espera = std::function<QWidget*()>;
    using Accion = std::function<void(QWidget*)>;

    explicit Guion(QString carpetaImagenes);

    void paso(const QString& descripcion, Espera espera, Accion accion);
    // Runs the steps; `alTerminar` gets whether every step ran.
    void empezar(std::function<void(bool)> alTerminar);

    // Saves how `w` looks now as `<carpeta>/<nombre>.png`, after pending paints.
    void grabar(QWidget* w, const QString& nombre);
    int imagenes() const { return imagenes_; }

    // Waits: the modal dialog of type T showing, a visible window of type T, the open popup.
    template <typename T>
    static Espera modal() {
        return [] {
            return static_cast<QWidget*>(qobject_cast<T*>(QApplication::activeModalWidget()));
        };
    }
    template <typename T>
    static Espera ventana() {
        return []() -> QWidget* {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
                    return t;
            return nullptr;
        };
    }
    static Espera emergente();
    static Espera cuando(std::function<bool()> condicion, QWidget* w);

private:
    struct Paso {
        QString descripcion;
        Espera espera;
        Accion accion;
    };
    void revisar();
    void fallar(const QString& texto);

    QString carpeta_;
    std::deque<Paso> pasos_;
    QTimer reloj_;
    QElapsedTimer esperando_;
    QWidget* visto_ = nullptr;  // the window the next step waits on, once it showed
    QElapsedTimer desdeVisto_;
    bool lanzado_ = false;  // a step is queued to run and has not started yet
    int enCurso_ = 0;       // steps running, one inside another's dialog

    int imagenes_ = 0;
    std::function<void(bool)> alTerminar_;
};
