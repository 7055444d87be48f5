#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <optional>

#include "database/EmpresaInstalada.h"
#include "database/EsquemaPropio.h"
#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/ErrorBD.h"
#include "fb/Transaccion.h"
#include "support/BaseErp.h"
#include "support/BaseTemporal.h"
#include "support/ImpresionQt.h"

using bd::EsquemaPropio;

namespace {

const QString kRol = QStringLiteral("USUARIO_MICROSIP");

QStringList filas(fb::Conexion& cx, const QString& sql) {
    fb::Transaccion t(cx);
    fb::Consulta q(cx, t);
    q.setSql(sql);
    q.open();
    QStringList r;
    for (int f = 0; f < q.recordCount(); ++f) {
        QStringList campos;
        for (int c = 0; c < q.filas().columnas().size(); ++c) {
            const QVariant v = q.filas().valor(f, c);
            campos.append(v.isValid() ? v.toString().trimmed() : QStringLiteral("null"));
        }
        r.append(campos.join(u'|'));
    }
    return r;
}

QStringList filas(const QString& ruta, const QString& sql) {
    fb::Conexion cx(prueba::parametrosLocales(ruta));
    return filas(cx, sql);
}

void ejecutar(const QString& ruta, const QString& sql) {
    fb::Conexion cx(prueba::parametrosLocales(ruta));
    fb::Transaccion t(cx);
    fb::Consulta q(cx, t);
    q.setSql(sql);
    q.execSql();
    t.commit();
}

// A guard in the database: DDL trigger PROHIBE refuses `evento` on `objeto` with `motivo`.
void prohibir(const QString& ruta, const QString& evento, const QString& objeto,
              const QString& motivo) {
    ejecutar(ruta, QStringLiteral("CREATE EXCEPTION PROHIBIDO '%1'").arg(motivo));
    ejecutar(ruta, QStringLiteral("CREATE TRIGGER PROHIBE BEFORE %1 AS BEGIN "
                                  "IF (RDB$GET_CONTEXT('DDL_TRIGGER', 'OBJECT_NAME') = '%2') "
                                  "THEN EXCEPTION PROHIBIDO; END")
                       .arg(evento, objeto));
}

// A column or parameter type as it was declared.
QString tipo(const QStringList& f) {
    const int codigo = f[0].toInt(), subtipo = f[1].toInt(), escala = -f[2].toInt();
    const QString precision = f[3], largo = f[4];
    switch (codigo) {
        case 7:
        case 8:
        case 16:
            if (subtipo == 0)
                return codigo == 8 ? QStringLiteral("INTEGER") : QString::number(codigo);
            return QStringLiteral("NUMERIC(%1,%2)").arg(precision).arg(escala);
        case 12:
            return QStringLiteral("DATE");
        case 35:
            return QStringLiteral("TIMESTAMP");
        case 14:
            return QStringLiteral("CHAR(%1)").arg(largo);
        case 37:
            return QStringLiteral("VARCHAR(%1)").arg(largo);
        case 261:
            return QStringLiteral("BLOB SUB_TYPE %1 SEGMENT SIZE %2").arg(subtipo).arg(f[5]);
    }
    return QString::number(codigo);
}

const QString kCamposTipo = QStringLiteral(
    "F.RDB$FIELD_TYPE, coalesce(F.RDB$FIELD_SUB_TYPE, 0), coalesce(F.RDB$FIELD_SCALE, 0), "
    "coalesce(F.RDB$FIELD_PRECISION, 0), coalesce(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH), "
    "coalesce(F.RDB$SEGMENT_LENGTH, 0)");

QStringList conTipos(const QStringList& crudas) {
    QStringList r;
    for (const QString& c : crudas) {
        const QStringList f = c.split(u'|');
        r.append(f[0] + u' ' + tipo(f.mid(1)));
    }
    return r;
}

// The list table's own indexes (keys and foreign keys have none there): name, unique, active,
// columns in order.
QStringList indicesDet(fb::Conexion& cx) {
    return filas(cx,
                 "select NOMBRE, UNICO, INACTIVO, list(CAMPO, ',') from ("
                 "select I.RDB$INDEX_NAME NOMBRE, coalesce(I.RDB$UNIQUE_FLAG, 0) UNICO, "
                 "coalesce(I.RDB$INDEX_INACTIVE, 0) INACTIVO, trim(S.RDB$FIELD_NAME) CAMPO "
                 "from RDB$INDICES I join RDB$INDEX_SEGMENTS S "
                 "on S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                 "where I.RDB$RELATION_NAME = 'ZELVAN_ETIQUETADO_DET' "
                 "order by 1, S.RDB$FIELD_POSITION) group by 1, 2, 3 order by 1");
}
QStringList indicesDet(const QString& ruta) {
    fb::Conexion cx(prueba::parametrosLocales(ruta));
    return indicesDet(cx);
}
const QStringList kIndicesDet{"IDX_ZELVAN_ETIQ_DET_EQUIPO|0|0|ID_TRANSACCION,ARTICULO_ID",
                              "IDX_ZELVAN_ETIQ_DET_ID|0|0|ZELVAN_ETIQ_DET_ID"};

const QStringList kTablas{"ZELVAN_ETIQUETADO_CONF",       "ZELVAN_ETIQUETADO_DET",
                          "ZELVAN_ETIQUETADO_HIST",       "ZELVAN_ETIQUETADO_HIST_DET",
                          "ZELVAN_ETIQUETADO_IDPERMISOS", "ZELVAN_ETIQUETADO_USER",
                          "ZELVAN_ETIQUETADO_USER_PRIV"};
const QStringList kLlaves{"PK_ZELVAN_ETIQUETADO_HIST|ZELVAN_ETIQUETADO_HIST|ID_CORRIDA",
                          "PK_ZELVAN_ETIQUETADO_HIST_DET|ZELVAN_ETIQUETADO_HIST_DET|ID_CORRIDA",
                          "PK_ZELVAN_ETIQUETADO_HIST_DET|ZELVAN_ETIQUETADO_HIST_DET|POSICION",
                          "PK_ZELVAN_ETIQUETADO_IDPERMISOS|ZELVAN_ETIQUETADO_IDPERMISOS|ID_PERMISO",
                          "PK_ZELVAN_ETIQUETADO_USER|ZELVAN_ETIQUETADO_USER|USUARIO_ID"};

// The history's tables as the system tables describe them: columns with their types, then
// the indexes (name, descending, columns).
QStringList historial(fb::Conexion& cx) {
    QStringList r = conTipos(filas(cx,
                                   "select trim(R.RDB$RELATION_NAME) || '.' || "
                                   "trim(R.RDB$FIELD_NAME), " +
                                       kCamposTipo +
                                       " from RDB$RELATION_FIELDS R join RDB$FIELDS F "
                                       "on F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                                       "where R.RDB$RELATION_NAME starting with "
                                       "'ZELVAN_ETIQUETADO_HIST' order by 1"));
    r += filas(cx,
               "select NOMBRE, DESCENDENTE, list(CAMPO, ',') from ("
               "select I.RDB$INDEX_NAME NOMBRE, coalesce(I.RDB$INDEX_TYPE, 0) DESCENDENTE, "
               "trim(S.RDB$FIELD_NAME) CAMPO from RDB$INDICES I join RDB$INDEX_SEGMENTS S "
               "on S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
               "where I.RDB$RELATION_NAME starting with 'ZELVAN_ETIQUETADO_HIST' "
               "and I.RDB$INDEX_NAME not starting with 'RDB$' "
               "order by 1, S.RDB$FIELD_POSITION) group by 1, 2 order by 1");
    return r;
}
const QStringList kHistorial{"ZELVAN_ETIQUETADO_HIST.EQUIPO INTEGER",
                             "ZELVAN_ETIQUETADO_HIST.ESTADO CHAR(1)",
                             "ZELVAN_ETIQUETADO_HIST.ETIQUETAS INTEGER",
                             "ZELVAN_ETIQUETADO_HIST.FECHA TIMESTAMP",
                             "ZELVAN_ETIQUETADO_HIST.FORMATO VARCHAR(200)",
                             "ZELVAN_ETIQUETADO_HIST.ID_CORRIDA INTEGER",
                             "ZELVAN_ETIQUETADO_HIST.IMPRESORA VARCHAR(200)",
                             "ZELVAN_ETIQUETADO_HIST.MOTIVO VARCHAR(1000)",
                             "ZELVAN_ETIQUETADO_HIST.NOMBRE_EQUIPO VARCHAR(60)",
                             "ZELVAN_ETIQUETADO_HIST.ORIGEN CHAR(1)",
                             "ZELVAN_ETIQUETADO_HIST.PAGINAS INTEGER",
                             "ZELVAN_ETIQUETADO_HIST.TOTAL_ETIQUETAS INTEGER",
                             "ZELVAN_ETIQUETADO_HIST.USUARIO VARCHAR(31)",
                             "ZELVAN_ETIQUETADO_HIST_DET.ARTICULO_ID INTEGER",
                             "ZELVAN_ETIQUETADO_HIST_DET.CADUCIDAD DATE",
                             "ZELVAN_ETIQUETADO_HIST_DET.CLAVE_BARRAS VARCHAR(20)",
                             "ZELVAN_ETIQUETADO_HIST_DET.CLAVE_TEXTO VARCHAR(20)",
                             "ZELVAN_ETIQUETADO_HIST_DET.ID_CORRIDA INTEGER",
                             "ZELVAN_ETIQUETADO_HIST_DET.NOMBRE_ARTICULO VARCHAR(200)",
                             "ZELVAN_ETIQUETADO_HIST_DET.NOTA_MANUAL VARCHAR(200)",
                             "ZELVAN_ETIQUETADO_HIST_DET.NUM_ETIQUTA INTEGER",
                             "ZELVAN_ETIQUETADO_HIST_DET.POSICION INTEGER",
                             "ZELVAN_ETIQUETADO_HIST_DET.SERIE_LOTE VARCHAR(20)",
                             "ZELVAN_ETIQUETADO_HIST_DET.TIPO CHAR(1)",
                             "ZELVAN_ETIQUETADO_HIST_DET.UNIDAD_VENTA VARCHAR(20)",
                             "IDX_ZELVAN_ETIQ_HIST_FECHA|1|FECHA,ID_CORRIDA",
                             "PK_ZELVAN_ETIQUETADO_HIST|0|ID_CORRIDA",
                             "PK_ZELVAN_ETIQUETADO_HIST_DET|0|ID_CORRIDA,POSICION"};
const QString kPermisoYDias = QStringLiteral(
    "select REFERENCIA || '|' || ID_PADRE from ZELVAN_ETIQUETADO_IDPERMISOS where ID_PERMISO = 21 "
    "union all select VALOR_INT from ZELVAN_ETIQUETADO_CONF "
    "where CONFIGURACION = 'DIAS_HISTORIAL'");

// The module's objects as the system tables describe them; grants made by and to SYSDBA
// (the owner's own) left out.
struct Esquema {
    QStringList tablas;
    QStringList columnasDet;
    QStringList entradas;
    QStringList salidas;
    QString cuerpo;
    QStringList llaves;
    QStringList disparadores;
    QSet<QString> permisos;
    QString generador;
    QStringList indices;
    QStringList historial;  // the history tables' columns, keys and indexes
};

Esquema describir(const QString& ruta) {
    fb::Conexion cx(prueba::parametrosLocales(ruta));
    Esquema e;
    e.tablas = filas(cx,
                     "select rdb$relation_name from rdb$relations "
                     "where rdb$relation_name starting with 'ZELVAN_ETIQUETADO' order by 1");
    e.columnasDet = conTipos(filas(cx, "select R.RDB$FIELD_NAME, " + kCamposTipo +
                                           " from RDB$RELATION_FIELDS R join RDB$FIELDS F "
                                           "on F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                                           "where R.RDB$RELATION_NAME = 'ZELVAN_ETIQUETADO_DET' "
                                           "order by R.RDB$FIELD_POSITION"));
    const QString parametros = "select P.RDB$PARAMETER_NAME, " + kCamposTipo +
                               " from RDB$PROCEDURE_PARAMETERS P join RDB$FIELDS F "
                               "on F.RDB$FIELD_NAME = P.RDB$FIELD_SOURCE "
                               "where P.RDB$PROCEDURE_NAME = 'ZELVAN_ETIQUETADO_INFO' "
                               "and P.RDB$PARAMETER_TYPE = %1 order by P.RDB$PARAMETER_NUMBER";
    e.entradas = conTipos(filas(cx, parametros.arg(0)));
    e.salidas = conTipos(filas(cx, parametros.arg(1)));
    e.cuerpo = filas(cx,
                     "select rdb$procedure_source from rdb$procedures "
                     "where rdb$procedure_name = 'ZELVAN_ETIQUETADO_INFO'")
                   .value(0);
    e.llaves = filas(cx,
                     "select C.RDB$CONSTRAINT_NAME, C.RDB$RELATION_NAME, S.RDB$FIELD_NAME "
                     "from RDB$RELATION_CONSTRAINTS C join RDB$INDEX_SEGMENTS S "
                     "on S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                     "where C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                     "and C.RDB$RELATION_NAME starting with 'ZELVAN_ETIQUETADO' order by 1");
    e.disparadores = filas(cx,
                           "select RDB$TRIGGER_NAME, RDB$RELATION_NAME, RDB$TRIGGER_TYPE, "
                           "RDB$TRIGGER_SEQUENCE, RDB$TRIGGER_INACTIVE from RDB$TRIGGERS "
                           "where RDB$TRIGGER_NAME starting with 'ZELVAN_ETIQUETADO' order by 1");
    const QStringList permisos = filas(cx,
                                       "select RDB$USER, RDB$PRIVILEGE, RDB$RELATION_NAME "
                                       "from RDB$USER_PRIVILEGES "
                                       "where RDB$USER <> 'SYSDBA' and RDB$GRANTOR = 'SYSDBA' "
                                       "and (RDB$USER starting with 'ZELVAN_ETIQUETADO' "
                                       "or RDB$RELATION_NAME starting with 'ZELVAN_ETIQUETADO')");
    e.permisos = QSet<QString>(permisos.begin(), permisos.end());
    e.generador = filas(cx, "select gen_id(ZELVAN_ETIQUETADO_ID, 0) from rdb$database").value(0);
    e.indices = indicesDet(cx);
    e.historial = historial(cx);
    return e;
}

int versionPropia(const QString& ruta) {
    return prueba::leerUno(ruta,
                           "select VALOR_INT from ZELVAN_ETIQUETADO_CONF "
                           "where CONFIGURACION = 'VERSION'")
        .toInt();
}

QString validar(const QString& ruta, const QString& usuario = QStringLiteral("SYSDBA"),
                EsquemaPropio* esquema = nullptr) {
    fb::Conexion cx(
        prueba::parametrosLocales(ruta, usuario, usuario.toUpper() == "SYSDBA" ? QString() : kRol));
    fb::Transaccion t(cx);
    EsquemaPropio propio;
    return (esquema ? *esquema : propio).validarMetadatos(t, usuario);
}

class EsquemaPropioTest : public ::testing::Test {
protected:
    QString empresa(const QStringList& propios = {}) {
        erp::crearBase(ruta, prueba::scriptsEmpresa() + propios);
        return ruta;
    }
    QString instalada() {
        prueba::crearEmpresaInstalada(ruta);
        return ruta;
    }
    // A database as the program of version 7 installed it: the schema of version 8 without the
    // list table's indexes, with two rows in the list.
    QString version7() {
        version8();
        ejecutar(ruta,
                 "execute block as begin "
                 "execute statement 'drop index IDX_ZELVAN_ETIQ_DET_EQUIPO'; "
                 "execute statement 'drop index IDX_ZELVAN_ETIQ_DET_ID'; "
                 "update ZELVAN_ETIQUETADO_CONF set VALOR_INT = 7 where CONFIGURACION = 'VERSION'; "
                 "insert into ZELVAN_ETIQUETADO_DET (ZELVAN_ETIQ_DET_ID, ID_TRANSACCION, "
                 "ARTICULO_ID) values (-1, 300, 1001); "
                 "insert into ZELVAN_ETIQUETADO_DET (ZELVAN_ETIQ_DET_ID, ID_TRANSACCION, "
                 "ARTICULO_ID) values (null, 301, 1002); end");
        return ruta;
    }
    // A database as the program of version 8 left it: the current schema without the print
    // history, its permission and its setting, with a user granted every permission there was.
    // Its label data procedure is the one version 8 wrote, reading an article's keys through
    // the role's index; the body a new installation has is kept in cuerpoInstalado.
    QString version8() {
        instalada();
        cuerpoInstalado = describir(ruta).cuerpo;
        QFile metadatos(QStringLiteral(":/esquema/fdMetadatos.sql"));
        EXPECT_TRUE(metadatos.open(QIODevice::ReadOnly));
        const QString script = QString::fromUtf8(metadatos.readAll());
        const qsizetype desde = script.indexOf("CREATE OR ALTER PROCEDURE ZELVAN_ETIQUETADO_INFO");
        const qsizetype hasta = script.indexOf('^', desde);
        EXPECT_TRUE(desde >= 0 && hasta > desde);
        QString procedimiento = script.mid(desde, hasta - desde);
        EXPECT_EQ(procedimiento.count("CL.ROL_CLAVE_ART_ID + 0"), 2);
        ejecutar(ruta, procedimiento.replace("CL.ROL_CLAVE_ART_ID + 0", "CL.ROL_CLAVE_ART_ID"));
        ejecutar(ruta,
                 "execute block as begin "
                 "execute statement 'drop table ZELVAN_ETIQUETADO_HIST_DET'; "
                 "execute statement 'drop table ZELVAN_ETIQUETADO_HIST'; "
                 "execute statement 'drop generator ZELVAN_ETIQUETADO_HIST_ID'; "
                 "delete from ZELVAN_ETIQUETADO_IDPERMISOS where ID_PERMISO = 21; "
                 "delete from ZELVAN_ETIQUETADO_CONF where CONFIGURACION = 'DIAS_HISTORIAL'; "
                 "update ZELVAN_ETIQUETADO_CONF set VALOR_INT = 8 where CONFIGURACION = 'VERSION'; "
                 "insert into ZELVAN_ETIQUETADO_USER (USUARIO_ID, NOMBRE) values (900, 'GERENTE'); "
                 "insert into ZELVAN_ETIQUETADO_USER_PRIV select 900, ID_PERMISO "
                 "from ZELVAN_ETIQUETADO_IDPERMISOS; end");
        return ruta;
    }

