/*
 * Builds the statements that list the articles to load for each source: a line or group, a
 * classifier or one of its values, stock in a warehouse, or the lines of a document. Each builder
 * appends SQL text piece by piece and declares every parameter with a database type. The stock and
 * document statements also set cuenta to Num, since their rows carry a NUM quantity column. An
 * optional date adds a filter on the latest price change after the where clause.
 */
#include "SentenciaCarga.h"

namespace fuentes {

// The declared length follows the value: "AB" is bound as VARCHAR(2), while an empty or null value
// still declares VARCHAR(1).
void SentenciaCarga::setParamTexto(const QString& nombre, const QString& valor) {
    // A null text (a lookup with nothing chosen) stays NULL: it matches no row.
    setParam(nombre, QStringLiteral("VARCHAR(%1)").arg(std::max<qsizetype>(1, valor.size())),
             valor.isNull() ? QVariant() : QVariant(valor));
}

namespace {

// Adds nothing without a date. With one, it keeps articles whose latest price modification is on
// or after that date. The caller supplies the parameter name so it cannot clash with one the
// statement already uses.
void cambioDePrecio(SentenciaCarga& s, const QString& parametro, std::optional<QDate> fecha) {
    if (!fecha)
        return;
    // Starts with "and", so it must follow a where clause; each caller adds one before calling.
    s.add(" and (select max(p.fecha_hora_ult_modif) from ");
    s.add("precios_articulos p where p.articulo_id = a.articulo_id) ");
    s.add(">= :" + parametro + " ");
    s.setParam(parametro, QStringLiteral("DATE"), *fecha);
}

}  // namespace

SentenciaCarga cargaLineaGrupo(bool grupo, const QString& id, std::optional<QDate> cambioPrecio) {
    SentenciaCarga s;
    s.add("select a.articulo_id from articulos a ");
    s.add("left join lineas_articulos l ");
    s.add("on l.linea_articulo_id =a.linea_articulo_id ");
    // grupo matches every line of the group; otherwise only the one line is matched.
    s.add(grupo ? "where l.grupo_linea_id =:n_id " : "where l.linea_articulo_id =:n_id ");
    cambioDePrecio(s, QStringLiteral("f_fecha"), cambioPrecio);
    s.setParamTexto(QStringLiteral("n_id"), id);
    return s;
}

SentenciaCarga cargaClasificador(bool porValor, const QString& id,
                                 std::optional<QDate> cambioPrecio) {
    SentenciaCarga s;
    s.add("select a.articulo_id from articulos a ");
    s.add("left join ELEMENTOS_CAT_CLASIF e ");
    s.add("on e.elemento_id = a.articulo_id ");
    // A value id matches the article's classification directly. A classifier id needs the values
    // table to reach every value of that classifier.
    if (porValor) {
        s.add("where  e.valor_clasif_id =:n_id ");
    } else {
        s.add("left join clasificadores_cat_valores cv ");
        s.add("on cv.valor_clasif_id = e.valor_clasif_id ");
        s.add("where cv.clasificador_id =:n_id ");
    }
    cambioDePrecio(s, QStringLiteral("f_fecha"), cambioPrecio);
    s.setParamTexto(QStringLiteral("n_id"), id);
    return s;
}

SentenciaCarga cargaExistencias(const FiltroExistencias& f) {
    SentenciaCarga s;
    s.cuenta = SentenciaCarga::Cuenta::Num;
    s.add("select a.articulo_id, E.existencia AS NUM ");
    s.add("from articulos a ");
    // Reads each article's stock for the chosen warehouse and date through exival_art. The left
    // join keeps articles with no result, whose NUM is then NULL.
    s.add("left join exival_art(a.articulo_id,:n_almacen_id,:f_fecha,'S') E ");
    s.add("ON E.articulo_id =A.articulo_id ");
    s.add(
        "LEFT JOIN NIVELES_ARTICULOS N ON N.ARTICULO_ID = A.ARTICULO_ID AND N.ALMACEN_ID = "
        ":n_almacen_id ");
    s.setParam(QStringLiteral("n_almacen_id"), QStringLiteral("INTEGER"), f.almacen);
    s.setParam(QStringLiteral("f_fecha"), QStringLiteral("DATE"), f.fecha);
    // A creation date replaces the positive-stock condition, so newly created articles are listed
    // whatever their stock.
    if (f.creadosDesde) {
        // From the first moment of the day chosen: "created from today" takes an article made
        // just after midnight.
        s.add("where a.FECHA_HORA_CREACION >=:f_fecha_nvo ");
        s.setParam(QStringLiteral("f_fecha_nvo"), QStringLiteral("TIMESTAMP"),
                   QDateTime(*f.creadosDesde, QTime(0, 0)));
    } else {
        s.add("where E.existencia >0 ");
    }
    if (f.soloActivos)
        s.add(" and a.estatus ='A' ");
    // The location comes from the NIVELES_ARTICULOS row of the same warehouse, joined above.
    if (f.localizacion) {
        s.add(" and n.localizacion =:c_localiza ");
        s.setParamTexto(QStringLiteral("c_localiza"), *f.localizacion);
    }
    // f_fecha already holds the stock date, so the price filter gets its own name.
    cambioDePrecio(s, QStringLiteral("f_fecha_pre"), f.cambioPrecio);
    return s;
}

namespace {

// What sets the four document statements apart.
struct Documento {
    const char* cabecera;  // "doctos_in i"
    const char* detalle;   // "doctos_in_det d"
    const char* enlace;    // "on d.docto_in_id = i.docto_in_id "
    const char* desglose;  // the breakdown table
    const char* enlaceDesglose;
};

// documentoConLotes indexes this table by TipoDocumento's value, so the rows must stay in the
// order inventory, purchases, sales, point of sale.
const Documento kDocumentos[] = {
    {"doctos_in i ", "doctos_in_det d ", "on d.docto_in_id = i.docto_in_id ",
     "DESGLOSE_EN_DISCRETOS dd ", "on dd.docto_in_det_id = d.docto_in_det_id "},
    {"doctos_cm c ", "doctos_cm_det d ", "on d.docto_cm_id = c.docto_cm_id ",
     "DESGLOSE_EN_DISCRETOS_CM dd ", "on dd.docto_cm_det_id = d.docto_cm_det_id "},
    {"doctos_ve v ", "doctos_ve_det d ", "on d.docto_ve_id = v.docto_ve_id ",
     "DESGLOSE_EN_DISCRETOS_VE dd ", "on dd.docto_ve_det_id = d.docto_ve_det_id "},
    {"doctos_pv v ", "doctos_pv_det d ", "on d.docto_pv_id = v.docto_pv_id ",
     "DESGLOSE_EN_DISCRETOS_PV dd ", "on dd.DOCTO_PV_DET_ID = d.DOCTO_PV_DET_ID "},
};

// Gives one row per document line, with its units rounded to whole numbers as NUM. Inventory
// documents are found by concept id and folio; the others by document type and folio.
void documentoSencillo(SentenciaCarga& s, TipoDocumento tipo, bool sinComponentes) {
    switch (tipo) {
        case TipoDocumento::Inventario:
            s.add("select a.articulo_id,  ROUND (d.unidades,0) NUM from doctos_in i ");
            s.add("left join doctos_in_det d ");
            s.add("on d.docto_in_id =i.docto_in_id ");
            s.add("left join articulos a ");
            s.add("on a.articulo_id =d.articulo_id ");
            s.add("where i.concepto_in_id =:n_id ");
            s.add("and i.folio =:C_folio ");
            if (sinComponentes)
                s.add("and d.rol <>'C' ");
            // Inventory lines come in detail id order; the other documents use each line's
            // position.
            s.add("ORDER BY d.docto_in_det_id");
            return;
        // Purchases take no sinComponentes filter, so the flag has no effect here.
        case TipoDocumento::Compras:
            s.add("select a.articulo_id, ROUND (d.unidades,0) NUM ");
            s.add("from doctos_cm c ");
            s.add("left join doctos_cm_det d ");
            s.add("on d.docto_cm_id = c.docto_cm_id ");
            s.add("left join articulos a ");
            s.add("on a.articulo_id =d.articulo_id ");
            s.add("WHERE C.tipo_docto = :C_TIPO ");
            s.add("and C.folio = :C_folio ");
            s.add("ORDER BY D.POSICION");
            return;
        case TipoDocumento::Ventas:
        case TipoDocumento::PuntoVenta: {
            const bool ventas = tipo == TipoDocumento::Ventas;
            s.add("select a.articulo_id, ROUND (d.unidades,0) NUM ");
            s.add(ventas ? "from doctos_ve v " : "from doctos_pv v ");
            s.add(ventas ? "left join doctos_ve_det d " : "left join doctos_pv_det d ");
            s.add(ventas ? "on d.docto_ve_id = v.docto_ve_id "
                         : "on d.docto_pv_id = v.docto_pv_id ");
            s.add("left join articulos a ");
            s.add("on a.articulo_id =d.articulo_id ");
            s.add("WHERE v.tipo_docto = :C_TIPO ");
            s.add("and v.folio = :C_folio");
            if (sinComponentes)
                s.add("and d.rol <> 'C' ");
            s.add("ORDER BY D.POSICION");
            return;
        }
    }
}

void documentoConLotes(SentenciaCarga& s, TipoDocumento tipo, bool sinComponentes) {
    // The document's tables and join conditions, chosen by tipo's position in kDocumentos.
    const Documento& d = kDocumentos[static_cast<int>(tipo)];
    // Inventory and purchases indent these lines; sales and point of sale do not.
    const bool sangria = tipo == TipoDocumento::Inventario || tipo == TipoDocumento::Compras;
    const QString p = sangria ? QStringLiteral(" ") : QString();
    s.add("select a.articulo_id, ");
    // The indentation changes only the statement's spacing, not its meaning.
    s.add(sangria ? "COALESCE (  " : "COALESCE ( ");
    s.add(p + "CASE dd.unidades WHEN NULL ");
    s.add(p + "THEN ROUND(d.unidades,0) ");
    // Where a line has a discrete breakdown, each breakdown row gives its own units. The COALESCE
    // falls back to the line's rounded units when the left join finds none.
    s.add(p + "ELSE dd.unidades END, ROUND(d.unidades,0)) NUM, ");
    // The discrete item's key, type and date come along as each row's lot columns.
    s.add(p + "ad.clave, ad.tipo, ad.fecha ");
    s.add(QStringLiteral("from ") + QLatin1String(d.cabecera));
    s.add(QStringLiteral("left join ") + QLatin1String(d.detalle));
    s.add(QLatin1String(d.enlace));
    s.add(QStringLiteral("left join ") + QLatin1String(d.desglose));
    s.add(QLatin1String(d.enlaceDesglose));
    s.add("left join articulos_discretos ad ");
    s.add("on ad.art_discreto_id = dd.art_discreto_id ");
    s.add("left join articulos a ");
    s.add("on a.articulo_id =d.articulo_id ");
    switch (tipo) {
        case TipoDocumento::Inventario:
            s.add("WHERE i.concepto_in_id =:n_id ");
            s.add("and I.folio = :C_folio ");
            if (sinComponentes)
                s.add("and d.rol <>'C' ");
            // Inventory with lots is returned without ORDER BY, so its row order is left to the
            // server.
            return;  // no ordering
        case TipoDocumento::Compras:
            s.add("WHERE C.tipo_docto = :C_TIPO ");
            s.add("and C.folio = :C_folio ");
            break;
        case TipoDocumento::Ventas:
        case TipoDocumento::PuntoVenta:
            s.add("WHERE v.tipo_docto = :C_TIPO ");
            s.add("and v.folio = :C_folio ");
            if (sinComponentes)
                s.add("and d.rol <> 'C' ");
            break;
    }
    s.add("ORDER BY D.POSICION");
}

}  // namespace

SentenciaCarga cargaDocumento(TipoDocumento tipo, const QString& documento, const QString& folio,
                              bool lotes, bool sinComponentes) {
    SentenciaCarga s;
    s.cuenta = SentenciaCarga::Cuenta::Num;
    // Marks that the rows carry the lot columns added by documentoConLotes.
    s.lotes = lotes;
    if (lotes)
        documentoConLotes(s, tipo, sinComponentes);
    else
        documentoSencillo(s, tipo, sinComponentes);
    // Inventory binds the document choice as the concept id n_id; every other type binds it as the
    // document type C_TIPO.
    s.setParamTexto(
        tipo == TipoDocumento::Inventario ? QStringLiteral("n_id") : QStringLiteral("C_TIPO"),
        documento);
    s.setParamTexto(QStringLiteral("C_folio"), folio);
    return s;
}

}  // namespace fuentes
