#pragma once

#include <QObject>

class QBoxLayout;
class QWidget;

namespace etiquetas {
class GridEtiquetas;
}

// The output panel goes below the working list while the room under the source tabs holds it
// and ten rows of the list, and beside the list when it does not: on a small screen the clerk
// still sees enough of the list to work on it, and the panel its template list and preview.
class SalidaAlLado : public QObject {
    Q_OBJECT
public:
    static constexpr int kFilasVisibles = 10;

    // `caja` lays out the list's container and `salida` inside `trabajo`.
    SalidaAlLado(QWidget& trabajo, QBoxLayout& caja, const etiquetas::GridEtiquetas& grid,
                 QWidget& salida);

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    void ajustar();

    QWidget& trabajo_;
    QBoxLayout& caja_;
    const etiquetas::GridEtiquetas& grid_;
    QWidget& salida_;
};