    QTemporaryDir dir;
    QString ruta = dir.filePath("EMPRESA.fdb");
    QString cuerpoInstalado;
};

const QStringList kHastaV3{erp::kPropioV3};
const QStringList kHastaV4{erp::kPropioV3, erp::kPropioV4};
const QStringList kHastaV5{erp::kPropioV3, erp::kPropioV4, erp::kPropioV5};
const QStringList kHastaV6{erp::kPropioV3, erp::kPropioV4, erp::kPropioV5, erp::kPropioV6};

}  // namespace

TEST_F(EsquemaPropioTest, LaInstalacionCreaTodoYAbreLaConfiguracionYaConfirmada) {
    empresa();
    int vecesConfiguracion = 0;
    QString versionVistaDesdeFuera;
    fb::Conexion cx(prueba::parametrosLocales(ruta));
    fb::Transaccion t(cx);
    EsquemaPropio esquema;
    const QString texto = esquema.validarMetadatos(t, "SYSDBA", [&] {
        ++vecesConfiguracion;
        versionVistaDesdeFuera = filas(ruta,
                                       "select VALOR_INT from ZELVAN_ETIQUETADO_CONF "
                                       "where CONFIGURACION = 'VERSION'")
                                     .value(0);
    });
    EXPECT_EQ(texto, "Metadatos cargado...");
    EXPECT_EQ(vecesConfiguracion, 1);
    EXPECT_EQ(versionVistaDesdeFuera, "9");
    for (const auto& f : esquema.omitidas())
        ADD_FAILURE() << f.fallida.error.mensaje().toStdString() << "\n"
                      << f.fallida.sentencia.texto.toStdString();
    cx.cerrar();

    const Esquema e = describir(ruta);
    EXPECT_EQ(e.tablas, kTablas);
    EXPECT_EQ(e.columnasDet,
              QStringList({"ZELVAN_ETIQ_DET_ID INTEGER", "ID_TRANSACCION INTEGER",
                           "ARTICULO_ID INTEGER", "NUM_ETIQUTA INTEGER", "CLAVE_TEXTO VARCHAR(20)",
                           "CLAVE_BARRAS VARCHAR(20)", "NOMBRE_ARTICULO VARCHAR(200)",
                           "UNIDAD_VENTA VARCHAR(20)", "NOTA_MANUAL VARCHAR(200)",
                           "SERIE_LOTE VARCHAR(20)", "CADUCIDAD DATE", "TIPO CHAR(1)"}));
    EXPECT_EQ(e.entradas, QStringList({"V_TRANSACCION_ID INTEGER", "V_ZELVAN_ETIQ_DET_ID INTEGER",
                                       "V_NOTA_MANUAL VARCHAR(200)"}));
    EXPECT_EQ(e.salidas, QStringList({"ARTICULO_ID INTEGER",
                                      "CLAVE_TEXTO VARCHAR(20)",
                                      "CLAVE_BARRAS VARCHAR(20)",
                                      "NOMBRE_ARTICULO VARCHAR(200)",
                                      "NOTA_ARTICULO BLOB SUB_TYPE 1 SEGMENT SIZE 80",
                                      "UNIDAD_VENTA VARCHAR(20)",
                                      "PRECIO_1 NUMERIC(18,6)",
                                      "PRECIO_2 NUMERIC(18,6)",
                                      "PRECIO_3 NUMERIC(18,6)",
                                      "PRECIO_4 NUMERIC(18,6)",
                                      "PRECIO_5 NUMERIC(18,6)",
                                      "DESCUENTOS NUMERIC(9,6)",
                                      "NOTA_MANUAL VARCHAR(200)",
                                      "PRECIO1_CON_DSCTO NUMERIC(18,6)",
                                      "PRECIO2_CON_DSCTO NUMERIC(18,6)",
                                      "PRECIO3_CON_DSCTO NUMERIC(18,6)",
                                      "PRECIO4_CON_DSCTO NUMERIC(18,6)",
                                      "PRECIO5_CON_DSCTO NUMERIC(18,6)",
                                      "SERIE_LOTE VARCHAR(20)",
                                      "CADUCIDAD DATE",
                                      "TIPO CHAR(1)"}));
    EXPECT_TRUE(e.cuerpo.contains("GET_DSCTO_ART")) << "the stub was left in place";
    EXPECT_EQ(e.llaves, kLlaves);
    // Type 1 is before insert, 5 before delete; position 0, active.
    EXPECT_EQ(e.disparadores,
              QStringList({"ZELVAN_ETIQUETADO_DET_BI|ZELVAN_ETIQUETADO_DET|1|0|0",
                           "ZELVAN_ETIQUETADO_IDPER_BD0|ZELVAN_ETIQUETADO_IDPERMISOS|5|0|0"}));
    EXPECT_EQ(e.generador, "1");
    EXPECT_EQ(e.indices, kIndicesDet);
    EXPECT_EQ(e.historial, kHistorial);

    // ALL is select, insert, update, delete and references; X execute, G usage.
    QSet<QString> permisos;
    for (const char* tabla : {"CONF", "DET", "IDPERMISOS", "USER", "USER_PRIV", "HIST", "HIST_DET"})
        for (const char* p : {"S", "I", "U", "D", "R"})
            permisos.insert(
                QStringLiteral("USUARIO_MICROSIP|%1|ZELVAN_ETIQUETADO_%2").arg(p, tabla));
    permisos.insert("USUARIO_MICROSIP|X|ZELVAN_ETIQUETADO_INFO");
    permisos.insert("USUARIO_MICROSIP|G|ZELVAN_ETIQUETADO_ID");
    permisos.insert("USUARIO_MICROSIP|G|ZELVAN_ETIQUETADO_HIST_ID");
    for (const char* tabla : {"ARTICULOS", "CLASIFICADORES_CAT", "CLASIFICADORES_CAT_VALORES",
                              "CLAVES_ARTICULOS", "ELEMENTOS_CAT_CLASIF", "LIBRES_ARTICULOS",
                              "ZELVAN_ETIQUETADO_CONF", "ZELVAN_ETIQUETADO_DET"})
        permisos.insert(QStringLiteral("ZELVAN_ETIQUETADO_INFO|S|%1").arg(tabla));
    permisos.insert("ZELVAN_ETIQUETADO_INFO|X|GET_DSCTO_ART");
    permisos.insert("ZELVAN_ETIQUETADO_INFO|X|PRECIOS_ART");
    EXPECT_EQ(e.permisos, permisos);

    EXPECT_EQ(filas(ruta,
                    "select CONFIGURACION, VALOR_INT, VALOR_STR, VALOR_CHR "
                    "from ZELVAN_ETIQUETADO_CONF order by CONFIGURACION"),
              QStringList({"CLAVE_BARRAS|17|null|null", "CLAVE_TEXTO|17|null|null",
                           "CLIENTE_EVENTUAL_ID|20571|null|null", "DIAS_HISTORIAL|365|null|null",
                           "PRECIO1_ID|42|null|null", "PRECIO2_ID|3999|null|null",
                           "PRECIO3_ID|3999|null|null", "PRECIO4_ID|3998|null|null",
                           "PRECIO5_ID|21882|null|null", "VERSION|9|null|null"}));
    EXPECT_EQ(filas(ruta,
                    "select ID_PERMISO, REFERENCIA, ID_PADRE "
                    "from ZELVAN_ETIQUETADO_IDPERMISOS order by ID_PERMISO"),
              QStringList({"1|Configuración|null",
                           "2|Modificar formatos|1",
                           "3|Configuración del modulo|1",
                           "4|Configuración de Usuarios|1",
                           "5|Utilerías|null",
                           "6|Alta de artículos|5",
                           "7|Cambio de precios|5",
                           "8|Etiquetas|null",
                           "9|Listado de códigos|8",
                           "10|Códigos|8",
                           "11|Línea/Grupos|8",
                           "12|Clasificadores|8",
                           "13|Inventarios|8",
                           "14|Compras|8",
                           "15|Venta|8",
                           "16|Punto de venta|8",
                           "17|Existencias|8",
                           "18|Ruta|8",
                           "19|Personalizadas|8",
                           "20|App|8",
                           "21|Historial de impresión|5"}));

    // What the grants are for: an ERP user of the role lists an article and prints its label.
    fb::Conexion cajero(prueba::parametrosLocales(ruta, "CAJERO", kRol));
    fb::Transaccion tc(cajero);
    fb::Consulta q(cajero, tc);
    q.setSql(
        "insert into ZELVAN_ETIQUETADO_DET (ZELVAN_ETIQ_DET_ID, ID_TRANSACCION, ARTICULO_ID, "
        "NUM_ETIQUTA, UNIDAD_VENTA) values (-1, 300, 1001, 1, 'PZA') "
        "returning ZELVAN_ETIQ_DET_ID");
    q.execSql();
    EXPECT_EQ(q.fieldByName("ZELVAN_ETIQ_DET_ID").toInt(), 2);
    q.setSql("select CLAVE_TEXTO, PRECIO_1 from ZELVAN_ETIQUETADO_INFO(300, 2, 'x')");
    q.open();
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.fieldByName("CLAVE_TEXTO").toString(), "TOR-014");

    EXPECT_EQ(validar(ruta), "") << "a current schema needs no step";
}

