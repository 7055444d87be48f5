/*
 * Imports articles into the catalogue on one transaction of its own, `fdArtTrans`, which every
 * query here runs on. `IniciarCorrida` commits what that transaction had pending, starts it again,
 * arms the rollback guard and empties the per-run caches; it must come before the other calls. The
 * resolvers turn sheet texts for line, currency and tax into ids, caching both hits and misses and
 * creating lines and groups when absent. New articles are only held in `retenidos_` by
 * `CrearArticulo`, and their keys and names count as taken at once. `GrabarYConfirmar` writes them
 * in groups and commits, while `Deshacer` drops them and rolls back.
 */
#include "CatalogoArticulos.h"

#include "PruebasTexto.h"
#include "SentenciaGrabar.h"
#include "database/Utilerias.h"
#include "fb/ErrorBD.h"

namespace importaciones {

namespace {

// Identifiers reserved from the generator at a time: one round trip serves many rows.
constexpr int kBloqueIds = 1000;

// Articles written per round trip when none is refused; a group's values stay well under the
// 64 KB the engine takes for one statement's parameters.
constexpr int kArticulosPorGrupo = 32;

// Keys and names asked about per round trip by Anticipar.
constexpr int kClavesPorConsulta = 200;
// These two counts also fix the widths of the CLAVES and NOMBRES results below, one character per
// parameter.
constexpr int kNombresPorConsulta = 100;

// Whether each key and each name is in the catalogue: one character per value, 'S' or 'N'.
// A NULL value is in none.
QString sentenciaExistentes() {
    QStringList entradas;
    QString claves;
    QString nombres;
    // Each parameter adds one call of its local function, whose 'S' or 'N' is appended in
    // parameter order, so character i of CLAVES answers K_i and character i of NOMBRES answers
    // N_i.
    for (int i = 0; i < kClavesPorConsulta; ++i) {
        entradas
            << QStringLiteral("K_%1 TYPE OF COLUMN CLAVES_ARTICULOS.CLAVE_ARTICULO = :K_%1").arg(i);
        claves += QStringLiteral("  CLAVES = CLAVES || CLAVE(:K_%1);\n").arg(i);
    }
    for (int i = 0; i < kNombresPorConsulta; ++i) {
        entradas << QStringLiteral("N_%1 TYPE OF COLUMN ARTICULOS.NOMBRE = :N_%1").arg(i);
        nombres += QStringLiteral("  NOMBRES = NOMBRES || NOMBRE(:N_%1);\n").arg(i);
    }
    // The parameters take the columns' own types, so a value is compared as the column compares
    // it. `Anticipar` checks a value against K_0 or N_0 before sending it, for that reason.
    return "EXECUTE BLOCK (\n  " + entradas.join(QStringLiteral(",\n  ")) +
           QStringLiteral(")\nRETURNS (CLAVES VARCHAR(%1), NOMBRES VARCHAR(%2))\nAS\n")
               .arg(kClavesPorConsulta)
               .arg(kNombresPorConsulta) +
           "DECLARE FUNCTION CLAVE (K TYPE OF COLUMN CLAVES_ARTICULOS.CLAVE_ARTICULO) RETURNS "
           "CHAR(1) AS\nBEGIN\n  IF (EXISTS(SELECT * FROM CLAVES_ARTICULOS WHERE CLAVE_ARTICULO "
           "= :K)) THEN RETURN 'S';\n  RETURN 'N';\nEND\n"
           "DECLARE FUNCTION NOMBRE (N TYPE OF COLUMN ARTICULOS.NOMBRE) RETURNS CHAR(1) AS\n"
           "BEGIN\n  IF (EXISTS(SELECT * FROM ARTICULOS WHERE NOMBRE = :N)) THEN RETURN 'S';\n"
           "  RETURN 'N';\nEND\nBEGIN\n  CLAVES = '';\n  NOMBRES = '';\n" +
           claves + nombres + "  SUSPEND;\nEND";
}

// Only a first character of S or s gives "S": "si" gives "S", while "", "No" and "yes" give "N".
QString bandera(const QString& texto) {
    return texto.left(1).toUpper() == QLatin1String("S") ? QStringLiteral("S")
                                                         : QStringLiteral("N");
}

// A key or a name as the catalogue's columns compare it (ES_ES_CI_AI): without case, accents
// or trailing blanks; ñ stays a letter of its own.
QString comoLaBase(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        // Ñ and ñ both become ñ before decomposing, since NFD would split them into n plus a tilde
        // that the next loop drops, making "año" equal "ano".
        if (c == QChar(0x00F1) || c == QChar(0x00D1)) {
            r += QChar(0x00F1);
            continue;
        }
        // Every other character is decomposed and loses its nonspacing marks, so "É" becomes "E".
        for (const QChar d : QString(c).normalized(QString::NormalizationForm_D))
            if (d.category() != QChar::Mark_NonSpacing)
                r += d;
    }
    while (r.endsWith(QLatin1Char(' '))) r.chop(1);
    return r.toCaseFolded();
}

}  // namespace

