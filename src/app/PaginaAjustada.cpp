#include "PaginaAjustada.h"

#include <QTabWidget>

void ajustarAPaginaMostrada(QTabWidget& tabs) {
    auto ajustar = [&tabs] {
        for (int i = 0; i < tabs.count(); ++i) {
            QWidget* pagina = tabs.widget(i);
            const bool mostrada = i == tabs.currentIndex();
            pagina->setSizePolicy(QSizePolicy::Preferred,
                                  mostrada ? QSizePolicy::Maximum : QSizePolicy::Ignored);
            pagina->updateGeometry();
        }
        tabs.updateGeometry();
    };
    QObject::connect(&tabs, &QTabWidget::currentChanged, &tabs, ajustar);
    ajustar();
}
