/*
 * Builds the SQL that writes held articles in one statement: an EXECUTE BLOCK whose inputs are
 * every article's parameters. The block declares a local procedure GRABAR holding one article's
 * inserts and calls it once per article. kParametros drives all of it: its order gives the
 * procedure's signature, each call's arguments and the names parametrosArticulo returns. Its sizes
 * let textoExcedido name a text too long for its column before the write.
 */
#include "SentenciaGrabar.h"

namespace importaciones {

namespace {

// One parameter of GRABAR; largo 0 marks a non-text type, which textoExcedido skips and
// sentenciaGrabar declares without a size.
struct Parametro {
    const char* nombre;
    const char* tipo;
    int largo;            // text: the column's size; 0 for other types
    const char* columna;  // text: the column it is stored in
};

// Order matters: sentenciaGrabar pairs kParametros[j] with the j-th declared parameter and
// argument, and GRABAR's body uses these names. CLAVE and CLAVE2 share one column, so both are
// held to its 20 characters.
const Parametro kParametros[] = {
    {"ARTICULO_ID", "INTEGER", 0, nullptr},
    {"NOMBRE", "VARCHAR", 200, "ARTICULOS.NOMBRE"},
    {"ES_ALMACENABLE", "VARCHAR", 1, "ARTICULOS.ES_ALMACENABLE"},
    {"ES_JUEGO", "VARCHAR", 1, "ARTICULOS.ES_JUEGO"},
    {"ESTATUS", "VARCHAR", 1, "ARTICULOS.ESTATUS"},
    {"FECHA_SUSP", "DATE", 0, nullptr},
    {"CAUSA_SUSP", "VARCHAR", 200, "ARTICULOS.CAUSA_SUSP"},
    {"LINEA_ARTICULO_ID", "INTEGER", 0, nullptr},
    {"UNIDAD_VENTA", "VARCHAR", 20, "ARTICULOS.UNIDAD_VENTA"},
    {"UNIDAD_COMPRA", "VARCHAR", 20, "ARTICULOS.UNIDAD_COMPRA"},
    {"CONTENIDO", "DOUBLE PRECISION", 0, nullptr},
    {"PESO", "DOUBLE PRECISION", 0, nullptr},
    {"ES_PESO_VARIABLE", "VARCHAR", 1, "ARTICULOS.ES_PESO_VARIABLE"},
    {"SEGUIMIENTO", "VARCHAR", 1, "ARTICULOS.SEGUIMIENTO"},
    {"DIAS_GARANTIA", "INTEGER", 0, nullptr},
    {"ES_IMPORTADO", "VARCHAR", 1, "ARTICULOS.ES_IMPORTADO"},
    {"ES_SIEMPRE_IMPORTADO", "VARCHAR", 1, "ARTICULOS.ES_SIEMPRE_IMPORTADO"},
    {"PCTJE_ARANCEL", "DOUBLE PRECISION", 0, nullptr},
    {"ES_PRECIO_VARIABLE", "VARCHAR", 1, "ARTICULOS.ES_PRECIO_VARIABLE"},
    {"APLICAR_FACTOR_VENTA", "VARCHAR", 1, "ARTICULOS.APLICAR_FACTOR_VENTA"},
    {"FACTOR_VENTA", "DOUBLE PRECISION", 0, nullptr},
    {"RED_PRECIO_CON_IMPTO", "VARCHAR", 1, "ARTICULOS.RED_PRECIO_CON_IMPTO"},
    {"FACTOR_RED", "DOUBLE PRECISION", 0, nullptr},
    {"CLAVE_ID", "INTEGER", 0, nullptr},
    {"CLAVE", "VARCHAR", 20, "CLAVES_ARTICULOS.CLAVE_ARTICULO"},
    {"CLAVE2_ID", "INTEGER", 0, nullptr},
    {"CLAVE2", "VARCHAR", 20, "CLAVES_ARTICULOS.CLAVE_ARTICULO"},
    {"LISTA_ID", "INTEGER", 0, nullptr},
    {"LISTA", "DOUBLE PRECISION", 0, nullptr},
    {"MARGEN", "DOUBLE PRECISION", 0, nullptr},
    {"MARKUP", "DOUBLE PRECISION", 0, nullptr},
    {"MINIMO_ID", "INTEGER", 0, nullptr},
    {"MINIMO", "DOUBLE PRECISION", 0, nullptr},
    {"MONEDA_ID", "INTEGER", 0, nullptr},
    {"IMPUESTO_ART_ID", "INTEGER", 0, nullptr},
    {"IMPUESTO_ID", "INTEGER", 0, nullptr},
    {"NIVEL_ID", "INTEGER", 0, nullptr},
    {"LOCALIZACION", "VARCHAR", 15, "NIVELES_ARTICULOS.LOCALIZACION"},
    {"MAXIMO", "DOUBLE PRECISION", 0, nullptr},
    {"REORDEN", "DOUBLE PRECISION", 0, nullptr},
    {"INV_MINIMO", "DOUBLE PRECISION", 0, nullptr},
    {"CLAVE_SAT", "VARCHAR", 50, "DATOS_ADICIONALES.CLAVE"},
};

// Room for any text a cell holds; the column decides.
constexpr int kLargoLibre = 1000;

// One article's rows; every value is a ":NAME" of the table above. Roles 17 and 18 are the main
// and the second key, price lists 42 and 43 the list and the minimum price, warehouse 19 the
// one the reorder levels are kept for.
const char* const kCuerpo = R"(
  INSERT INTO ARTICULOS (ARTICULO_ID, NOMBRE, ES_ALMACENABLE, ES_JUEGO, ESTATUS, FECHA_SUSP,
    CAUSA_SUSP, LINEA_ARTICULO_ID, UNIDAD_VENTA, UNIDAD_COMPRA, CONTENIDO_UNIDAD_COMPRA,
    PESO_UNITARIO, ES_PESO_VARIABLE, SEGUIMIENTO, DIAS_GARANTIA, ES_IMPORTADO,
    ES_SIEMPRE_IMPORTADO, PCTJE_ARANCEL, ES_PRECIO_VARIABLE, APLICAR_FACTOR_VENTA, FACTOR_VENTA,
    RED_PRECIO_CON_IMPTO, FACTOR_RED_PRECIO_CON_IMPTO)
  VALUES (:ARTICULO_ID, :NOMBRE, :ES_ALMACENABLE, :ES_JUEGO, :ESTATUS, :FECHA_SUSP,
    :CAUSA_SUSP, :LINEA_ARTICULO_ID, :UNIDAD_VENTA, :UNIDAD_COMPRA, :CONTENIDO,
    :PESO, :ES_PESO_VARIABLE, :SEGUIMIENTO, :DIAS_GARANTIA, :ES_IMPORTADO,
    :ES_SIEMPRE_IMPORTADO, :PCTJE_ARANCEL, :ES_PRECIO_VARIABLE, :APLICAR_FACTOR_VENTA,
    :FACTOR_VENTA, :RED_PRECIO_CON_IMPTO, :FACTOR_RED);
  INSERT INTO CLAVES_ARTICULOS (CLAVE_ARTICULO_ID, CLAVE_ARTICULO, ARTICULO_ID, ROL_CLAVE_ART_ID,
    CONTENIDO_EMPAQUE) VALUES (:CLAVE_ID, :CLAVE, :ARTICULO_ID, 17, 1);
  IF (:CLAVE2_ID IS NOT NULL) THEN
    INSERT INTO CLAVES_ARTICULOS (CLAVE_ARTICULO_ID, CLAVE_ARTICULO, ARTICULO_ID,
      ROL_CLAVE_ART_ID, CONTENIDO_EMPAQUE) VALUES (:CLAVE2_ID, :CLAVE2, :ARTICULO_ID, 18, 1);
  IF (:LISTA_ID IS NOT NULL) THEN
    INSERT INTO PRECIOS_ARTICULOS (PRECIO_ARTICULO_ID, ARTICULO_ID, PRECIO_EMPRESA_ID, PRECIO,
      MONEDA_ID, MARGEN, MARKUP) VALUES (:LISTA_ID, :ARTICULO_ID, 42, :LISTA, :MONEDA_ID,
      :MARGEN, :MARKUP);
  IF (:MINIMO_ID IS NOT NULL) THEN
    INSERT INTO PRECIOS_ARTICULOS (PRECIO_ARTICULO_ID, ARTICULO_ID, PRECIO_EMPRESA_ID, PRECIO,
      MONEDA_ID, MARGEN, MARKUP) VALUES (:MINIMO_ID, :ARTICULO_ID, 43, :MINIMO, :MONEDA_ID, 0, 0);
  INSERT INTO IMPUESTOS_ARTICULOS (IMPUESTO_ART_ID, ARTICULO_ID, IMPUESTO_ID, UNIDADES_IMPUESTO,
    TIPO_SELECCION) VALUES (:IMPUESTO_ART_ID, :ARTICULO_ID, :IMPUESTO_ID, 0, 'T');
  IF (:NIVEL_ID IS NOT NULL) THEN
    INSERT INTO NIVELES_ARTICULOS (NIVEL_ART_ID, ARTICULO_ID, ALMACEN_ID, LOCALIZACION,
      INVENTARIO_MAXIMO, PUNTO_REORDEN, INVENTARIO_MINIMO)
    VALUES (:NIVEL_ID, :ARTICULO_ID, 19, :LOCALIZACION, :MAXIMO, :REORDEN, :INV_MINIMO);
  IF (:CLAVE_SAT IS NOT NULL) THEN
    INSERT INTO DATOS_ADICIONALES (DATOS_ADICIONALES_ID, NOM_TABLA, ELEM_ID, TIPO_REG, CLAVE,
      DATOS) VALUES (-1, 'ARTICULOS', :ARTICULO_ID, '2', :CLAVE_SAT, NULL);
)";

}  // namespace