// All statements are bound to `fdArtTrans`, so lookups see the rows this run has inserted and not
// yet committed.
CatalogoArticulos::CatalogoArticulos(fb::Conexion& conexion, const QLocale& local,
                                     Bitacora bitacora)
    : fdArtTrans(conexion),
      local_(local),
      bitacora_(std::move(bitacora)),
      linea_(conexion, fdArtTrans),
      grupo_(conexion, fdArtTrans),
      insGrupo_(conexion, fdArtTrans),
      insLinea_(conexion, fdArtTrans),
      moneda_(conexion, fdArtTrans),
      monedaClave_(conexion, fdArtTrans),
      impuestoPct_(conexion, fdArtTrans),
      impuestoNombre_(conexion, fdArtTrans),
      impuestoClave_(conexion, fdArtTrans),
      impuestoId_(conexion, fdArtTrans),
      clave_(conexion, fdArtTrans),
      claveAlterna_(conexion, fdArtTrans),
      nombre_(conexion, fdArtTrans),
      existentes_(conexion, fdArtTrans),
      ids_(conexion, fdArtTrans),
      articulo_(conexion, fdArtTrans),
      grupoArticulos_(conexion, fdArtTrans),
      ping_(conexion, fdArtTrans) {
    // Lines and groups are matched by name without case; `ResolverLinea` also stores names in
    // upper case.
    linea_.add("select * from lineas_articulos l ");
    linea_.add("where UPPER(l.nombre) = UPPER(:c_nombre)");
    grupo_.add("select * from grupos_lineas g ");
    grupo_.add("where UPPER(g.nombre) = UPPER(:c_nombre)");
    // Groups and lines created here have no sales factor and are not hidden; their ids come from
    // `nuevoId`.
    insGrupo_.setSql(
        "INSERT INTO GRUPOS_LINEAS (GRUPO_LINEA_ID, NOMBRE, APLICAR_FACTOR_VENTA, FACTOR_VENTA, "
        "OCULTO) VALUES (:ID, :NOMBRE, 'N', 0, 'N')");
    insLinea_.setSql(
        "INSERT INTO LINEAS_ARTICULOS (LINEA_ARTICULO_ID, NOMBRE, APLICAR_FACTOR_VENTA, OCULTO, "
        "FACTOR_VENTA, GRUPO_LINEA_ID) VALUES (:ID, :NOMBRE, 'N', 'N', 0, :GRUPO)");
    moneda_.setSql("SELECT * FROM MONEDAS WHERE NOMBRE = :NOMBRE");
    monedaClave_.add("SELECT ELEM_ID FROM CLAVES_CAT_SEC ");
    monedaClave_.add("WHERE NOMBRE_TABLA ='MONEDAS' ");
    monedaClave_.add("AND CLAVE = :C_CLAVE_IMPTO");
    impuestoPct_.add("SELECT * FROM IMPUESTOS I WHERE I.pctje_impuesto =:N_PCTJE ");
    // The percentage and the name lookups are both limited to the same tax type.
    impuestoPct_.add("and I.tipo_impto_id = 44");
    // The name is bound to the parameter called N_PCTJE, so `ResolverImpuesto` passes the text
    // under that name.
    impuestoNombre_.add("SELECT * FROM IMPUESTOS I WHERE I.nombre =:N_PCTJE ");
    impuestoNombre_.add("and I.tipo_impto_id = 44");
    impuestoClave_.add("SELECT ELEM_ID FROM CLAVES_CAT_SEC WHERE NOMBRE_TABLA ='IMPUESTOS' ");
    impuestoClave_.add("AND CLAVE = :C_CLAVE_IMPTO");
    impuestoId_.setSql("SELECT * FROM IMPUESTOS I WHERE I.IMPUESTO_ID =:N_IMPUESTO_ID");
    clave_.add("SELECT * FROM claves_articulos ");
    clave_.add("where CLAVE_ARTICULO =:CLAVE_ARTICULO");
    // The same query as `clave_`, kept as a statement of its own; both share the `clavesEnBase_`
    // cache.
    claveAlterna_.setSql("SELECT * FROM claves_articulos where CLAVE_ARTICULO = :CLAVE_ARTICULO");
    nombre_.setSql("SELECT * FROM articulos where NOMBRE=:NOMBRE");
    existentes_.setSql(sentenciaExistentes());
    // gen_id advances the generator by the whole block and returns the last number reserved;
    // `nuevoId` hands out the numbers below it.
    ids_.setSql(QStringLiteral("SELECT gen_id(ID_CATALOGOS, %1) AS ULTIMO FROM RDB$DATABASE")
                    .arg(kBloqueIds));
    // The one-article statement serves `grabarUno`; the group statement writes
    // `kArticulosPorGrupo` articles in one execution.
    articulo_.setSql(sentenciaGrabar(1));
    grupoArticulos_.setSql(sentenciaGrabar(kArticulosPorGrupo));
    // Group parameter names are laid out article by article, p_j at index j × parameter count + k,
    // the order in which `GrabarYConfirmar` fills them.
    for (int j = 0; j < kArticulosPorGrupo; ++j)
        for (const QString& p : parametrosArticulo())
            nombresGrupo_ << p + QStringLiteral("_%1").arg(j);
    // Built once so that each `Anticipar` round trip does not rebuild 300 names.
    for (int i = 0; i < kClavesPorConsulta; ++i) nombresK_ << QStringLiteral("K_%1").arg(i);
    for (int i = 0; i < kNombresPorConsulta; ++i) nombresN_ << QStringLiteral("N_%1").arg(i);
    ping_.setSql("SELECT 1 FROM RDB$DATABASE");
}

