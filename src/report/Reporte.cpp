/*
 * Runs a template into a Documento. Reporte loads and caches the template together with its script
 * engine and one ObjetoScript per object. It takes typed parameter values and gets rows from one
 * of three sources: the SQL view, a batch built from anticipated parameter sets, or rows the
 * caller gave. preparar() feeds each row to the data objects and then to the script, and Armado
 * places the detail band on pages and columns. Bar code symbols are cached per object and data. A
 * template must be loaded, by cargar or setPlantilla, before anything that reads plantilla(),
 * which throws otherwise.
 */
#include "Reporte.h"

#include <QDate>
#include <QFileInfo>
#include <cmath>

#include "ArchivoPlantilla.h"
#include "CodigoBarras.h"
#include "ErrorReporte.h"
#include "FormatoPantalla.h"
#include "LecturaLote.h"
#include "MotorScript.h"
#include "fb/Consulta.h"
#include "fb/Decimal.h"
#include "fb/ErrorBD.h"
#include "platform/SelloArchivo.h"

namespace reporte {

namespace {

// These are the variables that only terminar() can fill, because they need the final page count.
bool dependeDePagina(VariableSistema v) {
    return v == VariableSistema::NumeroPagina || v == VariableSistema::TotalPaginas ||
           v == VariableSistema::PaginaDeTotal;
}

// Converts a value given for a parameter to the parameter's type; `ok` tells whether it fits.
// NULL stays NULL.
QVariant comoTipo(TipoParametro tipo, const QVariant& v, bool* ok) {
    *ok = true;
    // Invalid or null input passes through unchanged, with `ok` left true.
    if (!v.isValid() || v.isNull())
        return v;
    switch (tipo) {
        case TipoParametro::Entero:
            // A Decimal is accepted only when converting it to scale 0 and back to its own scale
            // gives back an equal Decimal.
            if (v.typeId() == qMetaTypeId<fb::Decimal>()) {
                const fb::Decimal d = v.value<fb::Decimal>();
                const fb::Decimal entero = d.conEscala(0);
                *ok = entero.conEscala(d.escala) == d;
                return entero.valor;
            }
            // A whole double converts exactly: 3.0 gives 3. A fractional one such as 3.5 sets `ok`
            // false, and the 3 returned goes unused by the callers that check `ok`.
            if (v.typeId() == QMetaType::Double) {
                const double d = v.toDouble();
                *ok = d == std::floor(d);
                return qlonglong(d);
            }
            // Any other type is parsed from its trimmed text: " 42 " gives 42, while "4.2" fails.
            return v.toString().trimmed().toLongLong(ok);
        case TipoParametro::Decimal:
            if (v.typeId() == qMetaTypeId<fb::Decimal>())
                return v;
            return v.toString().trimmed().toDouble(ok);
        case TipoParametro::Texto:
            return v.toString();
        case TipoParametro::Fecha: {
            // Text must be an ISO yyyy-MM-dd date. Other types go through QVariant's date
            // conversion.
            const QDate d = v.typeId() == QMetaType::QString
                                ? QDate::fromString(v.toString(), Qt::ISODate)
                                : v.toDate();
            *ok = d.isValid();
            return d;
        }
        case TipoParametro::Logico:
            return v.toBool();
    }
    return v;
}

}  // namespace

// Lays the bands out: details down the column, columns across the page, a new page when the
// last column is full; the header on top of every page, the footer at its bottom.
class Reporte::Armado {
public:
    // The printable area is the page inside its margins. Column width example: an area 200 mm wide
    // with 3 columns and 5 mm gaps gives (200 − 10) / 3 ≈ 63.33 mm. The max() guard avoids
    // dividing by zero columns. Details go between arriba_ and abajo_, the space left by the
    // header and footer.
    Armado(Reporte& r, Documento& d) : r_(r), p_(d.plantilla()), doc_(d) {
        const Pagina& pg = p_.pagina;
        area_ = QRectF(pg.margenIzquierdo, pg.margenSuperior,
                       pg.ancho - pg.margenIzquierdo - pg.margenDerecho,
                       pg.alto - pg.margenSuperior - pg.margenInferior);
        anchoColumna_ =
            (area_.width() - (pg.columnas - 1) * pg.espacioColumnas) / std::max(1, pg.columnas);
        arriba_ = area_.top() + (p_.encabezado ? p_.encabezado->alto : 0);
        abajo_ = area_.bottom() - (p_.pie ? p_.pie->alto : 0);
    }

