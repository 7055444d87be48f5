#pragma once

#include <QList>
#include <QObject>
#include <QUndoStack>
#include <functional>

#include "report/Plantilla.h"

namespace reporte {

// Everything of a template that is not an object of the detail band. Undo records this small
// part whole, and the objects one change at a time.
struct Generales {
    QString nombreTrabajo;
    QString tituloPdf;
    Pagina pagina;
    double altoDetalle = 0;
    QVector<Parametro> parametros;
    VistaDatos datos;
    QString script;

    friend bool operator==(const Generales&, const Generales&) = default;
};

// The template a designer edits: its own copy, the selected objects of the detail band, and
// an undo stack through which every change passes.
class ModeloDisenador : public QObject {
    Q_OBJECT
public:
    explicit ModeloDisenador(QObject* padre = nullptr);

    // Starts over on `p`: no selection, no history, unmodified.
    void setPlantilla(Plantilla p);
    const Plantilla& plantilla() const { return plantilla_; }
    const QVector<Objeto>& objetos() const { return plantilla_.detalle.objetos; }
    Generales generales() const;

    QUndoStack* pila() { return &pila_; }
    bool modificado() const { return !pila_.isClean(); }
    void marcarGuardado() { pila_.setClean(); }

    // Indices into objetos(), ascending.
    const QList<int>& seleccion() const { return seleccion_; }
    void seleccionar(QList<int> indices);

    // Undo steps of one kind that follow each other merge into one (a run of arrow-key moves,
    // the keys typed into one text). One value per kind, so two kinds never merge.
    enum class Fusion {
        Ninguna = -1,
        Mover = 1,
        CambiarTamano,
        Texto,
        Campo,
        Formato,
        Sql,
        NombreDatos,
        Script,
    };

    // Applies `cambio` to each of `indices` as one undo step. Steps with the same `fusion`
    // (other than Ninguna) and the same objects merge.
    void cambiarObjetos(const QList<int>& indices, const std::function<void(Objeto&)>& cambio,
                        const QString& texto, Fusion fusion = Fusion::Ninguna);
    // Adds `o` (renamed when its name is empty or taken), selects it and returns its index.
    int agregarObjeto(Objeto o);
    void quitarObjetos(QList<int> indices);
    void cambiarGenerales(const std::function<void(Generales&)>& cambio, const QString& texto,
                          Fusion fusion = Fusion::Ninguna);

    // A name no object has, from the kind's prefix ("Texto1", "CodigoBarras2", ...).
    QString nombreLibre(TipoObjeto tipo) const;
    bool nombreOcupado(const QString& nombre, int salvo = -1) const;

    // Used by the undo commands.
    void ponerObjetos(const QList<int>& indices, const QVector<Objeto>& valores);
    void insertarObjetos(const QList<int>& indices, const QVector<Objeto>& valores);
    void sacarObjetos(const QList<int>& indices);
    void ponerGenerales(const Generales& g);

signals:
    void cambiado();
    void seleccionCambiada();

private:
    Plantilla plantilla_;
    QList<int> seleccion_;
    QUndoStack pila_;
};

QString nombreTipo(TipoObjeto t);  // what the palette and the editor call a kind

}  // namespace reporte