CatalogoArticulos::~CatalogoArticulos() = default;

// The order matters: pending work is committed before the new start, and the guard is armed on the
// fresh transaction.
void CatalogoArticulos::IniciarCorrida() {
    if (fdArtTrans.active())
        fdArtTrans.commit();
    fdArtTrans.start();
    // A run that does not reach its commit stores nothing.
    deshacer_.emplace(fdArtTrans);
    // The caches are emptied because ids and answers from an earlier, possibly rolled-back run may
    // name rows that no longer exist.
    retenidos_.clear();
    clavesRetenidas_.clear();
    nombresRetenidos_.clear();
    clavesEnBase_.clear();
    nombresEnBase_.clear();
    lineas_.clear();
    monedas_.clear();
    impuestos_.clear();
}

// A text the parameter cannot hold (longer than the column, a character the database has no
// code for) names nothing there: not found, rather than a refusal that would end the run.
bool CatalogoArticulos::encuentra(fb::Consulta& consulta, const QString& parametro,
                                  const QVariant& valor) {
    // Closed first so the query runs again with the new value rather than keeping its previous
    // result.
    consulta.close();
    // Only text is checked against the parameter; numbers and ids go straight to the engine.
    if (valor.typeId() == QMetaType::QString && !consulta.admite(parametro, valor.toString()))
        return false;
    consulta.setParam(parametro, valor);
    consulta.open();
    // Callers read the result's fields from this first row right after a true answer.
    consulta.first();
    return !consulta.isEmpty();
}

