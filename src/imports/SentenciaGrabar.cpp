#include "SentenciaGrabar.h"

#include <QRegularExpression>

namespace importaciones {

namespace {

struct Parametro {
    const char* nombre;
    const char* tipo;
    int largo;  // text: the column's size; 0 for other types
};

const Parametro kParametros[] = {
    {"ARTICULO_ID", "INTEGER", 0},
    {"NOMBRE", "VARCHAR", 200},
    {"ES_ALMACENABLE", "VARCHAR", 1},
    {"ES_JUEGO", "VARCHAR", 1},
    {"ESTATUS", "VARCHAR", 1},
    {"FECHA_SUSP", "DATE", 0},
    {"CAUSA_SUSP", "VARCHAR", 200},
    {"LINEA_ARTICULO_ID", "INTEGER", 0},
    {"UNIDAD_VENTA", "VARCHAR", 20},
    {"UNIDAD_COMPRA", "VARCHAR", 20},
    {"CONTENIDO", "DOUBLE PRECISION", 0},
    {"PESO", "DOUBLE PRECISION", 0},
    {"ES_PESO_VARIABLE", "VARCHAR", 1},
    {"SEGUIMIENTO", "VARCHAR", 1},
    {"DIAS_GARANTIA", "INTEGER", 0},
    {"ES_IMPORTADO", "VARCHAR", 1},
    {"ES_SIEMPRE_IMPORTADO", "VARCHAR", 1},
    {"PCTJE_ARANCEL", "DOUBLE PRECISION", 0},
    {"ES_PRECIO_VARIABLE", "VARCHAR", 1},
    {"APLICAR_FACTOR_VENTA", "VARCHAR", 1},
    {"FACTOR_VENTA", "DOUBLE PRECISION", 0},
    {"RED_PRECIO_CON_IMPTO", "VARCHAR", 1},
    {"FACTOR_RED", "DOUBLE PRECISION", 0},
    {"CLAVE_ID", "INTEGER", 0},
    {"CLAVE", "VARCHAR", 20},
    {"CLAVE2_ID", "INTEGER", 0},
    {"CLAVE2", "VARCHAR", 20},
    {"LISTA_ID", "INTEGER", 0},
    {"LISTA", "DOUBLE PRECISION", 0},
    {"MARGEN", "DOUBLE PRECISION", 0},
    {"MARKUP", "DOUBLE PRECISION", 0},
    {"MINIMO_ID", "INTEGER", 0},
    {"MINIMO", "DOUBLE PRECISION", 0},
    {"MONEDA_ID", "INTEGER", 0},
    {"IMPUESTO_ART_ID", "INTEGER", 0},
    {"IMPUESTO_ID", "INTEGER", 0},
    {"NIVEL_ID", "INTEGER", 0},
    {"LOCALIZACION", "VARCHAR", 15},
    {"MAXIMO", "DOUBLE PRECISION", 0},
    {"REORDEN", "DOUBLE PRECISION", 0},
    {"INV_MINIMO", "DOUBLE PRECISION", 0},
    {"CLAVE_SAT", "VARCHAR", 50},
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
    static const QStringList nombres = [] {
        QStringList r;
        for (const Parametro& p : kParametros) r << QLatin1String(p.nombre);
        return r;
    }();
    return nombres;
}

QString sentenciaGrabar(int articulos) {
    static const QRegularExpression variable(QStringLiteral(":([A-Z0-9_]+)"));
    QStringList entradas;
    QString cuerpo;
    for (int i = 0; i < articulos; ++i) {
        const QString sufijo = articulos == 1 ? QString() : QStringLiteral("_%1").arg(i);
        for (const Parametro& p : kParametros) {
            const QString nombre = QLatin1String(p.nombre) + sufijo;
            QString tipo = QLatin1String(p.tipo);
            if (p.largo > 0)
                tipo += QStringLiteral("(%1)").arg(articulos == 1 ? kLargoLibre : p.largo);
            entradas << nombre + ' ' + tipo + " = :" + nombre;
        }
        cuerpo += QString::fromLatin1(kCuerpo).replace(variable, QStringLiteral(":\\1") + sufijo);
    }
    return "EXECUTE BLOCK (\n  " + entradas.join(QStringLiteral(",\n  ")) + ")\nAS\nBEGIN" +
           cuerpo + "END";
}

}  // namespace importaciones
