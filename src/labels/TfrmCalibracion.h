#pragma once

#include <QDialog>
#include <functional>

#include "session/CalibracionImpresoras.h"

class QDoubleSpinBox;
class QSpinBox;

namespace etiquetas {

// Sets one printer's calibration: its offsets and its bar-width reduction. "Página de prueba"
// prints the calibration page with the values being edited, so they can be tried before they
// are kept.
class TfrmCalibracion : public QDialog {
    Q_OBJECT
public:
    using ImprimirPrueba = std::function<void(const sesion::Calibracion&)>;

    TfrmCalibracion(const QString& impresora, const sesion::Calibracion& actual,
                    ImprimirPrueba imprimirPrueba, QWidget* padre = nullptr);

    sesion::Calibracion calibracion() const;

private:
    QDoubleSpinBox* edHorizontal_;
    QDoubleSpinBox* edVertical_;
    QSpinBox* edReduccion_;
};

}  // namespace etiquetas