    // Called before the row's data reaches the objects, so a footer still shows the rows of
    // its own page.
    void hacerLugar() {
        if (!abierta_)
            return;
        const double eps = 1e-6;
        // The band fits when its bottom stays within abajo_. A column whose y_ is still at its top
        // accepts the band even when it is too tall, so an oversized detail prints instead of
        // skipping through empty columns.
        if (y_ + p_.detalle.alto <= abajo_ + eps || y_ <= arriba_ + eps)
            return;
        ++columna_;
        y_ = arriba_;
        // Past the last column the page closes. The next detail() opens a new page.
        if (columna_ >= p_.pagina.columnas)
            cerrarPagina();
    }

    void detalle() {
        if (!abierta_)
            abrirPagina();
        // Column n starts n column widths plus n gaps right of the area's left edge. Example:
        // column 1 of 63.33 mm columns with 5 mm gaps starts at left + 68.33.
        const QPointF origen(area_.left() + columna_ * (anchoColumna_ + p_.pagina.espacioColumnas),
                             y_);
        colocar(p_.detalle, origen);
        y_ += p_.detalle.alto;
    }

    void terminar() {
        if (abierta_)
            cerrarPagina();
        const int total = int(doc_.paginas.size());
        for (int i = 0; i < total; ++i) {
            for (Elemento& e : doc_.paginas[i].elementos) {
                const Objeto& o = *e.objeto;
                if (o.tipo != TipoObjeto::VariableSistema || !dependeDePagina(o.variable))
                    continue;
                // Page numbers follow the object's number format when it has one.
                auto numero = [&](int n) {
                    return o.formato.isEmpty() ? QString::number(n)
                                               : formatearNumero(o.formato, qint64(n), 0);
                };
                switch (o.variable) {
                    case VariableSistema::NumeroPagina:
                        e.texto = numero(i + 1);
                        break;
                    case VariableSistema::TotalPaginas:
                        e.texto = numero(total);
                        break;
                    default:
                        // The "Página x de y" form ignores the object's format.
                        e.texto = QStringLiteral("Página %1 de %2").arg(i + 1).arg(total);
                        break;
                }
            }
        }
    }

private:
    void abrirPagina() {
        doc_.paginas.append(PaginaDocumento{});
        abierta_ = true;
        columna_ = 0;
        y_ = arriba_;
        if (p_.encabezado)
            colocar(*p_.encabezado, area_.topLeft());
    }

    void cerrarPagina() {
        // The footer sits at the bottom of the area however far the details reached.
        if (p_.pie)
            colocar(*p_.pie, QPointF(area_.left(), area_.bottom() - p_.pie->alto));
        abierta_ = false;
    }

    void colocar(const Banda& banda, const QPointF& origen) {
        // Places into the last page, so a page must already be open.
        QVector<Elemento>& elementos = doc_.paginas.last().elementos;
        for (const Objeto& o : banda.objetos) {
            // cargarRecursos made an ObjetoScript for each object of every band, so this lookup
            // finds one for each object of the loaded template.
            const ObjetoScript* s = r_.porObjeto_.value(&o);
            if (!s->visible())
                continue;
            Elemento e;
            e.objeto = &o;
            // The script's box is relative to its band and is shifted here by the band's origin on
            // the page.
            e.caja = s->caja().translated(origen);
            e.color = s->colorTinta();
            switch (o.tipo) {
                case TipoObjeto::Variable:
                    // Text the script set directly wins. setValor clears that flag, so the value
                    // formatted with the object's format wins instead.
                    e.texto = s->textoPuesto() ? s->texto() : textoDeValor(s->valor(), o.formato);
                    break;
                case TipoObjeto::VariableSistema:
                    e.texto = variableSistema(o);
                    break;
                default:
                    e.texto = s->texto();
                    break;
            }
            if (esCodigo(o.tipo)) {
                // No data, no symbol: an empty lot prints nothing. A code that must print stays
                // on the page without its symbol, for the scan check to name.
                if (!e.texto.isEmpty())
                    e.simbolo = r_.simbolo(o, e.texto);
                else if (!codigoObligatorio(o))
                    continue;
            }
            elementos.append(std::move(e));
        }
    }

