#include "PaginaAjustada.h"

#include <QEvent>
#include <QTabWidget>

namespace {

// A tab control's hint counts every page whatever its size policy; its minimum follows the
// policies. With the other pages ignored that minimum is what the page showing needs, so it is
// taken as the control's height too, again whenever the page's needs change (another page, a
// larger font).
class AjustePagina : public QObject {
public:
    explicit AjustePagina(QTabWidget& tabs) : QObject(&tabs), tabs_(tabs) {
        connect(&tabs, &QTabWidget::currentChanged, this, &AjustePagina::ajustar);
        tabs.installEventFilter(this);
        ajustar();
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override {
        if (objeto == &tabs_ && e->type() == QEvent::LayoutRequest)
            tabs_.setMaximumHeight(tabs_.minimumSizeHint().height());
        return QObject::eventFilter(objeto, e);
    }

private:
    void ajustar() {
        for (int i = 0; i < tabs_.count(); ++i) {
            QWidget* pagina = tabs_.widget(i);
            const bool mostrada = i == tabs_.currentIndex();
            pagina->setSizePolicy(QSizePolicy::Preferred,
                                  mostrada ? QSizePolicy::Maximum : QSizePolicy::Ignored);
            pagina->updateGeometry();
        }
        tabs_.setMaximumHeight(tabs_.minimumSizeHint().height());
        tabs_.updateGeometry();
    }

    QTabWidget& tabs_;
};

}  // namespace

void ajustarAPaginaMostrada(QTabWidget& tabs) {
    new AjustePagina(tabs);
}