// Hands out reserved numbers until the block runs out, then reserves another. Example: with the
// generator at 5000, the query returns 6000, so 5001 to 6000 are handed out before the next round
// trip.
int CatalogoArticulos::nuevoId() {
    if (siguienteId_ > ultimoId_) {
        ids_.close();
        ids_.open();
        ultimoId_ = ids_.fieldByName("ULTIMO").toInt();
        siguienteId_ = ultimoId_ - kBloqueIds + 1;
    }
    return siguienteId_++;
}

// Takes `linea` by reference and leaves it upper-cased and trimmed for the caller. A blank line
// gives 0, meaning no line.
int CatalogoArticulos::ResolverLinea(QString& linea, const QString& grupoLinea, int filaHoja) {
    if (linea.isEmpty())
        return 0;
    linea = linea.toUpper();
    // The trim and its alert come before the cache check, so a long name logs an ALERTA on every
    // row that uses it.
    if (linea.size() > kLargoLinea) {
        bitacora_("ALERTA\t" + linea + "\t" +
                  "NOMBRE ORIGINAL DE LINEA SE MODIFICO POR EXCEDER NUM CARACTERES");
        linea = recortar(linea, kLargoLinea);
    }
    // The cache is keyed by the final upper-cased, trimmed name, so variants that trim alike share
    // one id.
    if (const auto conocida = lineas_.constFind(linea); conocida != lineas_.constEnd())
        return *conocida;
    int id = 0;
    if (encuentra(linea_, "c_nombre", linea)) {
        id = linea_.fieldByName("LINEA_ARTICULO_ID").toInt();
    } else {
        // A new line whose group is blank goes under "SIN ASIGNAR", found or created like any
        // other group.
        QString grupo = grupoLinea.isEmpty() ? QStringLiteral("SIN ASIGNAR") : grupoLinea;
        grupo = grupo.toUpper();
        if (grupo.size() > kLargoLinea) {
            bitacora_("ALERTA\t" + grupo + "\t" +
                      "NOMBRE ORIGINAL DEL GRUPO SE MODIFICO POR EXCEDER NUM CARACTERES");
            grupo = recortar(grupo, kLargoLinea);
        }
        int grupoId = 0;
        if (encuentra(grupo_, "c_nombre", grupo)) {
            grupoId = grupo_.fieldByName("GRUPO_LINEA_ID").toInt();
        } else {
            grupoId = crearGrupo(grupo);
            bitacora_("NUEVO_GRUPO,\t" + grupo + "\t" + "LINEA:" + QString::number(filaHoja));
        }
        id = nuevoId();
        bitacora_("NUEVA_LINEA,\t" + linea + "\t" + "LINEA:" + QString::number(filaHoja));
        insLinea_.setParam("ID", id);
        insLinea_.setParam("NOMBRE", linea);
        // A group id of 0 is stored as NULL rather than as a group.
        insLinea_.setParam("GRUPO", grupoId > 0 ? QVariant(grupoId) : QVariant());
        insLinea_.execSql();
    }
    // Created lines are cached too, so a line new to this run is inserted once, however many rows
    // name it.
    lineas_.insert(linea, id);
    return id;
}

int CatalogoArticulos::crearGrupo(const QString& nombre) {
    const int id = nuevoId();
    insGrupo_.setParam("ID", id);
    insGrupo_.setParam("NOMBRE", nombre);
    insGrupo_.execSql();
    return id;
}