    QString variableSistema(const Objeto& o) {
        // Read once per document, and only by a template that prints it: the clock in local
        // time costs as much as a label's text.
        if (!momento_.isValid())
            momento_ = QDateTime::currentDateTime();
        switch (o.variable) {
            case VariableSistema::FechaImpresion:
                return o.formato.isEmpty() ? fechaCorta(momento_.date())
                                           : formatearFechaHora(o.formato, momento_);
            case VariableSistema::HoraImpresion:
                return formatearFechaHora(o.formato.isEmpty() ? QStringLiteral("tt") : o.formato,
                                          momento_);
            case VariableSistema::FechaHoraImpresion:
                return formatearFechaHora(
                    o.formato.isEmpty() ? QStringLiteral("ddddd tt") : o.formato, momento_);
            default:
                return {};  // page numbers: once the pages are known
        }
    }

    Reporte& r_;
    const Plantilla& p_;
    Documento& doc_;
    QRectF area_;
    double anchoColumna_ = 0;
    double arriba_ = 0;
    double abajo_ = 0;
    int columna_ = 0;
    double y_ = 0;
    bool abierta_ = false;
    QDateTime momento_;
};

Reporte::Reporte() {
    registrarSustitutosDeFuentes();
}

Reporte::~Reporte() = default;

const Plantilla& Reporte::plantilla() const {
    if (!recursos_)
        throw ErrorReporte(QStringLiteral("No hay una plantilla cargada."));
    // Callers get the template through this, so each of them fails with the same message when
    // nothing is loaded.
    return recursos_->plantilla;
}

void Reporte::fallar(const QString& que) const {
    // Always throws. The message reads: Plantilla "name": what went wrong.
    throw ErrorReporte(QStringLiteral("Plantilla \"%1\": %2.").arg(plantilla().nombre, que));
}

void Reporte::cargar(const QString& ruta) {
    // Asked for every label printed: a file with the stamp of the last load is not read again.
    const plataforma::SelloArchivo sello = plataforma::selloArchivo(ruta);
    // First test: same path and the same stamp on an existing file. Only the parameters go back to
    // their defaults.
    if (recursos_ && ruta == ruta_ && sello.existe() && sello == sello_) {
        reiniciarParametros();
        return;
    }
    QByteArray bytes = leerArchivoPlantilla(ruta);
    // Second test: the stamp changed but the bytes did not. The loaded template is kept and only
    // the stamp is refreshed.
    if (recursos_ && ruta == ruta_ && bytes == bytes_) {
        sello_ = sello;
        reiniciarParametros();
        return;
    }
    auto r = std::make_shared<RecursosPlantilla>();
    // State is cleared before parsing. If reading or compiling throws, no template stays loaded,
    // and because the path is also cleared the next call reads the file again.
    recursos_.reset();
    ruta_.clear();
    bytes_.clear();
    r->plantilla = leerPlantillaXml(bytes, QFileInfo(ruta).fileName());
    cargarRecursos(std::move(r));
    // Path, bytes and stamp are recorded only after a successful load.
    ruta_ = ruta;
    bytes_ = std::move(bytes);
    sello_ = sello;
}

void Reporte::reiniciarParametros() {
    // Each label starts from the template's defaults, so values set for an earlier label do not
    // carry over. Keys are upper case.
    parametros_.clear();
    for (const Parametro& prm : recursos_->plantilla.parametros)
        parametros_.insert(prm.nombre.toUpper(), prm.predeterminado);
}

void Reporte::setPlantilla(Plantilla plantilla) {
    auto r = std::make_shared<RecursosPlantilla>();
    // The path is cleared, so a later cargar always reads its file.
    recursos_.reset();
    ruta_.clear();
    bytes_.clear();
    r->plantilla = std::move(plantilla);
    cargarRecursos(std::move(r));
}

void Reporte::cargarRecursos(std::shared_ptr<RecursosPlantilla> r) {
    // Everything built for the previous template is dropped. That includes queries, the batch, and
    // the symbol cache, whose keys are addresses of the old template's objects.
    recursos_.reset();
    porObjeto_.clear();
    objetos_.clear();
    script_.reset();
    consulta_.reset();
    lote_.reset();
    consultasLote_.clear();
    simbolos_.clear();
    parametros_.clear();

    const Plantilla& p = r->plantilla;
    for (const Objeto* o : p.objetos())
        if (o->tipo == TipoObjeto::Imagen && !o->imagen.isEmpty())
            r->imagenes.insert(o, QImage::fromData(o->imagen));

    auto motor = std::make_unique<MotorScript>(limiteScriptMs_);
    motor->setTuberia(p.datos.tuberia);
    // Each object is exposed to the script under its name, and porObjeto_ maps its Objeto to that
    // view for Armado.
    for (const Objeto* o : p.objetos()) {
        auto s = std::make_unique<ObjetoScript>(*o);
        motor->exponer(o->nombre, s.get());
        porObjeto_.insert(o, s.get());
        objetos_.push_back(std::move(s));
    }
    // Compiling happens before recursos_ is set. A script error therefore throws and leaves no
    // template loaded.
    motor->compilar(p.script, p.nombre.isEmpty() ? QStringLiteral("(sin nombre)") : p.nombre);
    script_ = std::move(motor);
    recursos_ = std::move(r);
    reiniciarParametros();
}

void Reporte::setParametro(const QString& nombre, const QVariant& valor) {
    const Parametro* p = plantilla().parametro(nombre);
    if (!p)
        throw ErrorReporte(QStringLiteral("La plantilla \"%1\" no tiene el parámetro %2.")
                               .arg(plantilla().nombre, nombre));
    bool ok = false;
    // The value is converted to the declared type. A value that does not fit is refused and names
    // both the value and the parameter.
    const QVariant v = comoTipo(p->tipo, valor, &ok);
    if (!ok)
        throw ErrorReporte(QStringLiteral("Plantilla \"%1\": el valor \"%2\" no sirve para el "
                                          "parámetro %3.")
                               .arg(plantilla().nombre, valor.toString(), p->nombre));
    // The value is stored under the template's own name in upper case, so a lookup by any spelling
    // finds it.
    parametros_.insert(p->nombre.toUpper(), v);
}

QVariant Reporte::parametro(const QString& nombre) const {
    return parametros_.value(nombre.toUpper());
}

void Reporte::setConexion(fb::Conexion* conexion, fb::Transaccion* transaccion) {
    // A different connection or transaction invalidates the query and batch built on the old ones.
    // The same pair keeps them.
    if (conexion != conexion_ || transaccion != transaccion_) {
        consulta_.reset();
        lote_.reset();
        consultasLote_.clear();
    }
    conexion_ = conexion;
    transaccion_ = transaccion;
}

void Reporte::setFilas(const QStringList& columnas, const QVector<QVector<QVariant>>& filas) {
    // These rows are used only when the template has no SQL, or no connection was given (see
    // leerDatos).
    hayFilas_ = true;
    columnasDadas_ = columnas;
    filasDadas_ = filas;
}

void Reporte::anticipar(const QStringList& nombres, QVector<QVector<QVariant>> juegos) {
    // Any current batch is dropped, so the next leerAnticipadas builds one from these sets. Names
    // are upper-cased for matching.
    lote_.reset();
    nombresAnticipados_.clear();
    for (const QString& n : nombres) nombresAnticipados_.append(n.toUpper());
    anticipados_ = std::move(juegos);
}

std::optional<QVector<QVector<QVariant>>> Reporte::leerAnticipadas(const QStringList& nombres,
                                                                   const QVector<QVariant>& valores,
                                                                   QStringList* columnas) {
    // The batch is built only on the first call after anticipar. Later calls take from it.
    if (!lote_) {
        if (anticipados_.isEmpty())
            return std::nullopt;
        // Each set as its run will carry it: in the query's order, converted to the
        // parameters' types, a parameter not given at its default. The sets as given are
        // dropped: a list holds thousands. A template changed on disk during the run then
        // leaves its remaining labels to read their own rows.
        QVector<const Parametro*> parametros;
        QVector<int> posiciones;
        for (const QString& n : nombres) {
            // leerDatos has already refused undeclared query parameters, so this pointer is
            // non-null.
            parametros.append(plantilla().parametro(n));
            // -1 when the given sets do not carry this parameter, which then takes its default.
            posiciones.append(int(nombresAnticipados_.indexOf(n.toUpper())));
        }
        QVector<QVector<QVariant>> juegos;
        juegos.reserve(anticipados_.size());
        for (const QVector<QVariant>& dado : std::as_const(anticipados_)) {
            QVector<QVariant> juego(nombres.size());
            for (int i = 0; i < nombres.size(); ++i) {
                bool ok = false;
                juego[i] = posiciones[i] < 0
                               ? parametros[i]->predeterminado
                               : comoTipo(parametros[i]->tipo, dado.value(posiciones[i]), &ok);
            }
            juegos.append(std::move(juego));
        }
        anticipados_ = {};
        lote_ = std::make_unique<LecturaLote>(
            *conexion_, *transaccion_, plantilla().datos.sql, nombres,
            [this](const QString& columna) { return usaCampo(columna); }, std::move(juegos),
            consultasLote_);
    }
    return lote_->tomar(valores, columnas);
}

void Reporte::setLimiteScriptMs(int ms) {
    limiteScriptMs_ = ms;
    if (script_)
        script_->setLimiteMs(ms);
}

void Reporte::leerDatos(QStringList* columnas, QVector<QVector<QVariant>>* filas) {
    const Plantilla& p = plantilla();
    const bool haySql = !p.datos.sql.trimmed().isEmpty();
    // Source order: SQL with a connection, then rows given by the caller, then one empty row.
    if (haySql && conexion_ && transaccion_) {
        // The query is created once and reused for every label. Blobs are read only for columns
        // the template uses.
        if (!consulta_) {
            consulta_ = std::make_unique<fb::Consulta>(*conexion_, *transaccion_);
            consulta_->setSql(p.datos.sql);
            consulta_->setLeerBlob([this](const QString& columna) { return usaCampo(columna); });
        }
        try {
            // The previous result is closed before the parameters are bound again.
            consulta_->close();
            const QStringList nombres = consulta_->nombresParametros();
            QVector<QVariant> valores;
            for (const QString& n : nombres) {
                // Every parameter the query names must be declared. Its value is the one set, or
                // the default from reiniciarParametros.
                if (!p.parametro(n))
                    fallar(QStringLiteral("la consulta usa el parámetro :%1, que la plantilla no "
                                          "declara")
                               .arg(n));
                valores.append(parametros_.value(n.toUpper()));
            }
            // A batch answers without opening the query.
            if (auto leidas = leerAnticipadas(nombres, valores, columnas)) {
                *filas = std::move(*leidas);
                return;
            }
            for (int i = 0; i < nombres.size(); ++i) consulta_->setParam(nombres[i], valores[i]);
            consulta_->open();
        } catch (const fb::ErrorBD& e) {
            // Database errors reach the caller as ErrorReporte naming the template.
            fallar(QStringLiteral("la consulta de datos falló: %1").arg(e.mensaje()));
        }
        const fb::ConjuntoFilas& f = consulta_->filas();
        // Columns are appended, so the caller passes an empty list, as preparar does.
        for (const fb::Columna& c : f.columnas()) columnas->append(c.nombre);
        filas->reserve(f.filas());
        for (int i = 0; i < f.filas(); ++i) {
            QVector<QVariant> fila(columnas->size());
            for (int c = 0; c < columnas->size(); ++c) fila[c] = f.valor(i, c);
            filas->append(std::move(fila));
        }
        return;
    }
    if (hayFilas_) {
        *columnas = columnasDadas_;
        *filas = filasDadas_;
        return;
    }
    if (haySql)
        fallar(QStringLiteral("tiene una consulta de datos y no se le dio conexión"));
    filas->append(QVector<QVariant>());  // no data view: the detail prints once
}

// A data object bound to the column, or its name anywhere in the script (see
// MotorScript::setFila): a blob reached otherwise reads as empty.
bool Reporte::usaCampo(const QString& columna) const {
    for (const Objeto* o : plantilla().objetos())
        if (esDatos(o->tipo) && o->campo.compare(columna, Qt::CaseInsensitive) == 0)
            return true;
    return script_->nombra(columna);
}

std::shared_ptr<const Simbolo> Reporte::simbolo(const Objeto& o, const QString& datos) {
    // The key is the object's address plus its data, so a code that repeats across labels is
    // encoded once.
    const auto clave = qMakePair(&o, datos);
    if (const auto it = simbolos_.constFind(clave); it != simbolos_.constEnd())
        return *it;
    std::shared_ptr<const Simbolo> s;
    try {
        s = codificar(o.barras, datos);
    } catch (const ErrorCodificacion& e) {
        // Data may be a whole text field; the box shows its start, enough to find the row.
        constexpr int kMostrado = 40;
        // Example: data of 50 characters shows its first 40 followed by "…".
        const QString mostrado =
            datos.size() > kMostrado ? datos.left(kMostrado) + QStringLiteral("…") : datos;
        fallar(QStringLiteral("el dato \"%1\" del objeto \"%2\" no se puede codificar como %3 "
                              "(%4)")
                   .arg(mostrado, o.nombre, nombreSimbologia(o.barras.simbologia),
                        QString::fromUtf8(e.what())));
    }
    // The whole cache is dropped at 1024 entries, which keeps memory bounded on long runs.
    if (simbolos_.size() >= 1024)
        simbolos_.clear();
    simbolos_.insert(clave, s);
    return s;
}

Documento Reporte::preparar() {
    QStringList columnas;
    QVector<QVector<QVariant>> filas;
    leerDatos(&columnas, &filas);

    // Where each data object finds its field, checked once for the whole run.
    QVector<QPair<ObjetoScript*, int>> enlazados;
    for (const auto& s : objetos_) {
        // Each run starts from the template's values, so changes a script made in an earlier run
        // are gone.
        s->reiniciar();
        const Objeto& o = s->objeto();
        if (!esDatos(o.tipo))
            continue;
        if (o.campo.isEmpty())
            fallar(QStringLiteral("el objeto \"%1\" no muestra ningún campo; elíjalo en el "
                                  "diseñador")
                       .arg(o.nombre));
        int indice = -1;
        for (int c = 0; c < columnas.size(); ++c)
            if (columnas[c].compare(o.campo, Qt::CaseInsensitive) == 0) {
                indice = c;
                break;
            }
        // A missing field is an error only when there are rows to print. With no rows the index
        // stays -1 and nothing prints.
        if (indice < 0 && !filas.isEmpty())
            fallar(QStringLiteral("el objeto \"%1\" muestra el campo %2, que los datos no traen")
                       .arg(o.nombre, o.campo));
        enlazados.append({s.get(), indice});
    }

    Documento doc;
    doc.recursos = recursos_;
    Armado armado(*this, doc);
    for (const QVector<QVariant>& fila : filas) {
        // Room is made before the new row's text reaches the objects. A page closed here places
        // its footer with the previous row's values.
        armado.hacerLugar();
        for (const auto& [s, indice] : enlazados) {
            const Objeto& o = s->objeto();
            const QVariant v = fila.value(indice);
            // Codes get their value without the display format, so formatting cannot change the
            // encoded data.
            s->ponerTextoDeFila(esCodigo(o.tipo) ? textoDeValor(v) : textoDeValor(v, o.formato));
        }
        if (script_->tieneScript()) {
            // The script runs after the field text is set, so it can read and override it.
            script_->setFila(columnas, fila);
            script_->ejecutar();
        }
        armado.detalle();
    }
    // This closes the last page and fills the page numbers once the total is known.
    armado.terminar();
    return doc;
}

}  // namespace reporte
