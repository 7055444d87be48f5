#include "TfrmBusqueda.h"

#include <QAbstractTableModel>

#include "ArticuloLocalizado.h"
#include "Teclas.h"
#include "platform/Ui.h"
#include "session/ArchivoConfig.h"
#include "session/MensajeError.h"
#include "ui_TfrmBusqueda.h"

namespace fuentes {

namespace {

constexpr int kAnchoClave = 125;
constexpr int kAnchoNombre = 342;

// How a field is compared with the searched text, built only from fixed fragments so the text
// itself always travels as the bound parameter.
//
// Without case, the ERP's own collation ES_ES_CI_AI does the work: STARTING WITH and
// CONTAINING both honour it, so "algodon" finds "Algodón". CONTAINING ignores case under any
// collation, so the case-sensitive forms compare under the binary ISO8859_1 collation
// instead: STARTING WITH and POSITION respect it, and an exact byte match also tells accents
// apart. Neither LIKE nor SIMILAR TO is used, so "%" and "_" in the text are plain characters.
QString predicado(const QString& campo, const QString& parametro, bool cualquierPosicion,
                  bool mayMin) {
    // The engine would type the parameter as the column, and a text longer than the column
    // would then fail instead of matching nothing.
    const QString valor = QStringLiteral("CAST(:%1 AS VARCHAR(32765))").arg(parametro);
    if (!mayMin)
        return QStringLiteral(" where %1 COLLATE ES_ES_CI_AI %2 %3 ")
            .arg(campo,
                 cualquierPosicion ? QStringLiteral("CONTAINING") : QStringLiteral("STARTING WITH"),
                 valor);
    if (!cualquierPosicion)
        return QStringLiteral(" where %1 COLLATE ISO8859_1 STARTING WITH %2 ").arg(campo, valor);
    return QStringLiteral(" where POSITION(%2 IN %1 COLLATE ISO8859_1) > 0 ").arg(campo, valor);
}

}  // namespace

// The fetched rows as the grid shows them. Rows are removed and inserted rather than the
// model reset, so the header keeps its column widths between searches.
class ModeloBusqueda : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& padre = {}) const override {
        return padre.isValid() ? 0 : static_cast<int>(filas_.size());
    }
    int columnCount(const QModelIndex& padre = {}) const override {
        return padre.isValid() ? 0 : 2;
    }

    QVariant data(const QModelIndex& i, int rol) const override {
        if (!i.isValid() || rol != Qt::DisplayRole)
            return {};
        const ArticuloLocalizado& f = filas_[i.row()];
        return i.column() == 0 ? f.clave : f.nombre;
    }

    QVariant headerData(int seccion, Qt::Orientation o, int rol) const override {
        if (o == Qt::Horizontal && rol == Qt::DisplayRole)
            return seccion == 0 ? QStringLiteral("Clave") : QStringLiteral("Nombre");
        return QAbstractTableModel::headerData(seccion, o, rol);
    }

    void poner(QVector<ArticuloLocalizado> filas) {
        vaciar();
        if (filas.isEmpty())
            return;
        beginInsertRows({}, 0, static_cast<int>(filas.size()) - 1);
        filas_ = std::move(filas);
        endInsertRows();
    }

    void vaciar() {
        if (filas_.isEmpty())
            return;
        beginRemoveRows({}, 0, static_cast<int>(filas_.size()) - 1);
        filas_.clear();
        endRemoveRows();
    }

    const ArticuloLocalizado& fila(int i) const { return filas_[i]; }

private:
    QVector<ArticuloLocalizado> filas_;
};

TfrmBusqueda::TfrmBusqueda(fb::Conexion& conexion, const sesion::ArchivoConfig& config,
                           plataforma::Ui& ui, ArticuloLocalizado& localizado, QWidget* parent)
    : QDialog(parent),
      config_(config),
      plataforma_(ui),
      localizado_(localizado),
      ui_(std::make_unique<Ui::TfrmBusqueda>()),
      fdTrans(conexion),
      fdQuery(conexion, fdTrans) {
    ui_->setupUi(this);
    modelo_ = new ModeloBusqueda(this);
    ui_->grdResultado->setModel(modelo_);
    ui_->grdResultado->setColumnWidth(0, kAnchoClave);
    ui_->grdResultado->setColumnWidth(1, kAnchoNombre);
    ui_->edDato->installEventFilter(this);
    ui_->grdResultado->installEventFilter(this);
    connect(ui_->btnBuscar, &QPushButton::clicked, this, &TfrmBusqueda::btnBuscarClick);
    connect(ui_->btnAceptar, &QPushButton::clicked, this, &TfrmBusqueda::btnAceptarClick);
    connect(ui_->btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->grdResultado, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) {
                if (i.isValid())
                    btnAceptarClick();
            });
}

TfrmBusqueda::~TfrmBusqueda() = default;

int TfrmBusqueda::CargarClaves() {
    return cargar(Modo::Claves);
}

int TfrmBusqueda::CargarNombre() {
    return cargar(Modo::Nombre);
}

