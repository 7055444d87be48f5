/*
 * Keeps the template being designed and turns each edit into a QUndoCommand pushed onto pila_.
 * cambiarObjetos, agregarObjeto, quitarObjetos and cambiarGenerales never change plantilla_
 * themselves. Each records the values before and after, and QUndoStack::push calls redo at once,
 * which applies them. An edit, its undo and its redo therefore all go through the same four
 * put-back methods: ponerObjetos, insertarObjetos, sacarObjetos and ponerGenerales. Each of these
 * emits cambiado, and those that change the list of objects also reset the selection and emit
 * seleccionCambiada. Commands hold indices rather than pointers, so they stay right only while the
 * stack replays them in order.
 */
#include "ModeloDisenador.h"

#include <QUndoCommand>
#include <algorithm>

namespace reporte {

namespace {

// Writes stored copies back at fixed indices: antes_ on undo and despues_ on redo. id() returns
// the Fusion value. QUndoStack tries to merge only commands with equal ids other than -1, so
// Fusion::Ninguna never merges.
class CambioObjetos : public QUndoCommand {
public:
    CambioObjetos(ModeloDisenador* m, QList<int> indices, QVector<Objeto> antes,
                  QVector<Objeto> despues, const QString& texto, ModeloDisenador::Fusion fusion)
        : QUndoCommand(texto),
          m_(m),
          indices_(std::move(indices)),
          antes_(std::move(antes)),
          despues_(std::move(despues)),
          fusion_(fusion) {}
    void undo() override { m_->ponerObjetos(indices_, antes_); }
    void redo() override { m_->ponerObjetos(indices_, despues_); }
    int id() const override { return static_cast<int>(fusion_); }
    // Merges only when both steps touched exactly the same index list. The first step keeps its
    // antes_ and takes the newer despues_, so a run of arrow-key moves undoes in one step back to
    // where it began.
    bool mergeWith(const QUndoCommand* otro) override {
        auto* o = static_cast<const CambioObjetos*>(otro);
        if (o->indices_ != indices_)
            return false;
        despues_ = o->despues_;
        return true;
    }

private:
    ModeloDisenador* m_;
    QList<int> indices_;
    QVector<Objeto> antes_, despues_;
    ModeloDisenador::Fusion fusion_;
};

// Adding and removing are the same step seen from either side.
class AltaBaja : public QUndoCommand {
public:
    // With alta_ true, redo inserts the objects and undo removes them; with alta_ false it is the
    // other way round. The same indices and copies serve both directions.
    AltaBaja(ModeloDisenador* m, QList<int> indices, QVector<Objeto> objetos, bool alta,
             const QString& texto)
        : QUndoCommand(texto),
          m_(m),
          indices_(std::move(indices)),
          objetos_(std::move(objetos)),
          alta_(alta) {}
    void undo() override { alta_ ? m_->sacarObjetos(indices_) : poner(); }
    void redo() override { alta_ ? poner() : m_->sacarObjetos(indices_); }

private:
    void poner() { m_->insertarObjetos(indices_, objetos_); }
    ModeloDisenador* m_;
    QList<int> indices_;
    QVector<Objeto> objetos_;
    bool alta_;
};

// Records the whole Generales before and after, since this part is small enough to store complete
// on each step.
class CambioGenerales : public QUndoCommand {
public:
    CambioGenerales(ModeloDisenador* m, Generales antes, Generales despues, const QString& texto,
                    ModeloDisenador::Fusion fusion)
        : QUndoCommand(texto),
          m_(m),
          antes_(std::move(antes)),
          despues_(std::move(despues)),
          fusion_(fusion) {}
    void undo() override { m_->ponerGenerales(antes_); }
    void redo() override { m_->ponerGenerales(despues_); }
    int id() const override { return static_cast<int>(fusion_); }
    // Merges with any following step of the same fusion kind without further checks, and keeps the
    // oldest antes_. Typing many keys into the SQL editor therefore makes a single undo step.
    bool mergeWith(const QUndoCommand* otro) override {
        despues_ = static_cast<const CambioGenerales*>(otro)->despues_;
        return true;
    }

private:
    ModeloDisenador* m_;
    Generales antes_, despues_;
    ModeloDisenador::Fusion fusion_;
};

// Prefixes for generated object names, without spaces or accents, unlike nombreTipo. A value
// outside the listed enumerators falls through to "Objeto".
QString prefijo(TipoObjeto t) {
    switch (t) {
        case TipoObjeto::Texto:
            return QStringLiteral("Texto");
        case TipoObjeto::TextoDatos:
            return QStringLiteral("TextoDatos");
        case TipoObjeto::Memo:
            return QStringLiteral("Memo");
        case TipoObjeto::MemoDatos:
            return QStringLiteral("MemoDatos");
        case TipoObjeto::Imagen:
            return QStringLiteral("Imagen");
        case TipoObjeto::Linea:
            return QStringLiteral("Linea");
        case TipoObjeto::Rectangulo:
            return QStringLiteral("Rectangulo");
        case TipoObjeto::CodigoBarras:
            return QStringLiteral("CodigoBarras");
        case TipoObjeto::CodigoBarrasDatos:
            return QStringLiteral("CodigoBarrasDatos");
        case TipoObjeto::Codigo2D:
            return QStringLiteral("Codigo2D");
        case TipoObjeto::Codigo2DDatos:
            return QStringLiteral("Codigo2DDatos");
        case TipoObjeto::VariableSistema:
            return QStringLiteral("VariableSistema");
        case TipoObjeto::Variable:
            return QStringLiteral("Variable");
    }
    return QStringLiteral("Objeto");
}

}  // namespace

// Labels shown to the user. A value outside the listed enumerators gives an empty string.
QString nombreTipo(TipoObjeto t) {
    switch (t) {
        case TipoObjeto::Texto:
            return QStringLiteral("Texto");
        case TipoObjeto::TextoDatos:
            return QStringLiteral("Texto de datos");
        case TipoObjeto::Memo:
            return QStringLiteral("Memo");
        case TipoObjeto::MemoDatos:
            return QStringLiteral("Memo de datos");
        case TipoObjeto::Imagen:
            return QStringLiteral("Imagen");
        case TipoObjeto::Linea:
            return QStringLiteral("Línea");
        case TipoObjeto::Rectangulo:
            return QStringLiteral("Rectángulo");
        case TipoObjeto::CodigoBarras:
            return QStringLiteral("Código de barras");
        case TipoObjeto::CodigoBarrasDatos:
            return QStringLiteral("Código de barras de datos");
        case TipoObjeto::Codigo2D:
            return QStringLiteral("Código 2D");
        case TipoObjeto::Codigo2DDatos:
            return QStringLiteral("Código 2D de datos");
        case TipoObjeto::VariableSistema:
            return QStringLiteral("Variable del sistema");
        case TipoObjeto::Variable:
            return QStringLiteral("Variable");
    }
    return {};
}

ModeloDisenador::ModeloDisenador(QObject* padre) : QObject(padre) {}

void ModeloDisenador::setPlantilla(Plantilla p) {
    // The stack is cleared before the template is replaced, so no old command can later write its
    // indices into the new objects. setClean then makes modificado() report false.
    pila_.clear();
    plantilla_ = std::move(p);
    seleccion_.clear();
    pila_.setClean();
    emit cambiado();
    emit seleccionCambiada();
}

Generales ModeloDisenador::generales() const {
    // Braced in the field order of Generales. Reordering or adding a field there means changing
    // this list too.
    return {plantilla_.nombreTrabajo, plantilla_.tituloPdf,  plantilla_.pagina,
            plantilla_.detalle.alto,  plantilla_.parametros, plantilla_.datos,
            plantilla_.script};
}

void ModeloDisenador::seleccionar(QList<int> indices) {
    // Sorts, removes duplicates and drops out-of-range indices. With 5 objects, {3, 1, 3, 9}
    // becomes {1, 3}. The signal is emitted only if the result differs from the current selection.
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    indices.removeIf([this](int i) { return i < 0 || i >= objetos().size(); });
    if (indices == seleccion_)
        return;
    seleccion_ = indices;
    emit seleccionCambiada();
}

void ModeloDisenador::cambiarObjetos(const QList<int>& indices,
                                     const std::function<void(Objeto&)>& cambio,
                                     const QString& texto, ModeloDisenador::Fusion fusion) {
    QVector<Objeto> antes, despues;
    // Each object is copied twice and only the second copy is handed to `cambio`. Every index must
    // be a valid position in objetos().
    for (int i : indices) {
        antes.append(objetos()[i]);
        despues.append(objetos()[i]);
        cambio(despues.last());
    }
    // A change that alters nothing pushes no step, so the undo history gets no empty entries.
    if (antes == despues)
        return;
    pila_.push(new CambioObjetos(this, indices, antes, despues, texto, fusion));
}

int ModeloDisenador::agregarObjeto(Objeto o) {
    if (o.nombre.isEmpty() || nombreOcupado(o.nombre))
        o.nombre = nombreLibre(o.tipo);
    // The new object goes at the end. Pushing runs redo, whose insertarObjetos already selects it,
    // so seleccionar finds nothing new and emits no second signal.
    const int indice = int(objetos().size());
    pila_.push(new AltaBaja(this, {indice}, {o}, true, QStringLiteral("Agregar ") + o.nombre));
    seleccionar({indice});
    return indice;
}

void ModeloDisenador::quitarObjetos(QList<int> indices) {
    // Ascending order matters because sacarObjetos removes from the last index back and
    // insertarObjetos re-inserts from the first. Each object then lands at its original position.
    // For example, removing {1, 3} from A B C D E removes D and then B; undo inserts B at 1 and
    // then D at 3.
    std::sort(indices.begin(), indices.end());
    if (indices.isEmpty())
        return;
    QVector<Objeto> quitados;
    for (int i : indices) quitados.append(objetos()[i]);
    pila_.push(new AltaBaja(this, indices, quitados, false, QStringLiteral("Quitar")));
}

void ModeloDisenador::cambiarGenerales(const std::function<void(Generales&)>& cambio,
                                       const QString& texto, ModeloDisenador::Fusion fusion) {
    const Generales antes = generales();
    Generales despues = antes;
    cambio(despues);
    if (antes == despues)
        return;
    pila_.push(new CambioGenerales(this, antes, despues, texto, fusion));
}

QString ModeloDisenador::nombreLibre(TipoObjeto tipo) const {
    // Counts up from 1 until a name is free. If Texto1 and texto2 exist, the result is Texto3,
    // since the check ignores case.
    for (int n = 1;; ++n) {
        const QString nombre = prefijo(tipo) + QString::number(n);
        if (!nombreOcupado(nombre))
            return nombre;
    }
}

// Compares without regard to case. `salvo` skips one index, so an object being renamed does not
// clash with its own current name.
bool ModeloDisenador::nombreOcupado(const QString& nombre, int salvo) const {
    for (int i = 0; i < objetos().size(); ++i)
        if (i != salvo && objetos()[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void ModeloDisenador::ponerObjetos(const QList<int>& indices, const QVector<Objeto>& valores) {
    // Replaces objects in place and leaves the selection as it is. The commands always build
    // `indices` and `valores` with the same length.
    for (int k = 0; k < indices.size(); ++k) plantilla_.detalle.objetos[indices[k]] = valores[k];
    emit cambiado();
}

void ModeloDisenador::insertarObjetos(const QList<int>& indices, const QVector<Objeto>& valores) {
    for (int k = 0; k < indices.size(); ++k)
        plantilla_.detalle.objetos.insert(indices[k], valores[k]);
    // The restored objects become the selection, whether they were just added or were brought back
    // by an undo.
    seleccion_ = indices;
    emit cambiado();
    emit seleccionCambiada();
}

void ModeloDisenador::sacarObjetos(const QList<int>& indices) {
    for (int k = int(indices.size()) - 1; k >= 0; --k)
        plantilla_.detalle.objetos.removeAt(indices[k]);
    seleccion_.clear();
    emit cambiado();
    emit seleccionCambiada();
}

void ModeloDisenador::ponerGenerales(const Generales& g) {
    plantilla_.nombreTrabajo = g.nombreTrabajo;
    plantilla_.tituloPdf = g.tituloPdf;
    plantilla_.pagina = g.pagina;
    plantilla_.detalle.alto = g.altoDetalle;
    plantilla_.parametros = g.parametros;
    plantilla_.datos = g.datos;
    plantilla_.script = g.script;
    emit cambiado();
}

}  // namespace reporte
