#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>

#include "ModeloDisenador.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace plataforma {
class Ui;
}

namespace reporte {

class ModeloDisenador;
struct Objeto;

// The properties of the selected objects. It shows the first one; a change applies to all of
// them, as one undo step.
class EditorPropiedades : public QWidget {
    Q_OBJECT
public:
    EditorPropiedades(ModeloDisenador* modelo, plataforma::Ui& ui, QWidget* padre = nullptr);

    // The data view's fields, offered for data objects.
    void setCampos(const QStringList& campos);

private:
    void mostrar();
    void fila(QWidget* campo, bool visible);
    // Typing in one text merges into one undo step through `fusion`.
    void aplicar(const QString& que, const std::function<void(Objeto&)>& cambio,
                 ModeloDisenador::Fusion fusion = ModeloDisenador::Fusion::Ninguna);
    void cambiarNombre();
    void elegirImagen();

    ModeloDisenador* modelo_;
    plataforma::Ui& ui_;
    bool llenando_ = false;
    QFormLayout* forma_;
    QLabel* lblTipo_;
    QLineEdit* edNombre_;
    QDoubleSpinBox *edIzquierda_, *edArriba_, *edAncho_, *edAlto_;
    QPlainTextEdit* edTexto_;
    QComboBox* cboCampo_;
    QLineEdit* edFormato_;
    QFontComboBox* cboFuente_;
    QDoubleSpinBox* edPuntos_;
    QCheckBox *cheNegrita_, *cheCursiva_, *cheSubrayado_;
    QComboBox *cboAlineacionH_, *cboAlineacionV_;
    QCheckBox *cheAjustarLineas_, *cheAutoAjustar_, *cheVisible_;
    QComboBox* cboSimbologia_;
    QDoubleSpinBox *edAnchoModulo_, *edRelacion_;
    QCheckBox *cheDigitoControl_, *cheTextoLegible_, *cheObligatorio_;
    QComboBox* cboVariable_;
    QPushButton* btnImagen_;
    QCheckBox *cheEstirar_, *cheProporcion_;
    QDoubleSpinBox* edGrosor_;
};

}  // namespace reporte
