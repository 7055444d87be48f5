#include "PuertaPestanas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTabWidget>
#include <algorithm>

PuertaPestanas::PuertaPestanas(QTabWidget& tabs, Consulta consulta, QObject* parent)
    : QObject(parent),
      tabs_(tabs),
      consulta_(std::move(consulta)),
      mostrada_(tabs.currentWidget()) {
    connect(&tabs_, &QTabWidget::currentChanged, this, &PuertaPestanas::cambio);
    // Every input reaches the application first, whichever control of a page has the focus.
    qApp->installEventFilter(this);
}

void PuertaPestanas::gobernar(QWidget* pagina, const QString& permiso) {
    gobernadas_.push_back({pagina, permiso, true});
}

void PuertaPestanas::aplicar(
    const std::function<bool(QWidget* pagina, const QString& permiso)>& abierta) {
    for (Gobernada& g : gobernadas_) {
        g.abierta = g.pagina && abierta(g.pagina, g.permiso);
        if (g.abierta) {
            const int i = tabs_.indexOf(g.pagina);
            tabs_.setTabEnabled(i, true);
            tabs_.setTabVisible(i, true);
        }
    }
    const Gobernada* actual = gobernada(tabs_.currentWidget());
    if (actual && !actual->abierta)
        if (QWidget* destino = primeraAbierta())
            tabs_.setCurrentWidget(destino);
    for (Gobernada& g : gobernadas_)
        if (!g.abierta)
            cerrar(g);
}

void PuertaPestanas::revisarActual() {
    if (Gobernada* g = gobernada(tabs_.currentWidget()))
        revisar(*g);
}

void PuertaPestanas::cambio(int indice) {
    if (volviendo_)
        return;
    QWidget* pagina = tabs_.widget(indice);
    Gobernada* g = gobernada(pagina);
    // A closed page is never shown, however it became current; an open one is asked again.
    bool concedido = true;
    try {
        concedido = !g || (g->abierta && consulta_(g->permiso, true));
    } catch (...) {
        // Unknown is no: the page stays unshown, and the error goes to the default display.
        volver();
        throw;
    }
    if (!concedido) {
        g->abierta = false;
        if (mostrada_ && mostrada_ != pagina)
            volver();
        else if (QWidget* destino = primeraAbierta())
            tabs_.setCurrentWidget(destino);
        cerrar(*g);
        return;
    }
    mostrada_ = pagina;
    emit mostrada(pagina);
}

void PuertaPestanas::volver() {
    // The page the user was on never stopped being the one to show: no show handler runs.
    if (!mostrada_)
        return;
    volviendo_ = true;
    tabs_.setCurrentWidget(mostrada_);
    volviendo_ = false;
}

bool PuertaPestanas::eventFilter(QObject* objeto, QEvent* e) {
    switch (e->type()) {
        case QEvent::KeyPress: {
            // Typing runs no command; Enter, a shortcut or a key that moves a choice may.
            const auto* tecla = static_cast<QKeyEvent*>(e);
            const bool escritura =
                !tecla->text().isEmpty() && tecla->text().at(0).isPrint() &&
                !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                tecla->key() != Qt::Key_Space;
            if (escritura)
                return false;
            break;
        }
        case QEvent::Shortcut:  // a mnemonic of the page ("&Cargar")
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            break;
        default:
            return false;
    }
    auto* w = qobject_cast<QWidget*>(objeto);
    QWidget* pagina = tabs_.currentWidget();
    Gobernada* g = gobernada(pagina);
    if (!w || !g || !g->abierta || (w != pagina && !pagina->isAncestorOf(w)))
        return false;
    return !revisar(*g);
}

bool PuertaPestanas::revisar(Gobernada& g) {
    if (!g.abierta || consulta_(g.permiso, true))
        return g.abierta;
    g.abierta = false;
    if (QWidget* destino = primeraAbierta())
        tabs_.setCurrentWidget(destino);
    cerrar(g);
    return false;
}

void PuertaPestanas::cerrar(Gobernada& g) {
    const int i = tabs_.indexOf(g.pagina);
    if (i < 0)
        return;
    // Disabled as well as hidden: the keyboard skips disabled tabs only.
    tabs_.setTabVisible(i, false);
    tabs_.setTabEnabled(i, false);
}

PuertaPestanas::Gobernada* PuertaPestanas::gobernada(const QWidget* pagina) {
    for (Gobernada& g : gobernadas_)
        if (pagina && g.pagina == pagina)
            return &g;
    return nullptr;
}

QWidget* PuertaPestanas::primeraAbierta() const {
    for (int i = 0; i < tabs_.count(); ++i) {
        QWidget* pagina = tabs_.widget(i);
        const auto g = std::find_if(gobernadas_.begin(), gobernadas_.end(),
                                    [pagina](const Gobernada& x) { return x.pagina == pagina; });
        if (g == gobernadas_.end() ? tabs_.isTabEnabled(i) : g->abierta)
            return pagina;
    }
    return nullptr;
}
