#include "GridEtiquetas.h"

#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSpinBox>
#include <limits>

#include "EditorNota.h"
#include "ModeloListado.h"

namespace etiquetas {

namespace {

// A date editor cannot be empty; its lowest date stands for "no date" and shows blank.
const QDate kSinFecha(1900, 1, 1);

bool dentroDe(const QWidget* w, const QWidget* contenedor) {
    return w && (w == contenedor || contenedor->isAncestorOf(w));
}

}  // namespace

// The footer row: one cell per visible column, aligned with the columns above it as they are
// resized or scrolled sideways. It is a widget of its own, placed right under the grid by
// whoever lays the grid out: inside the grid it would have to share the viewport's margins,
// which the table view resets to make room for its headers.
class PieGrid : public QWidget {
public:
    explicit PieGrid(GridEtiquetas* grid) : grid_(grid) {
        setObjectName(QStringLiteral("pieListado"));
        setFixedHeight(fontMetrics().height() + 6);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QPalette& pal = palette();
        p.fillRect(rect(), pal.button());
        const QAbstractItemModel* m = grid_->model();
        const QHeaderView* h = grid_->horizontalHeader();
        for (int c = 0; m && c < m->columnCount(); ++c) {
            if (h->isSectionHidden(c))
                continue;
            const QRect celda(grid_->viewport()->x() + h->sectionViewportPosition(c), 0,
                              h->sectionSize(c), height());
            p.setPen(pal.color(QPalette::Mid));
            p.drawLine(celda.topRight(), celda.bottomRight());
            p.setPen(pal.color(QPalette::ButtonText));
            p.drawText(celda.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       grid_->textoPie(c));
        }
        p.setPen(pal.color(QPalette::Mid));
        p.drawLine(rect().topLeft(), rect().topRight());
    }

private:
    GridEtiquetas* grid_;
};

QWidget* DelegadoListado::createEditor(QWidget* padre, const QStyleOptionViewItem& opcion,
                                       const QModelIndex& indice) const {
    const auto& def = ModeloListado::definicion(indice.column());
    switch (indice.column()) {
        case ModeloListado::NumEtiquta: {
            auto* e = new QSpinBox(padre);
            e->setRange(0, std::numeric_limits<int>::max());
            e->setButtonSymbols(QAbstractSpinBox::NoButtons);
            e->setFrame(false);
            return e;
        }
        case ModeloListado::NotaManual:
            return new EditorNota(padre);
        case ModeloListado::Caducidad: {
            auto* e = new QDateEdit(padre);
            e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            e->setCalendarPopup(true);
            e->setMinimumDate(kSinFecha);
            e->setSpecialValueText(QStringLiteral(" "));
            e->setFrame(false);
            return e;
        }
        case ModeloListado::Tipo:
        case ModeloListado::SerieLote: {
            auto* e = new QLineEdit(padre);
            e->setMaxLength(def.largo);
            e->setFrame(false);
            return e;
        }
        default:
            return QStyledItemDelegate::createEditor(padre, opcion, indice);
    }
}

void DelegadoListado::setEditorData(QWidget* editor, const QModelIndex& indice) const {
    const QVariant v = indice.data(Qt::EditRole);
    if (auto* e = qobject_cast<QDateEdit*>(editor)) {
        e->setDate(v.toDate().isValid() ? v.toDate() : kSinFecha);
    } else if (auto* e = qobject_cast<EditorNota*>(editor)) {
        e->setTexto(v.toString());
    } else if (auto* e = qobject_cast<QSpinBox*>(editor)) {
        e->setValue(v.toInt());
    } else {
        QStyledItemDelegate::setEditorData(editor, indice);
    }
}

void DelegadoListado::setModelData(QWidget* editor, QAbstractItemModel* modelo,
                                   const QModelIndex& indice) const {
    if (auto* e = qobject_cast<QDateEdit*>(editor)) {
        modelo->setData(indice, e->date() == kSinFecha ? QDate() : e->date());
    } else if (auto* e = qobject_cast<EditorNota*>(editor)) {
        modelo->setData(indice, e->texto());
    } else if (auto* e = qobject_cast<QSpinBox*>(editor)) {
        e->interpretText();
        modelo->setData(indice, e->value());
    } else {
        QStyledItemDelegate::setModelData(editor, modelo, indice);
    }
}

GridEtiquetas::GridEtiquetas(QWidget* padre) : TablaEditable(padre), pie_(new PieGrid(this)) {
    setObjectName(QStringLiteral("wdgDatos"));
    setItemDelegate(new DelegadoListado(this));
    // The editor opens on whatever editable cell becomes current.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setTabKeyNavigation(true);
    setWordWrap(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setAlternatingRowColors(true);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // Rows of one fixed height: with thousands of rows the view then never measures cells.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);

    QHeaderView* h = horizontalHeader();
    h->setSectionsClickable(true);
    h->setHighlightSections(false);
    h->setDefaultAlignment(Qt::AlignCenter);
    // The rows start in the order they were read; the first click on a title sorts.
    h->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(true);

    // The footer's own pointer, not the grid's: the header and the scroll bar still signal
    // while the grid is being destroyed, when its members are no longer there to read.
    auto repintarPie = [pie = pie_] { pie->update(); };
    connect(h, &QHeaderView::sectionResized, pie_, repintarPie);
    connect(h, &QHeaderView::geometriesChanged, pie_, repintarPie);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, pie_, repintarPie);
    foco_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ahora) {
        if (ahora && !dentroDe(ahora, this))
            dentro_ = false;
    });
}

