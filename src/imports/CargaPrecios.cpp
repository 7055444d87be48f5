#include "CargaPrecios.h"

#include <algorithm>

#include "ArchivoLog.h"
#include "LibroExcel.h"
#include "fb/Transaccion.h"
#include "labels/Ocupado.h"
#include "labels/VentanaSalida.h"
#include "platform/ErrorTexto.h"
#include "platform/Ui.h"

namespace importaciones {

namespace {

QString ignorado(int n, const QString& motivo) {
    return QStringLiteral("IGNORADO,LINEA: %1,%2").arg(QString::number(n), motivo);
}

QString ignorado(const QString& articulo, int n, const QString& motivo) {
    // One substitution pass: a '%' in the article's name stays as it is.
    return QStringLiteral("IGNORADO,%1,LINEA: %2,%3").arg(articulo, QString::number(n), motivo);
}

// The engine's texts run over several lines; the log keeps one line per event.
QString lineaError(int n, const std::exception& e) {
    const QString texto = plataforma::textoError(e).simplified();
    return n > 0 ? QStringLiteral("ERROR,LINEA: %1,%2").arg(QString::number(n), texto)
                 : QStringLiteral("ERROR,%1").arg(texto);
}

// Hides the progress footer however the run ends.
class PieVisible {
public:
    explicit PieVisible(etiquetas::VentanaSalida& ventana) : ventana_(ventana) {
        ventana_.mostrarProgreso(true);
    }
    ~PieVisible() { ventana_.mostrarProgreso(false); }
    PieVisible(const PieVisible&) = delete;
    PieVisible& operator=(const PieVisible&) = delete;

private:
    etiquetas::VentanaSalida& ventana_;
};

}  // namespace

CargaPrecios::CargaPrecios(fb::Transaccion& transaccion, plataforma::Ui& ui,
                           etiquetas::Ocupado& ocupado, etiquetas::VentanaSalida& ventana,
                           const QLocale& configuracionRegional)
    : transaccion_(transaccion),
      ui_(ui),
      ocupado_(ocupado),
      ventana_(ventana),
      configuracion_(configuracionRegional),
      fdMoneda_(transaccion.conexion(), transaccion),
      fdMonedaLocal_(transaccion.conexion(), transaccion),
      fdListaNombre_(transaccion.conexion(), transaccion),
      fdListaClave_(transaccion.conexion(), transaccion),
      fdGuardar_(transaccion.conexion(), transaccion) {
    // A thousands separator is not part of the workstation's number format for a price.
    configuracion_.setNumberOptions(configuracion_.numberOptions() | QLocale::RejectGroupSeparator);

    fdMoneda_.add("select m.moneda_id from monedas m ");
    fdMoneda_.add("where m.nombre = :moneda");
    fdMonedaLocal_.add("select m.moneda_id from monedas m ");
    fdMonedaLocal_.add("where ES_MONEDA_LOCAL = 'S'");

    fdListaNombre_.add("SELECT E.precio_empresa_id FROM PRECIOS_EMPRESA E ");
    fdListaNombre_.add("WHERE E.nombre = :NOM_PRECIO");
    fdListaClave_.add("SELECT CS.elem_id  FROM claves_cat_sec CS ");
    fdListaClave_.add("WHERE CS.nombre_tabla = 'PRECIOS_EMPRESA' ");
    fdListaClave_.add("AND CS.clave = :C_CLAVE_PRECIO");

    // The article, its price in the list and the update or insert, as one block: through a
    // server each statement would be a round trip, and a workbook has thousands of rows. Same reads
    // and writes as the statements one by one: a key that exists wins over the name, a key
    // that does not falls back to it; -1 lets the database number a new price.
    fdGuardar_.setSql(QStringLiteral(R"(EXECUTE BLOCK (
  CLAVE_ARTICULO TYPE OF COLUMN CLAVES_ARTICULOS.CLAVE_ARTICULO = :CLAVE_ARTICULO,
  NOMBRE TYPE OF COLUMN ARTICULOS.NOMBRE = :NOMBRE,
  N_PRE_EMP_ID INTEGER = :N_PRE_EMP_ID,
  N_PRECIO DOUBLE PRECISION = :N_PRECIO,
  MONEDA_ID INTEGER = :MONEDA_ID,
  MARGEN DOUBLE PRECISION = :MARGEN)
RETURNS (ARTICULO_ID INTEGER)
AS
DECLARE N_PREC_ARTICULO_ID INTEGER;
BEGIN
  IF (CLAVE_ARTICULO IS NOT NULL) THEN
    SELECT FIRST 1 CL.ARTICULO_ID FROM CLAVES_ARTICULOS CL
     WHERE CL.CLAVE_ARTICULO = :CLAVE_ARTICULO
      INTO :ARTICULO_ID;
  IF (ARTICULO_ID IS NULL) THEN
    SELECT FIRST 1 A.ARTICULO_ID FROM ARTICULOS A
     WHERE A.NOMBRE = :NOMBRE
      INTO :ARTICULO_ID;
  IF (ARTICULO_ID IS NOT NULL) THEN
  BEGIN
    SELECT FIRST 1 PA.PRECIO_ARTICULO_ID FROM PRECIOS_ARTICULOS PA
     WHERE PA.ARTICULO_ID = :ARTICULO_ID
       AND PA.PRECIO_EMPRESA_ID = :N_PRE_EMP_ID
      INTO :N_PREC_ARTICULO_ID;
    IF (ROW_COUNT > 0) THEN
      UPDATE PRECIOS_ARTICULOS SET PRECIO = :N_PRECIO,
             MONEDA_ID = :MONEDA_ID,
             MARGEN = :MARGEN, FECHA_HORA_ULT_MODIF = 'NOW'
       WHERE PRECIO_ARTICULO_ID = :N_PREC_ARTICULO_ID;
    ELSE
      INSERT INTO PRECIOS_ARTICULOS (PRECIO_ARTICULO_ID, ARTICULO_ID, PRECIO_EMPRESA_ID,
                                     PRECIO, MONEDA_ID, MARGEN)
      VALUES (-1, :ARTICULO_ID, :N_PRE_EMP_ID, :N_PRECIO, :MONEDA_ID, :MARGEN);
  END
  SUSPEND;
END)"));
}

CargaPrecios::~CargaPrecios() = default;

QStringList CargaPrecios::ejecutar(const QString& ruta, const QString& rutaLog,
                                   const Registro& registrar) {
    etiquetas::MarcaOcupado marca(ocupado_.cargando);
    QStringList log;
    const auto anotar = [&](const QString& linea) {
        log.append(linea);
        registrar(linea);
    };
    monedas_.clear();
    monedaLocal_.reset();
    listas_.clear();

    int fila = 0;            // the row being applied; 0 between rows
    bool aplicando = false;  // the list's own pending work is committed: ours may be undone
    try {
        libro::LibroExcel libro(configuracion_);
        libro.abrir(ruta);
        const int filas = libro.filas();
        ventana_.setMaximoProgreso(std::max(filas, 0));
        ventana_.setPosicionProgreso(0);
        PieVisible pie(ventana_);

        if (transaccion_.active())
            transaccion_.commit();
        transaccion_.start();
        aplicando = true;

        for (int n = 1; n <= filas; ++n) {
            fila = n;
            const Fila datos = leer(libro, n);
            if (datos.b.isEmpty())
                break;
            if (const std::optional<QString> motivo = aplicar(datos))
                anotar(*motivo);
            fila = 0;
            ventana_.setPosicionProgreso(n);
            ui_.procesarEventos();
            if (ocupado_.atenderCancelacion()) {
                anotar(kCancelado);
                break;
            }
        }
        fila = 0;
        transaccion_.commit();
        aplicando = false;
        transaccion_.start();
        anotar(kTerminado);
        guardarLog(rutaLog, log);
    } catch (const std::exception& e) {
        if (aplicando)
            deshacer();
        anotar(lineaError(fila, e));
        throw;
    }
    return log;
}

// The error the user is shown is the one that ended the run: a rollback on a lost connection
// fails too, and the server undoes the work when the attachment goes.
void CargaPrecios::deshacer() {
    try {
        transaccion_.rollback();
    } catch (const std::exception&) {
    }
    try {
        transaccion_.start();
    } catch (const std::exception&) {
    }
}

CargaPrecios::Fila CargaPrecios::leer(const libro::LibroExcel& libro, int n) {
    const auto celda = [&](char columna) {
        return libro.texto(QStringLiteral("%1%2").arg(QLatin1Char(columna)).arg(n));
    };
    return {n, celda('A'), celda('B'), celda('C'), celda('D'), celda('E'), celda('F')};
}

std::optional<QString> CargaPrecios::aplicar(const Fila& f) {
    if (f.c.isEmpty() || f.d.isEmpty())
        return ignorado(f.n, QStringLiteral("FALTA ALGUN CAMPO OBLIGATORIO"));
    bool esNumero = false;
    const double precio = configuracion_.toDouble(f.d, &esNumero);
    if (!esNumero)
        return ignorado(f.n, QStringLiteral("PRECIO NO ES NUMERICO."));
    double margen = 0;
    if (!f.f.isEmpty()) {
        margen = configuracion_.toDouble(f.f, &esNumero);
        if (!esNumero)
            return ignorado(f.n, QStringLiteral("MARGEN NO ES NUMERICO."));
    }

    const std::optional<int> monedaId = moneda(f.e);
    if (!monedaId)
        return ignorado(f.b, f.n,
                        f.e.isEmpty() ? QStringLiteral("NO SE ENCONTRO MONEDA LOCAL")
                                      : QStringLiteral("MONEDA NO EXISTE"));
    const std::optional<int> listaId = listaPrecios(f.c);
    if (!listaId)
        return ignorado(f.b, f.n, QStringLiteral("PRECIO EMPRESA NO EXISTE"));
    if (!guardarPrecio(f.a, f.b, *listaId, precio, std::max(*monedaId, 1), margen))
        return ignorado(f.b, f.n, QStringLiteral("ARTICULO NO EXISTE"));
    return std::nullopt;
}

std::optional<int> CargaPrecios::buscar(fb::Consulta& q, const QString& columna,
                                        const QString& parametro, const QVariant& valor) {
    q.close();
    if (!parametro.isEmpty())
        q.setParam(parametro, valor);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return q.fieldByName(columna).toInt();
}

std::optional<int> CargaPrecios::moneda(const QString& nombre) {
    if (nombre.isEmpty()) {
        if (!monedaLocal_)
            monedaLocal_ = buscar(fdMonedaLocal_, "MONEDA_ID");
        return monedaLocal_;
    }
    if (const auto hallada = monedas_.constFind(nombre); hallada != monedas_.cend())
        return *hallada;
    const std::optional<int> id = buscar(fdMoneda_, "MONEDA_ID", "moneda", nombre);
    if (id)
        monedas_.insert(nombre, *id);
    return id;
}

// A list's name wins over another list's key.
std::optional<int> CargaPrecios::listaPrecios(const QString& nombreOClave) {
    if (const auto hallada = listas_.constFind(nombreOClave); hallada != listas_.cend())
        return *hallada;
    std::optional<int> id = buscar(fdListaNombre_, "PRECIO_EMPRESA_ID", "NOM_PRECIO", nombreOClave);
    if (!id)
        id = buscar(fdListaClave_, "ELEM_ID", "C_CLAVE_PRECIO", nombreOClave);
    if (id)
        listas_.insert(nombreOClave, *id);
    return id;
}

bool CargaPrecios::guardarPrecio(const QString& clave, const QString& nombre, int listaId,
                                 double precio, int monedaId, double margen) {
    fdGuardar_.close();
    // A blank key is not looked up: the name decides. A key or a name that the column could not
    // hold (too long, a character the database has no code for) names no article: it is looked
    // up as nothing rather than stopping the run.
    auto buscable = [this](const char* parametro, const QString& texto) {
        return texto.isEmpty() || !fdGuardar_.admite(QLatin1String(parametro), texto)
                   ? QVariant()
                   : QVariant(texto);
    };
    fdGuardar_.setParam("CLAVE_ARTICULO", buscable("CLAVE_ARTICULO", clave));
    fdGuardar_.setParam("NOMBRE", buscable("NOMBRE", nombre));
    fdGuardar_.setParam("N_PRE_EMP_ID", listaId);
    fdGuardar_.setParam("N_PRECIO", precio);
    fdGuardar_.setParam("MONEDA_ID", monedaId);
    fdGuardar_.setParam("MARGEN", margen);
    fdGuardar_.open();
    const QVariant articulo = fdGuardar_.fieldByName("ARTICULO_ID");
    return articulo.isValid() && !articulo.isNull();
}

}  // namespace importaciones
