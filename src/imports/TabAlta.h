#pragma once

#include <QWidget>
#include <memory>

#include "CorridaAlta.h"

class QPushButton;

namespace Ui {
class TabAlta;
}

namespace importaciones {

// The fields of "Alta de Artículos": the template's columns, the workbook's path, the two
// duplicate policies and the log of the last run.
class TabAlta : public QWidget {
    Q_OBJECT

public:
    explicit TabAlta(QWidget* parent = nullptr);
    ~TabAlta() override;

    OpcionesAlta opciones() const;
    void setRuta(const QString& ruta);
    void limpiarLog();
    void agregarLog(const QString& linea);

    QPushButton* btnExaminar() const;
    QPushButton* btnCargarArticulos() const;

private:
    std::unique_ptr<Ui::TabAlta> ui_;
};

}  // namespace importaciones
