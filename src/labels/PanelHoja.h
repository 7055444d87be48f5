#pragma once

#include <QWidget>
#include <optional>

#include "report/Plantilla.h"

class QLabel;
class QPushButton;
class QSpinBox;

namespace etiquetas {

// The output panel's printing options: where a run starts on a part-used sheet of labels
// (shown only for templates with a sheet) and the printer's calibration.
class PanelHoja : public QWidget {
    Q_OBJECT
public:
    explicit PanelHoja(QWidget* padre = nullptr);

    // The selected template's sheet; none hides the start position.
    void setHoja(const std::optional<reporte::Hoja>& hoja);
    // The chosen start, counted from 1; (1, 1) is a whole sheet.
    int fila() const;
    int columna() const;
    // Back to the first position, once a part-used sheet was finished.
    void reiniciar();

signals:
    void calibrarPulsado();

private:
    QLabel* lblInicio_;
    QSpinBox* edFila_;
    QSpinBox* edColumna_;
    QPushButton* btnCalibrar_;
};

}  // namespace etiquetas
