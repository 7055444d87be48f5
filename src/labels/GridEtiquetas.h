#pragma once

#include <QPointer>
#include <QStyledItemDelegate>
#include "platform/TablaEditable.h"

namespace etiquetas {

class PieGrid;

// Editors of the list's editable cells: the label count as a whole number, the note as a
// wrapping one-line text, TIPO and SERIE_LOTE as short texts, CADUCIDAD as a date that may be
// left empty.
class DelegadoListado : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion,
                          const QModelIndex& indice) const override;
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modelo,
                      const QModelIndex& indice) const override;
};

// The working list's grid (wdgDatos): the columns of ModeloListado with their titles and
// widths, the editor opening on the current editable cell, Tab moving between cells, a click
// on a title sorting by that column (again for the other direction), and a footer row under
// the cells.
class GridEtiquetas : public plataforma::TablaEditable {
    Q_OBJECT
public:
    explicit GridEtiquetas(QWidget* padre = nullptr);
    ~GridEtiquetas() override;

    void setModel(QAbstractItemModel* modelo) override;

    // The footer row ("Reg." and the row count under the first column), to be laid out right
    // under the grid; and the text of a column's footer cell, as shown.
    QWidget* pie() const;
    QString textoPie(int columna) const;
    // TIPO, SERIE_LOTE and CADUCIDAD.
    void mostrarColumnasLotes(bool mostrar);
    bool columnasLotesVisibles() const;
    // The grid row of the current cell; -1 when none.
    int filaActual() const;
    // The height the grid and its footer take to show `filas` whole rows, at the current font.
    int alturaPara(int filas) const;

signals:
    // The focus came into the grid from another control (not back from a message box or from
    // the grid's own editor). Queued: it arrives once the focus change is over.
    void entrando();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void aplicarAnchos();
    int anchoInicial(int columna, int caracter) const;
    void ajustarAFuente();

    QPointer<PieGrid> pie_;
    bool dentro_ = false;
    QMetaObject::Connection foco_;
    qreal caracter_ = 0;  // average character width the column widths were last laid out for
};

}  // namespace etiquetas