QWidget* GridEtiquetas::pie() const {
    return pie_;
}

GridEtiquetas::~GridEtiquetas() {
    // The focus leaves the grid's children while QWidget's destructor runs, after this one.
    disconnect(foco_);
    // The footer paints from the grid: it goes with it, wherever it was laid out.
    delete pie_.data();
}

void GridEtiquetas::setModel(QAbstractItemModel* modelo) {
    if (QAbstractItemModel* anterior = model())
        disconnect(anterior, nullptr, pie_, nullptr);
    QTableView::setModel(modelo);
    if (!modelo)
        return;
    auto repintarPie = [pie = pie_] { pie->update(); };
    connect(modelo, &QAbstractItemModel::modelReset, pie_, repintarPie);
    connect(modelo, &QAbstractItemModel::rowsInserted, pie_, repintarPie);
    connect(modelo, &QAbstractItemModel::rowsRemoved, pie_, repintarPie);
    connect(modelo, &QAbstractItemModel::layoutChanged, pie_, repintarPie);
    aplicarAnchos();
}

// Widths are given in characters; a column is never narrower than its own title.
void GridEtiquetas::aplicarAnchos() {
    QHeaderView* h = horizontalHeader();
    const int caracter = fontMetrics().averageCharWidth();
    caracter_ = QFontMetricsF(font()).averageCharWidth();
    for (int c = 0; c < model()->columnCount() && c < ModeloListado::kColumnas; ++c)
        h->resizeSection(c, anchoInicial(c, caracter));
}

int GridEtiquetas::anchoInicial(int columna, int caracter) const {
    const int pedido = ModeloListado::definicion(columna).ancho * caracter + 8;
    return std::max(pedido, horizontalHeader()->sectionSizeHint(columna));
}

void GridEtiquetas::changeEvent(QEvent* e) {
    TablaEditable::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        ajustarAFuente();
}

// The screen scale changes the font: rows, footer and columns follow it, each column keeping
// the width the user may have dragged it to, in proportion.
void GridEtiquetas::ajustarAFuente() {
    const int alto = fontMetrics().height() + 6;
    verticalHeader()->setDefaultSectionSize(alto);
    if (pie_)
        pie_->setFixedHeight(alto);
    const qreal caracter = QFontMetricsF(font()).averageCharWidth();
    if (caracter_ <= 0 || qFuzzyCompare(caracter, caracter_))
        return;
    QHeaderView* h = horizontalHeader();
    // A hidden column reports no width of its own to scale; it gets its initial one.
    for (int c = 0; c < h->count(); ++c)
        h->resizeSection(c, h->isSectionHidden(c) && c < ModeloListado::kColumnas
                                ? anchoInicial(c, fontMetrics().averageCharWidth())
                                : qRound(h->sectionSize(c) * caracter / caracter_));
    caracter_ = caracter;
}

QString GridEtiquetas::textoPie(int columna) const {
    if (!model())
        return {};
    return model()->headerData(columna, Qt::Horizontal, ModeloListado::kRolPie).toString();
}

void GridEtiquetas::mostrarColumnasLotes(bool mostrar) {
    for (int c : {ModeloListado::Tipo, ModeloListado::SerieLote, ModeloListado::Caducidad})
        setColumnHidden(c, !mostrar);
    pie_->update();
}

bool GridEtiquetas::columnasLotesVisibles() const {
    return !isColumnHidden(ModeloListado::Tipo) && !isColumnHidden(ModeloListado::SerieLote) &&
           !isColumnHidden(ModeloListado::Caducidad);
}

int GridEtiquetas::filaActual() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

int GridEtiquetas::alturaPara(int filas) const {
    // The sideways scroll bar counts: with many columns it takes a row's room.
    return filas * verticalHeader()->defaultSectionSize() +
           horizontalHeader()->sizeHint().height() + horizontalScrollBar()->sizeHint().height() +
           2 * frameWidth() + pie_->height();
}

void GridEtiquetas::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    // Coming back from a message box or a popup is not entering: the box may be the entering's
    // own "Seleccione un formato", and it would otherwise show again and again.
    const bool regreso =
        e->reason() == Qt::ActiveWindowFocusReason || e->reason() == Qt::PopupFocusReason;
    const bool entra = !dentro_ && !regreso;
    dentro_ = true;
    // Told once the focus change is over: what answers it may open a message box, and a click
    // that brought the focus has by then made its cell the current one.
    if (entra)
        QMetaObject::invokeMethod(this, &GridEtiquetas::entrando, Qt::QueuedConnection);
}

}  // namespace etiquetas