int TfrmBusqueda::cargar(Modo modo) {
    modo_ = modo;
    const bool porClave = modo == Modo::Claves;
    ui_->lblDato->setText(porClave ? QStringLiteral("Clave") : QStringLiteral("Nombre"));
    setWindowTitle(porClave ? QStringLiteral("Buscar por clave")
                            : QStringLiteral("Buscar por nombre del artículo"));
    ui_->cheCualquierPosicion->setChecked(
        config_.leerBooleano("Buscar", "CualquierPosicion", false));
    ui_->cheMayMin->setChecked(config_.leerBooleano("Buscar", "CoincidirMayMin", false));
    exec();
    return localizado_.id;
}

void TfrmBusqueda::setDato(const QString& texto) {
    ui_->edDato->setText(texto);
}

QString TfrmBusqueda::dato() const {
    return ui_->edDato->text();
}

int TfrmBusqueda::resultados() const {
    return modelo_->rowCount();
}

void TfrmBusqueda::BuscarClaves(const QString& Valor) {
    buscarPor(
        "SELECT A.articulo_id, A.nombre, c.clave_articulo as Clave FROM claves_articulos C "
        "inner JOIN ARTICULOS A ON A.articulo_id = C.articulo_id",
        "c.clave_articulo", "c_clave", Valor);
}

void TfrmBusqueda::BuscarNombre(const QString& Valor) {
    buscarPor(
        "SELECT A.articulo_id, A.nombre, (SELECT FIRST 1 c.clave_articulo from "
        "claves_articulos C WHERE C.articulo_id = A.articulo_id) as Clave FROM ARTICULOS A ",
        "A.nombre", "c_nombre", Valor);
}

void TfrmBusqueda::buscarPor(const QString& consulta, const QString& campo,
                             const QString& parametro, const QString& valor) {
    const QString texto = valor.trimmed();
    if (texto.isEmpty())
        return;
    fdQuery.close();
    fdQuery.clear();
    fdQuery.add(consulta);
    fdQuery.add(predicado(campo, parametro, ui_->cheCualquierPosicion->isChecked(),
                          ui_->cheMayMin->isChecked()));
    fdQuery.add(" Order by a.nombre");
    fdQuery.setParam(parametro, texto);
    llenar();
}

// A fresh read-committed view for every search, so articles the ERP added meanwhile show up.
void TfrmBusqueda::llenar() {
    if (fdTrans.active())
        fdTrans.commit();
    fdTrans.start();
    fdQuery.open();
    QVector<ArticuloLocalizado> filas;
    filas.reserve(fdQuery.recordCount());
    for (fdQuery.first(); !fdQuery.eof(); fdQuery.next())
        filas.append({fdQuery.fieldByName("articulo_id").toInt(),
                      fdQuery.fieldByName("Clave").toString(),
                      fdQuery.fieldByName("nombre").toString()});
    modelo_->poner(std::move(filas));
    if (modelo_->rowCount() > 0)
        ui_->grdResultado->setCurrentIndex(modelo_->index(0, 0));
}

void TfrmBusqueda::buscar(const QString& valor) {
    try {
        if (modo_ == Modo::Claves)
            BuscarClaves(valor);
        else
            BuscarNombre(valor);
    } catch (const std::exception& e) {
        sesion::mostrarError(plataforma_, e, this);
    }
}

void TfrmBusqueda::btnBuscarClick() {
    buscar(ui_->edDato->text());
    ui_->grdResultado->setFocus();
}

void TfrmBusqueda::btnAceptarClick() {
    const QModelIndex actual = ui_->grdResultado->currentIndex();
    if (actual.isValid() && actual.row() < modelo_->rowCount())
        localizado_ = modelo_->fila(actual.row());
    accept();
}

void TfrmBusqueda::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous())
        return;
    localizado_.limpiar();
    if (ui_->edDato->text().trimmed().isEmpty()) {
        ui_->edDato->setFocus();
        return;
    }
    buscar(ui_->edDato->text());
    ui_->grdResultado->setFocus();
}

bool TfrmBusqueda::eventFilter(QObject* objeto, QEvent* e) {
    if (esEnter(e)) {
        if (objeto == ui_->edDato) {
            ui_->btnBuscar->setFocus();
            return true;
        }
        if (objeto == ui_->grdResultado) {
            btnAceptarClick();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, e);
}

void TfrmBusqueda::done(int resultado) {
    ui_->edDato->clear();
    fdQuery.close();
    modelo_->vaciar();
    // Nothing was written; ending the transaction just stops it holding the engine's history.
    if (fdTrans.active()) {
        try {
            fdTrans.commit();
        } catch (const std::exception& e) {
            sesion::mostrarError(plataforma_, e, this);
        }
    }
    // The dialog closes even when the options cannot be remembered.
    try {
        config_.escribirBooleano("Buscar", "CualquierPosicion",
                                 ui_->cheCualquierPosicion->isChecked());
        config_.escribirBooleano("Buscar", "CoincidirMayMin", ui_->cheMayMin->isChecked());
    } catch (const std::exception& e) {
        sesion::mostrarError(plataforma_, e, this);
    }
    QDialog::done(resultado);
}

}  // namespace fuentes