TEST_F(EsquemaPropioTest, SoloSysdbaEjecutaUnPaso) {
    struct Caso {
        const char* nombre;
        QStringList propios;  // empty: no module yet
        bool instalada;
        const char* usuario;
        QString esperado;
        int versionDespues;  // 0: no settings table
    };
    const QString kSolo = "ES NECESARIO CARGAR METADATOS, ACCEDA CON EL USUARIO SYSDBA.";
    for (const Caso& c : {
             Caso{"instalación pendiente", {}, false, "Cajero", kSolo, 0},
             Caso{"actualización pendiente", kHastaV3, false, "GERENTE", kSolo, 3},
             Caso{"esquema al día", {}, true, "CAJERO", "", 9},
             Caso{"sysdba en minúsculas", kHastaV3, false, "sysdba", EsquemaPropio::kActualizado,
                  4},
         }) {
        SCOPED_TRACE(c.nombre);
        if (c.instalada)
            instalada();
        else
            empresa(c.propios);
        EsquemaPropio esquema;
        EXPECT_EQ(validar(ruta, c.usuario, &esquema), c.esperado);
        fb::Conexion cx(prueba::parametrosLocales(ruta));
        fb::Transaccion t(cx);
        const bool hayTabla = bd::existeTabla(t, "ZELVAN_ETIQUETADO_CONF");
        EXPECT_EQ(hayTabla, c.versionDespues != 0);
        if (hayTabla)
            EXPECT_EQ(versionPropia(ruta), c.versionDespues);
        else
            EXPECT_FALSE(bd::existeTabla(t, "ZELVAN_ETIQUETADO")) << "nothing may be created";
    }
}

