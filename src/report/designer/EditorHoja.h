#pragma once

#include <QGroupBox>
#include <QSizeF>
#include <optional>

#include "report/Plantilla.h"

class QDoubleSpinBox;
class QLabel;
class QSpinBox;

namespace reporte {

// The sheet part of the page setup: on or off ("Hoja de etiquetas"), the sheet's size, rows and
// columns, the first label's place and the pitch, with a sketch of the sheet that follows every
// change and the reason, when there is one, the labels do not fit.
class EditorHoja : public QGroupBox {
    Q_OBJECT
public:
    EditorHoja(const std::optional<Hoja>& hoja, const QSizeF& etiqueta, QWidget* padre = nullptr);

    std::optional<Hoja> hoja() const;
    // The label's size, as the page fields of the dialog change it.
    void setEtiqueta(const QSizeF& etiqueta);

signals:
    void validezCambiada(bool valida);

private:
    void actualizar();

    QSizeF etiqueta_;
    QDoubleSpinBox* edAncho_;
    QDoubleSpinBox* edAlto_;
    QSpinBox* edFilas_;
    QSpinBox* edColumnas_;
    QDoubleSpinBox* edIzquierda_;
    QDoubleSpinBox* edArriba_;
    QDoubleSpinBox* edPasoH_;
    QDoubleSpinBox* edPasoV_;
    QLabel* bosquejo_;
    QLabel* lblProblema_;
};

}  // namespace reporte