const QStringList& parametrosArticulo() {
    // Built once, on the first call, in table order; every later call returns the same list.
    static const QStringList nombres = [] {
        QStringList r;
        for (const Parametro& p : kParametros) r << QLatin1String(p.nombre);
        return r;
    }();
    return nombres;
}

std::optional<QString> textoExcedido(const QHash<QString, QVariant>& valores) {
    for (const Parametro& p : kParametros) {
        if (p.largo == 0)
            continue;
        const QVariant v = valores.value(QLatin1String(p.nombre));
        if (v.isValid() && !v.isNull() && v.toString().size() > p.largo)
            return QStringLiteral("%1 ADMITE %2 CARACTERES Y TRAE %3")
                .arg(QLatin1String(p.columna))
                .arg(p.largo)
                .arg(v.toString().size());
    }
    return std::nullopt;
}

QString sentenciaGrabar(int articulos) {
    // One article's rows are a procedure of the block, declared once and called per article:
    // the engine allows a statement 255 table references, eight or so per article.
    QStringList firma;
    for (const Parametro& p : kParametros) {
        QString tipo = QLatin1String(p.tipo);
        // With one article a text parameter is declared 1000 long so the column's own size decides
        // (NOMBRE VARCHAR(1000)); with several it gets the column's size (NOMBRE VARCHAR(200)).
        if (p.largo > 0)
            tipo += QStringLiteral("(%1)").arg(articulos == 1 ? kLargoLibre : p.largo);
        firma << QLatin1String(p.nombre) + ' ' + tipo;
    }
    QStringList entradas;
    QString llamadas;
    for (int i = 0; i < articulos; ++i) {
        // One article keeps the plain names (:NOMBRE). Several get an index from 0, so the third
        // of three binds :NOMBRE_2 while GRABAR keeps NOMBRE.
        const QString sufijo = articulos == 1 ? QString() : QStringLiteral("_%1").arg(i);
        QStringList argumentos;
        for (qsizetype j = 0; j < firma.size(); ++j) {
            const QString nombre = QLatin1String(kParametros[j].nombre) + sufijo;
            // Each block input takes its type from the declaration after its first blank, as in
            // "NOMBRE_0 VARCHAR(200) = :NOMBRE_0". With 42 parameters, three articles make 126
            // inputs.
            entradas << nombre + firma[j].mid(firma[j].indexOf(' ')) + " = :" + nombre;
            argumentos << ':' + nombre;
        }
        // One call per article, with its arguments in kParametros order, matching GRABAR's
        // signature.
        llamadas += "  EXECUTE PROCEDURE GRABAR(" + argumentos.join(QStringLiteral(", ")) + ");\n";
    }
    // The procedure is declared inside the block, so its body appears once however many articles
    // are written; only the inputs and calls grow with the count.
    return "EXECUTE BLOCK (\n  " + entradas.join(QStringLiteral(",\n  ")) +
           ")\nAS\nDECLARE PROCEDURE GRABAR (\n  " + firma.join(QStringLiteral(",\n  ")) +
           ")\nAS\nBEGIN" + QLatin1String(kCuerpo) + "END\nBEGIN\n" + llamadas + "END";
}

}  // namespace importaciones