// Each start runs one step, from the versions earlier programs left; only the upgrade to 7
// skips a statement (the empty procedure, which version 4 already has).
TEST_F(EsquemaPropioTest, CadaVersionSubeUnPaso) {
    struct Caso {
        QStringList propios;
        EsquemaPropio::Paso paso;
        int versionDespues;
        int omitidas;
    };
    for (const Caso& c : {Caso{kHastaV3, EsquemaPropio::Paso::Version4, 4, 0},
                          Caso{kHastaV4, EsquemaPropio::Paso::Version5, 5, 0},
                          Caso{kHastaV5, EsquemaPropio::Paso::Version6, 6, 0},
                          Caso{kHastaV6, EsquemaPropio::Paso::Version7, 7, 1}}) {
        SCOPED_TRACE(c.versionDespues);
        empresa(c.propios);
        {
            fb::Conexion cx(prueba::parametrosLocales(ruta));
            fb::Transaccion t(cx);
            EXPECT_EQ(EsquemaPropio::pasoPendiente(t), c.paso);
        }
        EsquemaPropio esquema;
        EXPECT_EQ(validar(ruta, "SYSDBA", &esquema), "Actualización de Metadatos cargado...");
        EXPECT_EQ(versionPropia(ruta), c.versionDespues);
        EXPECT_EQ(esquema.omitidas().size(), c.omitidas);
        if (c.omitidas == 1) {
            EXPECT_TRUE(esquema.omitidas()[0].fallida.sentencia.texto.contains(
                "CREATE PROCEDURE ZELVAN_ETIQUETADO_INFO"));
        }
    }
    // Rows listed and users granted before the upgrade to 7 (the last case) stay as they were.
    EXPECT_EQ(
        filas(ruta,
              "select ZELVAN_ETIQ_DET_ID, ID_TRANSACCION, ARTICULO_ID, NOTA_MANUAL, "
              "SERIE_LOTE, CADUCIDAD, TIPO from ZELVAN_ETIQUETADO_DET order by ARTICULO_ID"),
        QStringList({"null|100|1001|Pasillo 3|null|null|null", "null|100|1002||null|null|null"}));
    EXPECT_EQ(
        filas(ruta, "select USUARIO_ID, ID_PERMISO from ZELVAN_ETIQUETADO_USER_PRIV order by 2"),
        QStringList({"900|8", "900|10"}));
}