// A blank currency gives currency id 1 without a lookup; otherwise the name is tried first, then
// the key in CLAVES_CAT_SEC.
std::optional<int> CatalogoArticulos::ResolverMoneda(const QString& moneda) {
    if (moneda.isEmpty())
        return 1;
    if (const auto conocida = monedas_.constFind(moneda); conocida != monedas_.constEnd())
        return *conocida;
    std::optional<int> id;
    if (encuentra(moneda_, "NOMBRE", moneda))
        id = moneda_.fieldByName("MONEDA_ID").toInt();
    else if (encuentra(monedaClave_, "C_CLAVE_IMPTO", moneda))
        id = monedaClave_.fieldByName("ELEM_ID").toInt();
    // Misses are cached as an empty result as well, so an unknown currency costs one round trip
    // per run.
    monedas_.insert(moneda, id);
    return id;
}

// Tries, in order, the percentage (when the text is a number), the name, then a key whose element
// id must be an existing tax. Example: "16" is looked up as 16 percent, then as the name "16",
// then as the key "16".
Impuesto CatalogoArticulos::ResolverImpuesto(const QString& texto) {
    if (const auto conocido = impuestos_.constFind(texto); conocido != impuestos_.constEnd())
        return *conocido;
    Impuesto r;
    fb::Consulta* hallado = nullptr;
    // Only a number can be compared with the percentage column: the engine refuses to convert
    // a name, which would end the run.
    if (const auto pct = comoNumero(local_, texto); pct && encuentra(impuestoPct_, "N_PCTJE", *pct))
        hallado = &impuestoPct_;
    else if (encuentra(impuestoNombre_, "N_PCTJE", texto))
        hallado = &impuestoNombre_;
    else if (!encuentra(impuestoClave_, "C_CLAVE_IMPTO", texto))
        r.falla = Impuesto::Falla::NoExiste;
    else if (encuentra(impuestoId_, "N_IMPUESTO_ID", impuestoClave_.fieldByName("ELEM_ID")))
        hallado = &impuestoId_;
    else
        r.falla = Impuesto::Falla::ClaveSinImpuesto;
    // A failure leaves id and percentage as the default `Impuesto` has them; the result, failure
    // included, is cached by the exact text.
    if (hallado) {
        r.id = hallado->fieldByName("IMPUESTO_ID").toInt();
        r.porcentaje = hallado->fieldByName("PCTJE_IMPUESTO").toDouble();
    }
    impuestos_.insert(texto, r);
    return r;
}

// Held keys are compared in the catalogue's form, so a held "ABC" also blocks "abc " as the
// database would.
bool CatalogoArticulos::claveRetenida(const QString& clave) const {
    return clavesRetenidas_.contains(comoLaBase(clave));
}

bool CatalogoArticulos::nombreRetenido(const QString& nombre) const {
    return nombresRetenidos_.contains(comoLaBase(nombre));
}

// The cache is keyed by the raw text, not its catalogue form, so "abc" and "ABC" are each asked
// for once.
bool CatalogoArticulos::enBase(QHash<QString, bool>& sabidas, fb::Consulta& consulta,
                               const QString& parametro, const QString& valor) {
    if (const auto sabida = sabidas.constFind(valor); sabida != sabidas.cend())
        return *sabida;
    const bool hay = encuentra(consulta, parametro, valor);
    sabidas.insert(valor, hay);
    return hay;
}

// Held articles are checked first, since they are not in the database yet; main and alternate keys
// share both sets, so each is checked against every key.
bool CatalogoArticulos::ClaveTomada(const QString& clave) {
    return claveRetenida(clave) || enBase(clavesEnBase_, clave_, "CLAVE_ARTICULO", clave);
}

bool CatalogoArticulos::ClaveAlternaTomada(const QString& clave) {
    return claveRetenida(clave) || enBase(clavesEnBase_, claveAlterna_, "CLAVE_ARTICULO", clave);
}

bool CatalogoArticulos::NombreTomado(const QString& nombre) {
    return nombreRetenido(nombre) || enBase(nombresEnBase_, nombre_, "NOMBRE", nombre);
}

