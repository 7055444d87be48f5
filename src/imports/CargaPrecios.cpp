/*
 * Loads a price list from a workbook where each row gives a key (A), name (B), list (C), price
 * (D), currency (E) and margin (F). ejecutar reads rows until B is blank, and revisar turns each
 * into an Envio or a reason to skip it. Rows gather in entradas_, in sheet order, until
 * filasPorBloque_ are held. aplicarBloque then sends them as one block statement, or row by row
 * when the block is refused. The work runs in its own transaction, undone on an error. fila_ holds
 * the sheet row an error line names, 0 when none.
 */
#include "CargaPrecios.h"

#include <algorithm>
#include <utility>

#include "ArchivoLog.h"
#include "BloquePrecios.h"
#include "PruebasTexto.h"
#include "fb/DeshacerAlSalir.h"
#include "fb/ErrorBD.h"
#include "fb/Transaccion.h"
#include "labels/CorridaLarga.h"
#include "labels/Ocupado.h"
#include "labels/VentanaSalida.h"
#include "libro/LibroExcel.h"
#include "platform/ErrorTexto.h"
#include "platform/Ui.h"

namespace importaciones {

namespace {

// For example: "IGNORADO,LINEA: 7,FALTA ALGUN CAMPO OBLIGATORIO".
QString ignorado(int n, const QString& motivo) {
    return QStringLiteral("IGNORADO,LINEA: %1,%2").arg(QString::number(n), motivo);
}

QString ignorado(const QString& articulo, int n, const QString& motivo) {
    // One substitution pass: a '%' in the article's name stays as it is.
    return QStringLiteral("IGNORADO,%1,LINEA: %2,%3").arg(articulo, QString::number(n), motivo);
}

// The engine's texts run over several lines; the log keeps one line per event.
QString lineaError(int n, const std::exception& e) {
    // simplified turns line breaks and runs of spaces into single spaces.
    const QString texto = plataforma::textoError(e).simplified();
    // A row of 0 means the error belongs to no row, such as opening the workbook.
    return n > 0 ? QStringLiteral("ERROR,LINEA: %1,%2").arg(QString::number(n), texto)
                 : QStringLiteral("ERROR,%1").arg(texto);
}

}  // namespace

CargaPrecios::CargaPrecios(fb::Transaccion& transaccion, plataforma::Ui& ui,
                           etiquetas::Ocupado& ocupado, etiquetas::VentanaSalida& ventana,
                           const QLocale& configuracionRegional, int filasPorBloque)
    : transaccion_(transaccion),
      ui_(ui),
      ocupado_(ocupado),
      ventana_(ventana),
      configuracion_(lecturaNumeros(configuracionRegional)),
      filasPorBloque_(std::max(filasPorBloque, 1)),
      fdMoneda_(transaccion.conexion(), transaccion),
      fdMonedaLocal_(transaccion.conexion(), transaccion),
      fdListaNombre_(transaccion.conexion(), transaccion),
      fdListaClave_(transaccion.conexion(), transaccion),
      fdBloque_(transaccion.conexion(), transaccion),
      fdFila_(transaccion.conexion(), transaccion) {
    fdMoneda_.add("select m.moneda_id from monedas m ");
    fdMoneda_.add("where m.nombre = :moneda");
    fdMonedaLocal_.add("select m.moneda_id from monedas m ");
    // This query takes no parameter and serves rows whose currency is blank.
    fdMonedaLocal_.add("where ES_MONEDA_LOCAL = 'S'");

    fdListaNombre_.add("SELECT E.precio_empresa_id FROM PRECIOS_EMPRESA E ");
    fdListaNombre_.add("WHERE E.nombre = :NOM_PRECIO");
    // A list can also be given by its key in claves_cat_sec.
    fdListaClave_.add("SELECT CS.elem_id  FROM claves_cat_sec CS ");
    fdListaClave_.add("WHERE CS.nombre_tabla = 'PRECIOS_EMPRESA' ");
    fdListaClave_.add("AND CS.clave = :C_CLAVE_PRECIO");

    // Both statements are built once per object: the full chunk and the one-row fallback.
    fdBloque_.setSql(sentenciaPrecios(filasPorBloque_));
    fdFila_.setSql(sentenciaPrecios(1));
}

CargaPrecios::~CargaPrecios() = default;

QStringList CargaPrecios::ejecutar(const QString& ruta, const QString& carpetaLog,
                                   const Registro& registrar) {
    etiquetas::CorridaLarga corrida(ocupado_, ocupado_.cargando, ventana_, ui_);
    QStringList log;
    // Lines given to anotar go both into the saved file and to the caller.
    const Registro anotar = [&](const QString& linea) {
        log.append(linea);
        registrar(linea);
    };
    // Caches and pending rows are cleared, so a second call starts fresh.
    monedas_.clear();
    monedaLocal_.reset();
    listas_.clear();
    entradas_.clear();
    envios_.clear();
    fila_ = 0;

    try {
        // The folder is checked before the workbook is read or anything changes.
        exigirCarpetaLog(carpetaLog, kArchivoLog);
        libro::LibroExcel libro(configuracion_);
        libro.abrir(ruta);
        const int filas = libro.filas();
        corrida.contar(filas, QStringLiteral("filas"));

        // The list's own pending work is committed first, so ours alone is undone on an error.
        if (transaccion_.active())
            transaccion_.commit();
        transaccion_.start();
        // Until confirmar is reached, leaving this scope by an exception undoes what was written.
        fb::DeshacerAlSalir deshacer(transaccion_, fb::DeshacerAlSalir::Despues::Iniciar);

        for (int n = 1; n <= filas; ++n) {
            const Fila datos = leer(libro, n);
            // A blank B ends the read, even when rows follow.
            if (datos.b.isEmpty())
                break;
            Envio envio;
            std::optional<QString> motivo;
            // While revisar runs, a lookup's database error names this row.
            fila_ = n;
            try {
                motivo = revisar(datos, envio);
            } catch (const std::exception&) {
                // The rows before it come first, as they would one by one.
                aplicarBloque(anotar);
                // aplicarBloque leaves fila_ at 0, so the failing row is named again.
                fila_ = n;
                throw;
            }
            fila_ = 0;
            if (motivo) {
                // A skipped row keeps its place with -1, so its line is logged in order among the
                // sent rows.
                entradas_.append({n, *motivo, -1});
            } else {
                // This is the row's index into envios_, and so into HALLADOS.
                entradas_.append({n, {}, int(envios_.size())});
                envios_.append(std::move(envio));
            }
            // Skipped rows count toward the chunk too. With 32 per chunk and 70 rows, chunks go
            // after rows 32, 64 and 70.
            if (entradas_.size() < filasPorBloque_ && n < filas)
                continue;
            aplicarBloque(anotar);
            // Progress advances by the rows since the last report. A cancel stops after the chunk
            // already applied, and those rows are committed below.
            if (!corrida.avanzar(n - corrida.hechas())) {
                anotar(kCancelado);
                break;
            }
        }
        // Sends what remains after a blank B or a cancel.
        aplicarBloque(anotar);
        deshacer.confirmar();
        // After the commit the transaction is started again.
        transaccion_.start();
        anotar(kTerminado);
        // The saved-path line goes only to registrar, not into the file it names.
        registrar(lineaLogGuardado(guardarLog(carpetaLog, kArchivoLog, log)));
    } catch (const std::exception& e) {
        // The error line is passed on but no file is saved, and the exception goes on to the
        // caller.
        anotar(lineaError(fila_, e));
        throw;
    }
    return log;
}

void CargaPrecios::aplicarBloque(const Registro& anotar) {
    // The pending lists are taken and emptied first, so an exception below leaves nothing stale
    // for a later call.
    const QList<Entrada> entradas = std::exchange(entradas_, {});
    const QList<Envio> envios = std::exchange(envios_, {});
    // More than one row goes as one execution. The engine undoes a statement that fails as a
    // whole, so a refused chunk leaves nothing behind and its rows run again one by one below,
    // which stops at the row the database refuses and names it.
    QString hallados;
    // A single row goes straight to the one-row statement.
    if (envios.size() > 1) {
        fila_ = envios.first().n;
        try {
            // The block always binds filasPorBloque_ rows. For a last chunk of 6 out of 32, rows 6
            // to 31 are NULL and only the first 6 results are read.
            hallados = enviar(fdBloque_, filasPorBloque_, envios.constData(), envios.size());
        } catch (const fb::ErrorBD&) {
            hallados.clear();
        }
        fila_ = 0;
    }
    for (const Entrada& e : entradas) {
        if (e.envio < 0) {
            anotar(e.linea);
            continue;
        }
        const Envio& envio = envios[e.envio];
        QChar hallado;
        // An empty result means one row or a refused block: each row goes alone, and a database
        // error there names the row.
        if (hallados.isEmpty()) {
            fila_ = e.n;
            hallado = enviar(fdFila_, 1, &envio, 1).at(0);
            fila_ = 0;
        } else {
            // The chunk was bound in envios order, so the envio index is also the result's
            // position.
            hallado = hallados.at(e.envio);
        }
        // Anything but 'S' is logged as an article not found.
        if (hallado != QLatin1Char('S'))
            anotar(ignorado(envio.articulo, e.n, QStringLiteral("ARTICULO NO EXISTE")));
    }
}

QString CargaPrecios::enviar(fb::Consulta& q, int filas, const Envio* envios, qsizetype cuantos) {
    // Closing lets the prepared statement be run again with new values.
    q.close();
    for (int i = 0; i < filas; ++i) {
        const QString n = QString::number(i);
        // Rows past cuantos get NULL in every parameter. With key and name both NULL, GUARDAR
        // finds no article and changes nothing.
        const Envio* e = i < cuantos ? &envios[i] : nullptr;
        q.setParam("CLAVE_" + n, e ? e->clave : QVariant());
        q.setParam("NOMBRE_" + n, e ? e->nombre : QVariant());
        q.setParam("LISTA_" + n, e ? QVariant(e->lista) : QVariant());
        q.setParam("PRECIO_" + n, e ? QVariant(e->precio) : QVariant());
        q.setParam("MONEDA_" + n, e ? QVariant(e->moneda) : QVariant());
        q.setParam("MARGEN_" + n, e ? QVariant(e->margen) : QVariant());
    }
    q.open();
    const QString hallados = q.fieldByName("HALLADOS").toString();
    // The count must match the rows bound, one character each.
    if (hallados.size() != filas)
        throw plataforma::ErrorTexto(
            QStringLiteral("El servidor respondió %1 resultados para %2 filas de precios.")
                .arg(hallados.size())
                .arg(filas));
    return hallados;
}

CargaPrecios::Fila CargaPrecios::leer(const libro::LibroExcel& libro, int n) {
    const auto celda = [&](char columna) {
        // For column 'D' and row 12 the cell is "D12".
        return libro.texto(QStringLiteral("%1%2").arg(QLatin1Char(columna)).arg(n));
    };
    return {n, celda('A'), celda('B'), celda('C'), celda('D'), celda('E'), celda('F')};
}

std::optional<QString> CargaPrecios::revisar(const Fila& f, Envio& envio) {
    // The list (C) and price (D) are required. The key, currency and margin may be blank.
    if (f.c.isEmpty() || f.d.isEmpty())
        return ignorado(f.n, QStringLiteral("FALTA ALGUN CAMPO OBLIGATORIO"));
    bool esNumero = false;
    // Numbers are read with configuracion_, built from the regional setting given to the
    // constructor.
    const double precio = configuracion_.toDouble(f.d, &esNumero);
    if (!esNumero)
        return ignorado(f.n, QStringLiteral("PRECIO NO ES NUMERICO."));
    double margen = 0;
    // A blank margin counts as 0.
    if (!f.f.isEmpty()) {
        margen = configuracion_.toDouble(f.f, &esNumero);
        if (!esNumero)
            return ignorado(f.n, QStringLiteral("MARGEN NO ES NUMERICO."));
    }

    const std::optional<int> monedaId = moneda(f.e);
    // A blank E stands for the local currency, so the message says which lookup failed.
    if (!monedaId)
        return ignorado(f.b, f.n,
                        f.e.isEmpty() ? QStringLiteral("NO SE ENCONTRO MONEDA LOCAL")
                                      : QStringLiteral("MONEDA NO EXISTE"));
    const std::optional<int> listaId = listaPrecios(f.c);
    if (!listaId)
        return ignorado(f.b, f.n, QStringLiteral("PRECIO EMPRESA NO EXISTE"));

    // A blank key is not looked up: the name decides. A key or a name that the column could not
    // hold (too long, a character the database has no code for) names no article: it is looked
    // up as nothing rather than stopping the run.
    const auto buscable = [this](const char* parametro, const QString& texto) {
        // admite checks the one-row statement's parameter. Its type is the same column type every
        // row uses in the block.
        return texto.isEmpty() || !fdFila_.admite(QLatin1String(parametro), texto)
                   ? QVariant()
                   : QVariant(texto);
    };
    envio = {f.n,      f.b,    buscable("CLAVE_0", f.a), buscable("NOMBRE_0", f.b),
             *listaId, precio, std::max(*monedaId, 1),   margen};
    return std::nullopt;
}

std::optional<int> CargaPrecios::buscar(fb::Consulta& q, const QString& columna,
                                        const QString& parametro, const QString& valor) {
    // A query without a parameter, such as the local currency, is simply reopened.
    q.close();
    if (!parametro.isEmpty()) {
        // A value the parameter cannot hold finds nothing instead of raising an error.
        if (!q.admite(parametro, valor))
            return std::nullopt;
        q.setParam(parametro, valor);
    }
    q.open();
    // No row gives nothing. Otherwise the first row's column is read as an integer.
    if (q.isEmpty())
        return std::nullopt;
    return q.fieldByName(columna).toInt();
}

std::optional<int> CargaPrecios::moneda(const QString& nombre) {
    if (nombre.isEmpty()) {
        // Only a found local currency is kept, so a missing one is queried again at each blank E.
        if (!monedaLocal_)
            monedaLocal_ = buscar(fdMonedaLocal_, "MONEDA_ID");
        return monedaLocal_;
    }
    // Only found names are cached, so an unknown currency is queried each time it appears.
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
    // The name is tried first and the key only when no list has that name.
    std::optional<int> id = buscar(fdListaNombre_, "PRECIO_EMPRESA_ID", "NOM_PRECIO", nombreOClave);
    if (!id)
        id = buscar(fdListaClave_, "ELEM_ID", "C_CLAVE_PRECIO", nombreOClave);
    if (id)
        listas_.insert(nombreOClave, *id);
    return id;
}

}  // namespace importaciones