TEST_F(EsquemaPropioTest, DesdeLaVersion3SeisArranquesLlevanAlEsquemaDeUnaInstalacion) {
    empresa(kHastaV3);
    for (int version = 4; version <= 9; ++version) {
        fb::Conexion cx(prueba::parametrosLocales(ruta));
        fb::Transaccion t(cx);
        EsquemaPropio esquema;
        EXPECT_EQ(esquema.validarMetadatos(t, "SYSDBA"), EsquemaPropio::kActualizado);
        if (version == 5) {
            // The catalogue rows and the new version wait in the open transaction; the
            // connection's close at program end commits them.
            EXPECT_TRUE(t.active());
            EXPECT_EQ(filas(cx, "select count(*) from ZELVAN_ETIQUETADO_IDPERMISOS"),
                      QStringList{"0"});
            EXPECT_EQ(versionPropia(ruta), 4);
            fb::Consulta q(cx, t);
            q.setSql("select count(*) as n from ZELVAN_ETIQUETADO_IDPERMISOS");
            q.open();
            EXPECT_EQ(q.fieldByName("N").toInt(), 19);
        }
        cx.cerrar();
        EXPECT_EQ(versionPropia(ruta), version);
    }
    EXPECT_EQ(validar(ruta), "");
    EXPECT_EQ(filas(ruta,
                    "select count(*) from ZELVAN_ETIQUETADO_DET "
                    "where ZELVAN_ETIQ_DET_ID is null"),
              QStringList{"2"});

    const Esquema subido = describir(ruta);
    QTemporaryDir otro;
    const QString nueva = otro.filePath("NUEVA.fdb");
    prueba::crearEmpresaInstalada(nueva);
    const Esquema instalado = describir(nueva);
    EXPECT_EQ(subido.tablas, instalado.tablas);
    EXPECT_EQ(subido.columnasDet, instalado.columnasDet);
    EXPECT_EQ(subido.entradas, instalado.entradas);
    EXPECT_EQ(subido.salidas, instalado.salidas);
    EXPECT_EQ(subido.cuerpo, instalado.cuerpo);
    EXPECT_EQ(subido.llaves, instalado.llaves);
    EXPECT_EQ(subido.disparadores, instalado.disparadores);
    EXPECT_EQ(subido.permisos, instalado.permisos);
    EXPECT_EQ(subido.generador, instalado.generador);
    EXPECT_EQ(subido.indices, instalado.indices);
    EXPECT_EQ(subido.historial, instalado.historial);
    EXPECT_EQ(filas(ruta, kPermisoYDias), filas(nueva, kPermisoYDias));
}