// Fills the database caches in bulk so that later `ClaveTomada` and `NombreTomado` calls answer
// without a round trip.
void CatalogoArticulos::Anticipar(const QStringList& claves, const QStringList& nombres) {
    // A text its column cannot hold is in no row: known without asking.
    const auto pendientes = [this](const QStringList& valores, QHash<QString, bool>& sabidas,
                                   const char* parametro) {
        QStringList r;
        for (const QString& v : valores) {
            // The provisional `false` inserted below also marks a value repeated in the same list,
            // so it is sent once; a value that fits is overwritten by the query's answer.
            if (v.isEmpty() || sabidas.contains(v))
                continue;
            if (existentes_.admite(QLatin1String(parametro), v))
                r << v;
            sabidas.insert(v, false);
        }
        return r;
    };
    // Every K_i and every N_i has the same type, so checking against the first stands for all.
    const QStringList porClave = pendientes(claves, clavesEnBase_, "K_0");
    const QStringList porNombre = pendientes(nombres, nombresEnBase_, "N_0");
    // Keys and names advance together. Example: 450 keys and 50 names take three round trips: keys
    // 0–199 with names 0–49, keys 200–399 alone, then keys 400–449.
    for (qsizetype c = 0, n = 0; c < porClave.size() || n < porNombre.size();
         c += kClavesPorConsulta, n += kNombresPorConsulta) {
        existentes_.close();
        // Slots past the end get NULL; their 'N' answers are never read.
        for (int i = 0; i < kClavesPorConsulta; ++i)
            existentes_.setParam(nombresK_[i],
                                 c + i < porClave.size() ? QVariant(porClave[c + i]) : QVariant());
        for (int i = 0; i < kNombresPorConsulta; ++i)
            existentes_.setParam(
                nombresN_[i], n + i < porNombre.size() ? QVariant(porNombre[n + i]) : QVariant());
        existentes_.open();
        const QString enClaves = existentes_.fieldByName("CLAVES").toString();
        const QString enNombres = existentes_.fieldByName("NOMBRES").toString();
        // Only characters for real values are read; a missing character gives an empty `mid`,
        // taken as not found.
        for (int i = 0; i < kClavesPorConsulta && c + i < porClave.size(); ++i)
            clavesEnBase_.insert(porClave[c + i], enClaves.mid(i, 1) == QLatin1String("S"));
        for (int i = 0; i < kNombresPorConsulta && n + i < porNombre.size(); ++i)
            nombresEnBase_.insert(porNombre[n + i], enNombres.mid(i, 1) == QLatin1String("S"));
    }
}

