#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

#include "report/designer/FilasMuestra.h"

class QListWidget;

namespace fb {
class Conexion;
class Transaccion;
}  // namespace fb

namespace reporte {
class VentanaDisenador;
}

namespace plataforma {
class Ui;
}

namespace Ui {
class TfrmReportes;
}

// The template list ("Reportes"): the *.rtm files of the folder the output loads templates from
// (the main window's template list shows the same), and the command that opens one in the
// designer.
class TfrmReportes : public QDialog {
    Q_OBJECT
public:
    // Receives the chosen file name and the sample note; the data module's ModificarEtiqueta.
    using Editor = std::function<void(const QString& nombre, const QString& nota)>;

    explicit TfrmReportes(plataforma::Ui& ui, QWidget* padre = nullptr);
    ~TfrmReportes() override;

    // The template folder listed (by default the output's), listed at once.
    void setCarpetaReportes(const QString& carpeta);
    void setEditor(Editor editor) { editor_ = std::move(editor); }

    // The files listed, sorted by name.
    QStringList archivos() const;

public slots:
    void Actualizar();
    void Modificar();

private:
    plataforma::Ui& plataforma_;
    std::unique_ptr<Ui::TfrmReportes> ui_;
    QString carpeta_;
    Editor editor_;
};

// Opens the designer, modeless and maximised, on `rutaPlantilla` for `impresora`, with the
// report transaction rolled back and started again so the designer's queries see committed
// data. Its preview offers `filas`; the note is its value of C_NOTA_MANUAL for a row without
// one. Does nothing without installed printers or when the file cannot be read (after the
// engine's message); the window deletes itself when closed.
reporte::VentanaDisenador* ModificarEtiqueta(plataforma::Ui& ui, const QString& rutaPlantilla,
                                             const QString& impresora, fb::Conexion& conexion,
                                             fb::Transaccion& transaccion, const QString& nota,
                                             reporte::FuenteFilas filas = {},
                                             QWidget* padre = nullptr);

// The rows of the working list of workstation `idEquipo` as they stand committed, read in
// `transaccion` each time the designer's preview asks, each with the three parameters the
// output gives a template for it (a row without a note leaves the sample note).
reporte::FuenteFilas filasDeLista(fb::Conexion& conexion, fb::Transaccion& transaccion,
                                  int idEquipo);
