#pragma once

#include <QColor>
#include <QDate>
#include <QHash>
#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

#include "FuncionesScript.h"
#include "Plantilla.h"

namespace reporte {

// One template object as a script sees it while a report runs. What the script changes is
// what prints: `texto` is the object's content (a data object's formatted field, already
// filled for the current row; a bar code's data), `valor` a script variable's value.
class ObjetoScript : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString nombre READ nombre CONSTANT)
    Q_PROPERTY(QString texto READ texto WRITE setTexto)
    Q_PROPERTY(QString caption READ texto WRITE setTexto)
    Q_PROPERTY(QString text READ texto WRITE setTexto)
    Q_PROPERTY(bool visible READ visible WRITE setVisible)
    Q_PROPERTY(QVariant valor READ valor WRITE setValor)
    Q_PROPERTY(QVariant value READ valor WRITE setValor)
    Q_PROPERTY(double izquierda READ izquierda WRITE setIzquierda)
    Q_PROPERTY(double arriba READ arriba WRITE setArriba)
    Q_PROPERTY(double ancho READ ancho WRITE setAncho)
    Q_PROPERTY(double alto READ alto WRITE setAlto)
    Q_PROPERTY(QString color READ color WRITE setColor)

public:
    explicit ObjetoScript(const Objeto& objeto) : objeto_(&objeto) { reiniciar(); }

    // Back to the template's values, as at the start of every run.
    void reiniciar();

    const Objeto& objeto() const { return *objeto_; }
    QString nombre() const { return objeto_->nombre; }

    QString texto() const { return texto_; }
    void setTexto(const QString& t) {
        texto_ = t;
        textoPuesto_ = true;
    }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    QVariant valor() const { return valor_; }
    void setValor(const QVariant& v) {
        valor_ = v;
        textoPuesto_ = false;
    }
    double izquierda() const { return caja_.left(); }
    void setIzquierda(double v) { caja_.moveLeft(v); }
    double arriba() const { return caja_.top(); }
    void setArriba(double v) { caja_.moveTop(v); }
    double ancho() const { return caja_.width(); }
    void setAncho(double v) { caja_.setWidth(std::max(0.0, v)); }
    double alto() const { return caja_.height(); }
    void setAlto(double v) { caja_.setHeight(std::max(0.0, v)); }
    QString color() const { return colorTinta_.name(); }
    void setColor(const QString& c) {
        const QColor nuevo = QColor::fromString(c);
        if (nuevo.isValid())
            colorTinta_ = nuevo;
    }

    // The content a data object shows for the row about to print, before the script runs.
    void ponerTextoDeFila(const QString& t) {
        texto_ = t;
        textoPuesto_ = false;
    }
    bool textoPuesto() const { return textoPuesto_; }
    const QRectF& caja() const { return caja_; }
    const QColor& colorTinta() const { return colorTinta_; }

protected:
    bool event(QEvent* e) override;

private:
    const Objeto* objeto_;
    QString texto_;
    bool textoPuesto_ = false;  // a script variable's text set directly, not from `valor`
    bool visible_ = true;
    QVariant valor_;
    QRectF caja_;
    QColor colorTinta_;
};

class Vigilante;

// The template's script on a sandboxed QJSEngine: no file, network or process access (none is
// exposed), the current row's fields as globals and under the data view's name, the template's
// objects by name, the registered functions, and a watchdog that interrupts a script running
// longer than the limit.
class MotorScript {
public:
    explicit MotorScript(int limiteMs = 5000);
    ~MotorScript();
    MotorScript(const MotorScript&) = delete;
    MotorScript& operator=(const MotorScript&) = delete;

    // Compiles once; throws ErrorReporte naming the template and the line.
    void compilar(const QString& script, const QString& nombrePlantilla);
    bool tieneScript() const { return !funcion_.isUndefined(); }

    void exponer(const QString& nombre, QObject* objeto);
    void setTuberia(const QString& nombre);
    // The row's fields as globals and in the pipeline object, those the script names only: a
    // field it never names (outside a name it builds at run time) it cannot read.
    void setFila(const QStringList& nombres, const QVector<QVariant>& valores);
    // Whether the script's text holds `nombre` as a whole word, in any case.
    bool nombra(const QString& nombre) const;
    // Runs the script once; throws ErrorReporte naming the template and the line.
    void ejecutar();

    void setLimiteMs(int ms);
    QJSEngine& motor() { return *motor_; }

private:
    QJSValue aJs(const QVariant& v);
    [[noreturn]] void fallar(const QJSValue& error) const;
    // Runs an evaluation with the watchdog armed; one that outruns the limit is an error.
    QJSValue vigilado(const std::function<QJSValue()>& evaluacion);

    std::unique_ptr<QJSEngine> motor_;
    std::unique_ptr<QObject> anfitrion_;
    std::unique_ptr<Vigilante> vigilante_;
    QJSValue constructorFuncion_;
    QJSValue funcion_;
    QString script_;
    QJSValue tuberia_;
    QStringList columnas_;  // of the last row, and which of them the script names
    QVector<bool> nombradas_;
    // A date's local midnight in ms since the epoch: converting through the local time zone
    // costs more than the rest of the row, and a list's rows repeat their dates.
    QHash<QDate, qint64> medianoches_;
    QString nombrePlantilla_;
    QStringList nombresProtegidos_;  // globals a field must not hide
    int limiteMs_;
};

}  // namespace reporte