// The step's UPDATE finds no row to change, so every start repeats it.
TEST_F(EsquemaPropioTest, SinLaFilaVersionSeRepiteElPasoA4) {
    empresa(kHastaV3);
    ejecutar(ruta, "delete from ZELVAN_ETIQUETADO_CONF where CONFIGURACION = 'VERSION'");
    for (int arranque = 1; arranque <= 2; ++arranque) {
        EsquemaPropio esquema;
        EXPECT_EQ(validar(ruta, "SYSDBA", &esquema), EsquemaPropio::kActualizado);
        EXPECT_TRUE(esquema.omitidas().isEmpty());
        EXPECT_EQ(filas(ruta,
                        "select count(*) from ZELVAN_ETIQUETADO_CONF "
                        "where CONFIGURACION = 'VERSION'"),
                  QStringList{"0"});
    }
    EXPECT_EQ(filas(ruta,
                    "select RDB$PARAMETER_NAME from RDB$PROCEDURE_PARAMETERS "
                    "where RDB$PROCEDURE_NAME = 'ZELVAN_ETIQUETADO_INFO' "
                    "and RDB$PARAMETER_NUMBER = 1 and RDB$PARAMETER_TYPE = 0"),
              QStringList{"V_ARTICULO_ID"});
}

TEST_F(EsquemaPropioTest, VersionDelErpAdmitida) {
    empresa();
    struct Caso {
        std::optional<int> version;  // none: VERSIONES_DB empty
        bool admitida;
    };
    fb::Conexion cx(prueba::parametrosLocales(ruta));
    fb::Transaccion t(cx);
    fb::Consulta q(cx, t);
    EsquemaPropio esquema;
    for (const Caso& c : {Caso{1234, false}, Caso{1235, true}, Caso{1242, true}, Caso{1243, false},
                          Caso{std::nullopt, false}}) {
        q.setSql("delete from VERSIONES_DB");
        q.execSql();
        if (c.version) {
            q.setSql("insert into VERSIONES_DB (VERSION_DB) values (:n_version)");
            q.setParam("n_version", *c.version);
            q.execSql();
            // A lower version recorded earlier must not count: the highest one decides.
            q.setParam("n_version", 1000);
            q.execSql();
        }
        EXPECT_EQ(esquema.validarVersion(t), c.admitida) << c.version.value_or(0);
    }
}

TEST_F(EsquemaPropioTest, IdentificadoresDeLasFilasDeLaLista) {
    instalada();
    fb::Conexion cx(prueba::parametrosLocales(ruta, "CAJERO", kRol));
    fb::Transaccion t(cx);
    fb::Consulta q(cx, t);
    q.add("insert into ZELVAN_ETIQUETADO_DET (ZELVAN_ETIQ_DET_ID, ID_TRANSACCION, ARTICULO_ID)");
    q.add("values (:n_id, 300, 1001) returning ZELVAN_ETIQ_DET_ID");
    struct Caso {
        QVariant insertado;
        QVariant guardado;
    };
    for (const Caso& c : {Caso{-1, 2}, Caso{QVariant(), QVariant()}, Caso{-1, 3}, Caso{55, 55},
                          Caso{0, 0}, Caso{-2, -2}}) {
        q.setParam("n_id", c.insertado);
        q.execSql();
        EXPECT_EQ(q.fieldByName("ZELVAN_ETIQ_DET_ID"), c.guardado) << c.insertado.toInt();
    }
}

TEST_F(EsquemaPropioTest, QuitarUnPermisoLoQuitaATodosLosUsuarios) {
    instalada();
    fb::Conexion cx(prueba::parametrosLocales(ruta, "CAJERO", kRol));
    fb::Transaccion t(cx);
    fb::Consulta q(cx, t);
    q.setSql(
        "execute block as begin "
        "insert into ZELVAN_ETIQUETADO_USER (USUARIO_ID, NOMBRE) values (1, 'CAJERO'); "
        "insert into ZELVAN_ETIQUETADO_USER (USUARIO_ID, NOMBRE) values (2, 'GERENTE'); "
        "insert into ZELVAN_ETIQUETADO_USER_PRIV values (1, 6); "
        "insert into ZELVAN_ETIQUETADO_USER_PRIV values (1, 7); "
        "insert into ZELVAN_ETIQUETADO_USER_PRIV values (2, 6); "
        "delete from ZELVAN_ETIQUETADO_IDPERMISOS where ID_PERMISO = 6; end");
    q.execSql();
    t.commit();
    EXPECT_EQ(filas(ruta, "select USUARIO_ID, ID_PERMISO from ZELVAN_ETIQUETADO_USER_PRIV"),
              QStringList{"1|7"});
}

TEST_F(EsquemaPropioTest, UnErrorFueraDeLosScriptsSeDevuelveConSuTexto) {
    fb::Conexion cx(prueba::parametrosLocales(dir.filePath("NO_EXISTE.fdb")));
    fb::Transaccion t(cx);
    const QString texto = EsquemaPropio().validarMetadatos(t, "SYSDBA");
    ASSERT_TRUE(texto.startsWith("Error al cargar metadatos.\r")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("NO_EXISTE.fdb")) << texto.toStdString();
}

TEST_F(EsquemaPropioTest, ExisteTablaBuscaPorPrefijoSinDistinguirMayusculas) {
    instalada();
    fb::Conexion cx(prueba::parametrosLocales(ruta));
    fb::Transaccion t(cx);
    struct Caso {
        const char* nombre;
        bool existe;
    };
    for (const Caso& c :
         {Caso{"ZELVAN_ETIQUETADO_CONF", true}, Caso{"zelvan_etiquetado_conf", true},
          Caso{"ZELVAN_ETIQ", true}, Caso{"ZELVAN_VENDEDORES_CONF", false},
          Caso{"ETIQUETADO_CONF", false}, Caso{"RDB$RELATIONS", false}})
        EXPECT_EQ(bd::existeTabla(t, c.nombre), c.existe) << c.nombre;
}

// The upgrade to 5 relies on the connection's close to commit its second script; if that
// work is lost the next start must bring the database to 5 all the same.
TEST_F(EsquemaPropioTest, UnaActualizacionA5PerdidaSeRepite) {
    empresa(kHastaV4);
    {
        fb::Conexion cx(prueba::parametrosLocales(ruta));
        fb::Transaccion t(cx);
        EXPECT_EQ(EsquemaPropio().validarMetadatos(t, "SYSDBA"), EsquemaPropio::kActualizado);
        t.rollback();
    }
    EXPECT_EQ(versionPropia(ruta), 4);
    EXPECT_EQ(validar(ruta), EsquemaPropio::kActualizado);
    EXPECT_EQ(versionPropia(ruta), 5);
    EXPECT_EQ(filas(ruta, "select count(*) from ZELVAN_ETIQUETADO_IDPERMISOS"), QStringList{"19"});
}

