/*
 * Two flat table models back the history dialog's grids. ModeloCorridas keeps the reader function
 * handed to buscar and calls it page by page: first with no cursor, then with the last run it
 * holds, appending each page until one comes back short. ModeloFilasImpresas holds one run's rows
 * and swaps them whole in mostrar. In both, a valid parent has no rows or columns. Text is built
 * per role in data, and header titles come from fixed tables in Columna order.
 */
#include "ModelosHistorial.h"

namespace historial {

using etiquetas::CorridaImpresa;

// The reader is stored before it is called, so fetchMore can reuse it with the same filter.
void ModeloCorridas::buscar(Lector lector) {
    beginResetModel();
    lector_ = std::move(lector);
    // No cursor asks for the first page.
    corridas_ = lector_(std::nullopt);
    // Only a full page promises more. A page of exactly kPorPagina runs makes one more fetch,
    // which may come back empty.
    hayMas_ = corridas_.size() == ConsultaHistorial::kPorPagina;
    endResetModel();
}

int ModeloCorridas::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : int(corridas_.size());
}

int ModeloCorridas::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : kColumnas;
}

bool ModeloCorridas::canFetchMore(const QModelIndex& padre) const {
    return !padre.isValid() && hayMas_;
}

void ModeloCorridas::fetchMore(const QModelIndex& padre) {
    if (!canFetchMore(padre))
        return;
    // The last run held is the cursor, so the next page starts after it.
    const QVector<Corrida> mas = lector_(corridas_.last());
    hayMas_ = mas.size() == ConsultaHistorial::kPorPagina;
    // An empty page only clears hayMas_: beginInsertRows would be given a last row before its
    // first.
    if (mas.isEmpty())
        return;
    // With 50 runs held and 20 read, rows 50 to 69 are announced.
    beginInsertRows({}, int(corridas_.size()), int(corridas_.size() + mas.size() - 1));
    corridas_ += mas;
    endInsertRows();
}

// The switch names each Fin. A value outside them falls to the empty text at the end.
QString ModeloCorridas::resultado(const Corrida& c) {
    switch (c.fin) {
        case CorridaImpresa::Fin::Terminada:
            return QStringLiteral("Terminada");
        case CorridaImpresa::Fin::Cancelada:
            // For example, 3 sent of 10 gives "Cancelada: se enviaron 3 de 10 etiquetas".
            return QStringLiteral("Cancelada: se enviaron %1 de %2 etiquetas")
                .arg(c.etiquetas)
                .arg(c.totalEtiquetas);
        case CorridaImpresa::Fin::Fallida:
            return QStringLiteral("Falló: ") + c.motivo;
    }
    return {};
}

QVariant ModeloCorridas::data(const QModelIndex& indice, int rol) const {
    // A row past the end gives an empty value rather than reading out of range.
    if (!indice.isValid() || indice.row() >= corridas_.size())
        return {};
    const Corrida& c = corridas_[indice.row()];
    // Alignment is answered before the display check: the two count columns are right-aligned.
    if (rol == Qt::TextAlignmentRole &&
        (indice.column() == Etiquetas || indice.column() == Paginas))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    // The Resultado tooltip gives the same text as its cell.
    if (rol == Qt::ToolTipRole && indice.column() == Resultado)
        return resultado(c);
    if (rol != Qt::DisplayRole)
        return {};
    switch (indice.column()) {
        case Fecha:
            // The date uses the current locale's short format.
            return QLocale().toString(c.fecha, QLocale::ShortFormat);
        case Usuario:
            return c.usuario;
        case Equipo:
            // The workstation's name is followed by its number in parentheses, e.g. "CAJA1 (3)".
            return QStringLiteral("%1 (%2)").arg(c.nombreEquipo).arg(c.equipo);
        case Origen:
            // Listado breaks out to "Imprimir", as does any value not named here.
            switch (c.origen) {
                case CorridaImpresa::Origen::Codigo:
                    return QStringLiteral("Código");
                case CorridaImpresa::Origen::Colectora:
                    return QStringLiteral("App");
                case CorridaImpresa::Origen::Listado:
                    break;
            }
            return QStringLiteral("Imprimir");
        case Formato:
            return c.formato;
        case Impresora:
            return c.impresora;
        case Etiquetas:
            return c.etiquetas;
        case Paginas:
            return c.paginas;
        case Resultado:
            return resultado(c);
    }
    return {};
}

QVariant ModeloCorridas::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    // The titles must stay in Columna order, since the column number indexes them.
    static const char* const kTitulos[kColumnas] = {"Fecha",     "Usuario", "Equipo",
                                                    "Origen",    "Formato", "Impresora",
                                                    "Etiquetas", "Páginas", "Resultado"};
    // Vertical headers, other roles and out-of-range sections go to the base class.
    if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole || seccion < 0 ||
        seccion >= kColumnas)
        return QAbstractTableModel::headerData(seccion, orientacion, rol);
    return QString::fromUtf8(kTitulos[seccion]);
}

// A reset replaces the rows whole: views drop their selection and scroll state.
void ModeloFilasImpresas::mostrar(QVector<etiquetas::FilaImpresa> filas) {
    beginResetModel();
    filas_ = std::move(filas);
    endResetModel();
}

int ModeloFilasImpresas::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : int(filas_.size());
}

int ModeloFilasImpresas::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : kColumnas;
}

QVariant ModeloFilasImpresas::data(const QModelIndex& indice, int rol) const {
    if (!indice.isValid() || indice.row() >= filas_.size())
        return {};
    // Only Etiquetas is right-aligned in this grid.
    if (rol == Qt::TextAlignmentRole && indice.column() == Etiquetas)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (rol != Qt::DisplayRole)
        return {};
    const etiquetas::FilaImpresa& f = filas_[indice.row()];
    switch (indice.column()) {
        case Clave:
            return f.claveTexto;
        case ClaveBarras:
            return f.claveBarras;
        case Articulo:
            return f.nombre;
        case Unidad:
            return f.unidad;
        case Etiquetas:
            return f.etiquetas;
        case Nota:
            return f.nota;
        case Tipo:
            return f.tipo;
        case SerieLote:
            return f.serieLote;
        case Caducidad:
            // The expiry shows as dd/MM/yyyy, or blank when the date is not valid.
            return f.caducidad.isValid() ? f.caducidad.toString(QStringLiteral("dd/MM/yyyy"))
                                         : QString();
    }
    return {};
}

QVariant ModeloFilasImpresas::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    // As in the runs' grid, the titles follow Columna order.
    static const char* const kTitulos[kColumnas] = {"Clave",  "Código de barras", "Artículo",
                                                    "Unidad", "Etiquetas",        "Observación",
                                                    "Tipo",   "Serie/Lote",       "Caducidad"};
    if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole || seccion < 0 ||
        seccion >= kColumnas)
        return QAbstractTableModel::headerData(seccion, orientacion, rol);
    return QString::fromUtf8(kTitulos[seccion]);
}

}  // namespace historial