// Writes nothing to the database: it builds the article's values, reserves its ids and holds the
// article for `GrabarYConfirmar`. `a` is taken by value because the location may be trimmed.
void CatalogoArticulos::CrearArticulo(ArticuloNuevo a, int linea, const Impuesto& impuesto,
                                      int moneda) {
    Retenido r{a.filaHoja, {}};
    auto& v = r.valores;
    // `numero` is for required figures; `numeroOCero` turns a blank or non-numeric text into 0.
    const auto numero = [&](const QString& texto) { return numeroObligado(local_, texto); };
    const auto numeroOCero = [&](const QString& texto) {
        return comoNumero(local_, texto).value_or(0);
    };
    // The sheet may give prices with the tax in them; the ERP stores them without.
    const bool conImpuesto = a.preciosConImpuesto == QLatin1String("S");
    const auto neto = [&](const QString& texto) {
        const double precio = numero(texto);
        // Example: a price of 116 with a 16 percent tax is stored as 116 / 1.16 = 100.
        return conImpuesto ? precio / (1 + impuesto.porcentaje / 100) : precio;
    };

    // Each row the article needs gets its own id; optional rows (alternate key, list price,
    // minimum, level) take one only when they are stored.
    v["ARTICULO_ID"] = nuevoId();
    v["NOMBRE"] = a.nombre;
    v["ES_ALMACENABLE"] = bandera(a.esAlmacenable);
    v["ES_JUEGO"] = bandera(a.esJuego);
    // A blank status is an active article.
    const QString estatus = a.estatus.isEmpty() ? QStringLiteral("A") : a.estatus;
    v["ESTATUS"] = estatus;
    // Suspension date and cause are stored only for an article that is not active.
    if (estatus != QLatin1String("A")) {
        v["FECHA_SUSP"] = bd::FechaString(a.fechaSuspension);
        v["CAUSA_SUSP"] = a.causaSuspension;
    }
    if (linea > 0)
        v["LINEA_ARTICULO_ID"] = linea;
    v["UNIDAD_VENTA"] = a.unidadVenta;
    v["UNIDAD_COMPRA"] = a.unidadCompra;
    v["CONTENIDO"] = comoNumero(local_, a.contenido).value_or(1);
    v["PESO"] = numeroOCero(a.peso);
    v["ES_PESO_VARIABLE"] = bandera(a.esPesoVariable);
    const QString seguimiento = a.seguimiento.toUpper();
    // Any tracking other than L or S, blank included, is stored as N.
    v["SEGUIMIENTO"] = seguimiento == QLatin1String("L") || seguimiento == QLatin1String("S")
                           ? seguimiento
                           : QStringLiteral("N");
    // Warranty days are stored only for a whole number above zero.
    if (const auto dias = comoEntero(local_, a.diasGarantia); dias && *dias > 0)
        v["DIAS_GARANTIA"] = *dias;
    const bool importado = bandera(a.esImportado) == QLatin1String("S");
    v["ES_IMPORTADO"] = importado ? "S" : "N";
    // The always-imported flag and the tariff are read only for an imported article; otherwise
    // they are N and 0.
    v["ES_SIEMPRE_IMPORTADO"] = importado ? bandera(a.siempreImportado) : QStringLiteral("N");
    v["PCTJE_ARANCEL"] = importado ? numero(a.arancel) : 0.0;
    v["ES_PRECIO_VARIABLE"] = bandera(a.esPrecioVariable);
    // Zero or blank: the article has no sales factor.
    const double factor = comoNumero(local_, a.factorVenta).value_or(0);
    v["APLICAR_FACTOR_VENTA"] = factor != 0 ? "S" : "N";
    v["FACTOR_VENTA"] = factor;
    v["RED_PRECIO_CON_IMPTO"] = conImpuesto ? "S" : "N";
    v["FACTOR_RED"] = conImpuesto ? 0.01 : 0.0;

    v["CLAVE_ID"] = nuevoId();
    v["CLAVE"] = a.clave;
    // The comparison is exact, so an alternate "abc" beside a main key "ABC" is stored as a second
    // key.
    if (!a.claveAlterna.isEmpty() && a.claveAlterna != a.clave) {
        v["CLAVE2_ID"] = nuevoId();
        v["CLAVE2"] = a.claveAlterna;
    }
    v["IMPUESTO_ART_ID"] = nuevoId();
    v["IMPUESTO_ID"] = impuesto.id;
    v["MONEDA_ID"] = moneda;
    if (!a.precioLista.isEmpty()) {
        v["LISTA_ID"] = nuevoId();
        v["LISTA"] = neto(a.precioLista);
        v["MARGEN"] = numeroOCero(a.margen);
        v["MARKUP"] = numeroOCero(a.markup);
    }
    if (!a.precioMinimo.isEmpty()) {
        v["MINIMO_ID"] = nuevoId();
        v["MINIMO"] = neto(a.precioMinimo);
    }
    // A stock level row is made when any of its four values is given.
    if (!a.localizacion.isEmpty() || !a.maximo.isEmpty() || !a.reorden.isEmpty() ||
        !a.inventarioMinimo.isEmpty()) {
        if (a.localizacion.size() > kLargoLocalizacion) {
            bitacora_("ALERTA\t" + a.localizacion + "\t" +
                      "LA LOCALIZACION ES MAYOR A 15 CARACTERES");
            a.localizacion = recortar(a.localizacion, kLargoLocalizacion);
        }
        v["NIVEL_ID"] = nuevoId();
        v["LOCALIZACION"] = a.localizacion;
        v["MAXIMO"] = numero(a.maximo);
        v["REORDEN"] = numero(a.reorden);
        v["INV_MINIMO"] = numero(a.inventarioMinimo);
    }
    if (!a.claveSat.isEmpty())
        v["CLAVE_SAT"] = a.claveSat;
    // The held keys and name block later rows of the same run, in catalogue form, before any of
    // them reaches the database.
    clavesRetenidas_.insert(comoLaBase(a.clave));
    if (v.contains("CLAVE2"))
        clavesRetenidas_.insert(comoLaBase(a.claveAlterna));
    nombresRetenidos_.insert(comoLaBase(a.nombre));
    retenidos_.append(std::move(r));
}