// A guard in the database refuses to change the label procedure: its replacement fails, the
// whole step is undone, the version stays and the message names the statement and the
// engine's reason. Once the guard is gone the next start runs the step again, and what was
// already there is still skipped.
TEST_F(EsquemaPropioTest, UnaActualizacionFallidaNoSubeLaVersionYSeRepite) {
    empresa(kHastaV6);
    // What the upgrade to 7 changes: the procedure, the list's columns, the generator.
    const auto estado = [this] {
        return filas(ruta,
                     "select rdb$procedure_source from rdb$procedures "
                     "where rdb$procedure_name = 'ZELVAN_ETIQUETADO_INFO'") +
               filas(ruta,
                     "select rdb$field_name from rdb$relation_fields "
                     "where rdb$relation_name = 'ZELVAN_ETIQUETADO_DET' order by 1") +
               filas(ruta,
                     "select count(*) from rdb$generators "
                     "where rdb$generator_name = 'ZELVAN_ETIQUETADO_ID'");
    };
    const QStringList antes = estado();
    prohibir(ruta, "ALTER PROCEDURE", "ZELVAN_ETIQUETADO_INFO",
             "ZELVAN_ETIQUETADO_INFO no se cambia hoy");
    {
        EsquemaPropio esquema;
        const QString texto = validar(ruta, "SYSDBA", &esquema);
        ASSERT_EQ(esquema.fallidas().size(), 1) << texto.toStdString();
        const auto& fallida = esquema.fallidas()[0];
        EXPECT_EQ(fallida.script, "fdActualizacion2_7");
        EXPECT_TRUE(fallida.fallida.sentencia.texto.startsWith(
            "CREATE OR ALTER PROCEDURE ZELVAN_ETIQUETADO_INFO"));
        EXPECT_TRUE(texto.startsWith("Error al cargar metadatos.\r")) << texto.toStdString();
        EXPECT_TRUE(texto.contains("no se cambia hoy")) << texto.toStdString();
        EXPECT_TRUE(texto.contains("CREATE OR ALTER PROCEDURE ZELVAN_ETIQUETADO_INFO"));
    }
    EXPECT_EQ(versionPropia(ruta), 6);
    EXPECT_EQ(estado(), antes) << "the step's other work stays undone";

    {
        fb::Conexion cx(prueba::parametrosLocales(ruta));
        fb::Transaccion t(cx);
        EXPECT_EQ(EsquemaPropio::pasoPendiente(t), EsquemaPropio::Paso::Version7);
    }
    ejecutar(ruta, "DROP TRIGGER PROHIBE");
    EsquemaPropio esquema;
    EXPECT_EQ(validar(ruta, "SYSDBA", &esquema), EsquemaPropio::kActualizado);
    EXPECT_EQ(versionPropia(ruta), 7);
    EXPECT_TRUE(esquema.fallidas().isEmpty());
    EXPECT_EQ(esquema.omitidas().size(), 1);
}

// The installation's second script fails (a table of that name left behind without the
// catalogue's columns): the settings table goes too, so the next start installs again rather
// than taking the database for one of version 3.
TEST_F(EsquemaPropioTest, UnaInstalacionFallidaSeRepiteAlSiguienteInicio) {
    empresa();
    ejecutar(ruta, "CREATE TABLE ZELVAN_ETIQUETADO_IDPERMISOS (ID_PERMISO INTEGER NOT NULL)");
    {
        fb::Conexion cx(prueba::parametrosLocales(ruta));
        fb::Transaccion t(cx);
        int configuracion = 0;
        const QString texto =
            EsquemaPropio().validarMetadatos(t, "SYSDBA", [&] { ++configuracion; });
        EXPECT_TRUE(texto.startsWith("Error al cargar metadatos.\r")) << texto.toStdString();
        EXPECT_TRUE(texto.contains("fdPermisos")) << texto.toStdString();
        EXPECT_TRUE(texto.contains("REFERENCIA")) << texto.toStdString();
        EXPECT_EQ(configuracion, 0);
    }
    {
        fb::Conexion cx(prueba::parametrosLocales(ruta));
        fb::Transaccion t(cx);
        EXPECT_EQ(EsquemaPropio::pasoPendiente(t), EsquemaPropio::Paso::Instalacion);
    }
    ejecutar(ruta, "DROP TABLE ZELVAN_ETIQUETADO_IDPERMISOS");
    EXPECT_EQ(validar(ruta), EsquemaPropio::kInstalado);
    EXPECT_EQ(versionPropia(ruta), 9);
    EXPECT_EQ(filas(ruta, "select count(*) from ZELVAN_ETIQUETADO_IDPERMISOS"), QStringList{"21"});
}

// Version 7 already holds everything the program reads and writes: its users go on working
// until SYSDBA starts the program, which adds the list table's indexes and gives the label data
// procedure the body a new installation has, and nothing else. A start after that, or the step
// repeated over indexes already there, changes nothing more.
TEST_F(EsquemaPropioTest, DesdeLaVersion7SysdbaAgregaLosIndicesYLosDemasSiguen) {
    version7();
    const QString kFilas =
        "select ZELVAN_ETIQ_DET_ID, ID_TRANSACCION, ARTICULO_ID from ZELVAN_ETIQUETADO_DET "
        "order by ARTICULO_ID";
    const QStringList filasAntes = filas(ruta, kFilas);
    const Esquema antes = describir(ruta);
    EXPECT_TRUE(antes.indices.isEmpty());
    {
        fb::Conexion cx(prueba::parametrosLocales(ruta));
        fb::Transaccion t(cx);
        EXPECT_EQ(EsquemaPropio::pasoPendiente(t), EsquemaPropio::Paso::Version8);
    }
    EXPECT_EQ(validar(ruta, "CAJERO"), "") << "a user who cannot run the step goes on";
    EXPECT_EQ(versionPropia(ruta), 7);

    EsquemaPropio esquema;
    EXPECT_EQ(validar(ruta, "SYSDBA", &esquema), EsquemaPropio::kActualizado);
    EXPECT_TRUE(esquema.omitidas().isEmpty());
    EXPECT_EQ(versionPropia(ruta), 8);
    Esquema despues = describir(ruta);
    EXPECT_EQ(despues.indices, kIndicesDet);
    despues.indices.clear();
    EXPECT_EQ(despues.columnasDet, antes.columnasDet) << "the column stays nullable, as it was";
    EXPECT_EQ(despues.cuerpo, antes.cuerpo);
    EXPECT_EQ(despues.llaves, antes.llaves);
    EXPECT_EQ(despues.permisos, antes.permisos);
    EXPECT_EQ(filas(ruta, kFilas), filasAntes);
    EXPECT_EQ(validar(ruta, "CAJERO"), "") << "the history's step waits for SYSDBA as well";

    ejecutar(ruta,
             "update ZELVAN_ETIQUETADO_CONF set VALOR_INT = 7 where CONFIGURACION = 'VERSION'");
    EsquemaPropio repetido;
    EXPECT_EQ(validar(ruta, "SYSDBA", &repetido), EsquemaPropio::kActualizado);
    EXPECT_EQ(repetido.omitidas().size(), 2);
    EXPECT_TRUE(repetido.fallidas().isEmpty());
    EXPECT_EQ(versionPropia(ruta), 8);
    EXPECT_EQ(indicesDet(ruta), kIndicesDet);
}

