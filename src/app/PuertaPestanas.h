#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QTabWidget;
class QWidget;

// Keeps the tabs of one tab widget that the user may not use out of reach. Hiding a tab only
// takes it from the mouse: Ctrl+Tab, Ctrl+PgDown and the arrow keys of the tab bar still walk
// onto it. A closed tab is therefore hidden and disabled as well (keyboard navigation skips
// disabled tabs, and a disabled page's controls take no input). A grant is asked again when its
// tab is about to be shown and whenever the user acts on its page, so a grant revoked during the
// session closes the tab at once; a tab granted during the session opens at the next start.
//
// The pages' show handlers listen to `mostrada`, not to the tab widget, so a refused page never
// runs its handler.
class PuertaPestanas : public QObject {
    Q_OBJECT

public:
    // Whether the signed-in user holds `permiso`; `avisar` says so to the user on a refusal.
    using Consulta = std::function<bool(const QString& permiso, bool avisar)>;

    PuertaPestanas(QTabWidget& tabs, Consulta consulta, QObject* parent = nullptr);

    // `pagina` needs `permiso`; pages not named here are open to everybody.
    void gobernar(QWidget* pagina, const QString& permiso);
    // Opens or closes every governed page by the answer `abierta` gives (the start-up's). A
    // closed page that is showing (the design's or a restored current tab) gives way to the
    // first open page, whose show handler then runs.
    void aplicar(const std::function<bool(QWidget* pagina, const QString& permiso)>& abierta);
    // Asks the grant of the page showing again: the tab widget comes into view inside another.
    void revisarActual();

signals:
    // `pagina` became the page showing, with its grant checked.
    void mostrada(QWidget* pagina);

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    struct Gobernada {
        QPointer<QWidget> pagina;
        QString permiso;
        bool abierta = true;
    };

    void cambio(int indice);
    Gobernada* gobernada(const QWidget* pagina);
    // Whether the page showing may stay; if not it is closed and the first open page shown.
    bool revisar(Gobernada& g);
    // Takes the page out of reach; the page showing must be another by then.
    void cerrar(Gobernada& g);
    QWidget* primeraAbierta() const;
    void volver();

    QTabWidget& tabs_;
    Consulta consulta_;
    std::vector<Gobernada> gobernadas_;
    QPointer<QWidget> mostrada_;  // the page last shown
    bool volviendo_ = false;      // going back to `mostrada_`, which never stopped showing
};