// Writes full groups of `kArticulosPorGrupo`, then the remainder one by one, and commits. Example:
// 70 held articles go as two groups and six single writes, with `seguir` told 32, 64 and 70.
std::optional<QList<Rechazo>> CatalogoArticulos::GrabarYConfirmar(
    const std::function<bool(int grabados)>& seguir) {
    QList<Rechazo> rechazos;
    qsizetype i = 0;
    const QStringList& parametros = parametrosArticulo();
    for (; i + kArticulosPorGrupo <= retenidos_.size(); i += kArticulosPorGrupo) {
        for (int j = 0; j < kArticulosPorGrupo; ++j)
            for (qsizetype k = 0; k < parametros.size(); ++k)
                grupoArticulos_.setParam(nombresGrupo_[j * parametros.size() + k],
                                         retenidos_[i + j].valores.value(parametros[k]));
        // An error from `comprobarConexion` is not caught here and leaves the method, uncommitted.
        bool escrito = false;
        try {
            grupoArticulos_.execSql();
            escrito = true;
        } catch (const fb::ErrorBD&) {
            comprobarConexion();
        }
        // Some article of the group was refused: one by one, to store the others and to tell
        // which it was and why.
        if (!escrito)
            for (int j = 0; j < kArticulosPorGrupo; ++j) grabarUno(retenidos_[i + j], rechazos);
        // A false from `seguir` returns without committing and keeps the held articles, for
        // `Deshacer`.
        if (!seguir(int(i + kArticulosPorGrupo)))
            return std::nullopt;
    }
    for (; i < retenidos_.size(); ++i) grabarUno(retenidos_[i], rechazos);
    if (!seguir(int(retenidos_.size())))
        return std::nullopt;
    retenidos_.clear();
    // Requires the guard armed by `IniciarCorrida`.
    deshacer_->confirmar();
    return rechazos;
}

// A refused article is added to `rechazos` and the run goes on; an absent value is taken as an
// empty QVariant.
void CatalogoArticulos::grabarUno(const Retenido& r, QList<Rechazo>& rechazos) {
    const QString nombre = r.valores.value("NOMBRE").toString();
    const QString clave = r.valores.value("CLAVE").toString();
    // Told here in the column's own terms: the engine would name the statement's parameter.
    if (const std::optional<QString> excedido = textoExcedido(r.valores)) {
        rechazos.append({r.linea, nombre, clave, *excedido});
        return;
    }
    for (const QString& p : parametrosArticulo()) articulo_.setParam(p, r.valores.value(p));
    try {
        articulo_.execSql();
    } catch (const fb::ErrorBD& e) {
        comprobarConexion();
        // The engine's message is kept, with its whitespace collapsed onto one line.
        rechazos.append({r.linea, nombre, clave, e.mensaje().simplified()});
    }
}

// A trivial query; it is run after a refused write, and any error it raises is left to the caller.
void CatalogoArticulos::comprobarConexion() {
    ping_.close();
    ping_.open();
}

// Clears only the held articles; the database caches wait for the next `IniciarCorrida`. There is
// no rollback when no run was ever started.
void CatalogoArticulos::Deshacer() {
    retenidos_.clear();
    clavesRetenidas_.clear();
    nombresRetenidos_.clear();
    if (deshacer_)
        deshacer_->deshacer();
}

}  // namespace importaciones