// The second index is refused: the first, made a moment before in the same transaction, goes
// too, and the version stays at 7 until a start after the cause is gone.
TEST_F(EsquemaPropioTest, UnPasoA8FallidoNoDejaIndicesNiSubeLaVersion) {
    version7();
    prohibir(ruta, "CREATE INDEX", "IDX_ZELVAN_ETIQ_DET_ID", "sin índices por ahora");
    EsquemaPropio esquema;
    const QString texto = validar(ruta, "SYSDBA", &esquema);
    ASSERT_EQ(esquema.fallidas().size(), 1) << texto.toStdString();
    EXPECT_EQ(esquema.fallidas()[0].script, "fdActualizacion2_8");
    EXPECT_TRUE(texto.startsWith("Error al cargar metadatos.\r")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("sin índices por ahora")) << texto.toStdString();
    EXPECT_EQ(versionPropia(ruta), 7);
    EXPECT_TRUE(indicesDet(ruta).isEmpty());

    ejecutar(ruta, "DROP TRIGGER PROHIBE");
    EXPECT_EQ(validar(ruta), EsquemaPropio::kActualizado);
    EXPECT_EQ(versionPropia(ruta), 8);
    EXPECT_EQ(indicesDet(ruta), kIndicesDet);
}

// Another workstation works on the list meanwhile: its uncommitted row keeps the engine from
// building the index at commit. The step is undone then and there, not left for the
// connection's close at program end to commit, and it goes through once the table is free.
TEST_F(EsquemaPropioTest, UnPasoA8ConLaTablaOcupadaSeDeshaceEntero) {
    version7();
    {
        fb::Conexion sysdba(prueba::parametrosLocales(ruta));
        fb::Transaccion ts(sysdba);
        {
            fb::Conexion otro(prueba::parametrosLocales(ruta, "CAJERO", kRol));
            fb::Transaccion t(otro);
            fb::Consulta q(otro, t);
            q.setSql(
                "insert into ZELVAN_ETIQUETADO_DET (ZELVAN_ETIQ_DET_ID, ID_TRANSACCION, "
                "ARTICULO_ID) values (-1, 302, 1001)");
            q.execSql();
            const QString texto = EsquemaPropio().validarMetadatos(ts, "SYSDBA");
            EXPECT_TRUE(texto.startsWith("Error al cargar metadatos.\r")) << texto.toStdString();
            EXPECT_TRUE(texto.contains("ZELVAN_ETIQUETADO_DET")) << texto.toStdString();
            t.rollback();
        }
        sysdba.cerrar();
    }
    EXPECT_EQ(versionPropia(ruta), 7);
    EXPECT_TRUE(indicesDet(ruta).isEmpty());
    EXPECT_EQ(validar(ruta), EsquemaPropio::kActualizado);
    EXPECT_EQ(versionPropia(ruta), 8);
}

// The history arrives as a step of its own: the users of version 8 go on until SYSDBA starts
// the program, which leaves the schema a new installation has, with the permission in the tree
// (granted to nobody yet) and the retention's setting. The step repeated over what it made
// finds everything there and changes nothing.
TEST_F(EsquemaPropioTest, DesdeLaVersion8SysdbaAgregaElHistorial) {
    version8();
    {
        fb::Conexion cx(prueba::parametrosLocales(ruta));
        fb::Transaccion t(cx);
        EXPECT_EQ(EsquemaPropio::pasoPendiente(t), EsquemaPropio::Paso::Version9);
    }
    EXPECT_EQ(validar(ruta, "CAJERO"), "") << "a user who cannot run the step goes on";
    EXPECT_EQ(versionPropia(ruta), 8);
    const QString kPrivilegios =
        "select ID_PERMISO from ZELVAN_ETIQUETADO_USER_PRIV where USUARIO_ID = 900 order by 1";
    const QStringList privilegios = filas(ruta, kPrivilegios);
    EXPECT_NE(describir(ruta).cuerpo, cuerpoInstalado);

    QTemporaryDir otro;
    const QString nueva = otro.filePath("NUEVA.fdb");
    prueba::crearEmpresaInstalada(nueva);
    const Esquema instalado = describir(nueva);
    for (int arranque = 1; arranque <= 2; ++arranque) {
        SCOPED_TRACE(arranque);
        EsquemaPropio esquema;
        EXPECT_EQ(validar(ruta, "SYSDBA", &esquema), EsquemaPropio::kActualizado);
        EXPECT_TRUE(esquema.fallidas().isEmpty());
        EXPECT_EQ(esquema.omitidas().isEmpty(), arranque == 1);
        EXPECT_EQ(versionPropia(ruta), 9);
        const Esquema subido = describir(ruta);
        EXPECT_EQ(subido.tablas, kTablas);
        EXPECT_EQ(subido.historial, instalado.historial);
        EXPECT_EQ(subido.llaves, instalado.llaves);
        EXPECT_EQ(subido.permisos, instalado.permisos);
        EXPECT_EQ(subido.indices, instalado.indices);
        EXPECT_EQ(subido.cuerpo, cuerpoInstalado);
        EXPECT_EQ(filas(ruta, kPermisoYDias), QStringList({"Historial de impresión|5", "365"}));
        EXPECT_EQ(filas(ruta, kPrivilegios), privilegios);
        ejecutar(ruta,
                 "update ZELVAN_ETIQUETADO_CONF set VALOR_INT = 8 where CONFIGURACION = 'VERSION'");
    }
}

// The date index is refused: the tables made a moment before go too, and the version stays at
// 8 until a start after the cause is gone.
TEST_F(EsquemaPropioTest, UnPasoA9FallidoNoDejaElHistorialNiSubeLaVersion) {
    version8();
    prohibir(ruta, "CREATE INDEX", "IDX_ZELVAN_ETIQ_HIST_FECHA", "sin historial por ahora");
    EsquemaPropio esquema;
    const QString texto = validar(ruta, "SYSDBA", &esquema);
    ASSERT_EQ(esquema.fallidas().size(), 1) << texto.toStdString();
    EXPECT_EQ(esquema.fallidas()[0].script, "fdActualizacion2_9");
    EXPECT_TRUE(texto.contains("sin historial por ahora")) << texto.toStdString();
    EXPECT_EQ(versionPropia(ruta), 8);
    EXPECT_EQ(describir(ruta).tablas.size(), 5);
    EXPECT_TRUE(filas(ruta, kPermisoYDias).isEmpty());

    ejecutar(ruta, "DROP TRIGGER PROHIBE");
    EXPECT_EQ(validar(ruta), EsquemaPropio::kActualizado);
    EXPECT_EQ(versionPropia(ruta), 9);
    EXPECT_EQ(describir(ruta).tablas, kTablas);
}
