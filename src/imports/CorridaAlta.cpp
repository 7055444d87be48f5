/*
 * Runs one article import from a workbook. correr reads the rows one by one, and procesar checks,
 * corrects or skips each row, handing each accepted one to CatalogoArticulos. The catalogue holds
 * the accepted rows until GrabarYConfirmar writes them all at the end. For every batch of up to
 * 200 rows, the keys and names ahead are asked about in one call, so the taken tests in procesar
 * can be answered without a round trip each. Every log line goes to lineas_ and to mostrar_, and
 * the log file is saved at the end or on cancel. Any exception thrown inside correr is caught in
 * ejecutar, which rolls the catalogue back and shows the error.
 */
#include "CorridaAlta.h"

#include "ArchivoLog.h"
#include "CatalogoArticulos.h"
#include "PruebasTexto.h"
#include "labels/CorridaLarga.h"
#include "labels/Ocupado.h"
#include "labels/VentanaSalida.h"
#include "libro/LibroExcel.h"
#include "platform/Ui.h"
#include "session/Textos.h"

namespace importaciones {

namespace {

// Sizes of the keys (main and second), the article name and both units. procesar asks before
// cutting a longer value, and anticipar asks the catalogue about values cut to these same sizes.
constexpr int kLargoClave = 20;
constexpr int kLargoNombre = 200;
constexpr int kLargoUnidad = 20;

// Rows read ahead for the taken tests.
constexpr int kFilasAnticipadas = 200;

// Title of the notice avisar shows for finished and cancelled runs.
const QString kTituloAvisos = QStringLiteral("EXPORTACION");

// Cell-address letter of each Columna, indexed by its enum value; a cell is read as letter plus
// row number, so column C of row 12 is "C12".
const char* const kLetras[kColumnas] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J",  "K",  "L",  "M",  "N",  "O",  "P",  "Q",
    "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "AA", "AB", "AC", "AD", "AE", "AF", "AG", "AH"};

// The worksheet's columns by what they hold.
ArticuloNuevo articuloDe(const FilaArticulo& f) {
    // Columns L, M, S and W (line, group, tax and currency) are not copied here: procesar resolves
    // them through the catalogue and passes the results to CrearArticulo separately.
    ArticuloNuevo a;
    a.filaHoja = f.linea;
    a.clave = f[A];
    a.claveAlterna = f[B];
    a.nombre = f[C];
    a.unidadVenta = f[D];
    a.unidadCompra = f[E];
    a.contenido = f[F];
    a.esJuego = f[G];
    a.esAlmacenable = f[H];
    a.esPesoVariable = f[I];
    a.peso = f[J];
    a.seguimiento = f[K];
    a.claveSat = f[N];
    a.estatus = f[O];
    a.fechaSuspension = f[P];
    a.causaSuspension = f[Q];
    a.preciosConImpuesto = f[R];
    a.precioLista = f[T];
    a.precioMinimo = f[U];
    a.esPrecioVariable = f[V];
    a.margen = f[X];
    a.markup = f[Y];
    a.factorVenta = f[Z];
    a.localizacion = f[AA];
    a.maximo = f[AB];
    a.reorden = f[AC];
    a.inventarioMinimo = f[AD];
    a.esImportado = f[AE];
    a.siempreImportado = f[AF];
    a.arancel = f[AG];
    a.diasGarantia = f[AH];
    return a;
}

}  // namespace

// Numbers are read with lecturaNumeros on the default locale, so a group separator makes a cell
// non-numeric for the tariff and warranty tests in procesar.
CorridaAlta::CorridaAlta(fb::Conexion& conexion, plataforma::Ui& ui,
                         etiquetas::VentanaSalida& ventana, etiquetas::Ocupado& ocupado,
                         QString carpetaBitacoras, Mostrar mostrar)
    : conexion_(conexion),
      ui_(ui),
      ventana_(ventana),
      ocupado_(ocupado),
      carpetaBitacoras_(std::move(carpetaBitacoras)),
      mostrar_(std::move(mostrar)),
      local_(lecturaNumeros(QLocale())) {}

// Each line both stays in lineas_, for bitacora() and the saved file, and shows at once through
// mostrar_.
void CorridaAlta::log(const QString& linea) {
    lineas_.append(linea);
    mostrar_(linea);
}

void CorridaAlta::avisar(const QString& texto) {
    ui_.mensaje(plataforma::Icono::Informacion, kTituloAvisos, texto, plataforma::Boton::Ok,
                ventana_.ventana());
}

void CorridaAlta::ejecutar(const OpcionesAlta& opciones) {
    // Cleared so each run's log, and the file saved from it, holds only this run's lines.
    lineas_.clear();
    // Busy while it runs: the window's other commands wait, and "Cancelar" reaches the run.
    etiquetas::CorridaLarga corrida(ocupado_, ocupado_.cargando, ventana_, ui_);
    // The catalogue lives only for this call, and its own log lines join the run's through log.
    CatalogoArticulos catalogo(conexion_, local_, [this](const QString& l) { log(l); });
    try {
        correr(opciones, catalogo, corrida);
    } catch (const std::exception& e) {
        // Nothing of the run stays.
        catalogo.Deshacer();
        // Clears the progress count before the error message is shown.
        corrida.contar(0, {});
        ui_.mensaje(plataforma::Icono::Error, sesion::kTituloCorto,
                    "Ocurrio un error\r\rError: " + plataforma::textoError(e),
                    plataforma::Boton::Ok, ventana_.ventana());
    }
}

void CorridaAlta::correr(const OpcionesAlta& opciones, CatalogoArticulos& catalogo,
                         etiquetas::CorridaLarga& corrida) {
    libro::LibroExcel libro(local_);
    libro.abrir(opciones.ruta);
    const int filas = libro.filas();
    // Progress counts worksheet rows while reading; after the loop it is switched to held articles
    // for the write.
    corrida.contar(filas, QStringLiteral("filas"));
    // The transaction starts only once the workbook is open and its row count known.
    catalogo.IniciarCorrida();
    for (int n = 1; n <= filas; ++n) {
        // Reads ahead at rows 1, 201, 401 and so on: with 450 rows the batches are 1-200, 201-400
        // and 401-450, each asked about before its first row is processed.
        if ((n - 1) % kFilasAnticipadas == 0)
            anticipar(libro, n, std::min(filas, n + kFilasAnticipadas - 1), catalogo);
        // Cancel is checked before every row, so a cancelled run rolls back while the rows
        // processed so far are still only held, not written.
        if (corrida.cancelada()) {
            cancelada(catalogo);
            return;
        }
        // With encabezado set, row 1 is the header: it is not processed but still counts as
        // progress.
        if (!(n == 1 && opciones.encabezado)) {
            FilaArticulo fila;
            fila.linea = n;
            const QString numero = QString::number(n);
            for (int c = 0; c < kColumnas; ++c)
                fila.celdas[c] = libro.texto(QLatin1String(kLetras[c]) + numero);
            // A blank name (column C) marks the end of the data. Reading stops there even when
            // later rows hold articles, and the held ones go on to the final write.
            if (fila[C].isEmpty())
                break;
            // A skipped row returns false and has already logged why, so the result is not needed
            // here.
            procesar(fila, opciones, catalogo);
        }
        corrida.avanzar();
    }
    log(QStringLiteral("FIN DEL ARCHIVO, GRABANDO CAMBIOS EN LA BASE POR FAVOR ESPERE...."));
    // The write counts articles; the window stays responsive and "Cancelar" undoes the run
    // until the commit.
    corrida.contar(catalogo.retenidos(), QStringLiteral("artículos"));
    // seguir gets the total written so far, and avanzar is given only the step since the last
    // count (150 written with 100 counted advances by 50); its answer decides whether the write
    // goes on.
    const std::optional<QList<Rechazo>> rechazos = catalogo.GrabarYConfirmar(
        [&corrida](int grabados) { return corrida.avanzar(grabados - corrida.hechas()); });
    // No result means the user cancelled before the commit, so the run is rolled back and reported
    // as cancelled.
    if (!rechazos) {
        cancelada(catalogo);
        return;
    }
    // Each refused article is logged with its worksheet row, key and the database's reason.
    for (const Rechazo& r : *rechazos)
        log("IGNORADO\tLINEA: " + QString::number(r.linea) + "\t" +
            "LA BASE DE DATOS NO ACEPTO EL ARTICULO: " + r.nombre + "\tCLAVE: " + r.clave + "\t" +
            r.razon);
    log(QStringLiteral("TERMINADO"));
    // The log file is saved before the final notice, so it is already on disk while the notice
    // waits.
    guardarBitacora();
    avisar(QStringLiteral("TERMINADO"));
}

void CorridaAlta::cancelada(CatalogoArticulos& catalogo) {
    // Rolls back before logging, so the saved log ends with the cancel line.
    catalogo.Deshacer();
    log(QStringLiteral("SE CANCELO EL PROCESO...."));
    guardarBitacora();
    avisar(QStringLiteral("CANCELADO"));
}

bool CorridaAlta::procesar(FilaArticulo& f, const OpcionesAlta& opciones,
                           CatalogoArticulos& catalogo) {
    const QString n = QString::number(f.linea);
    const QString lineaN = "LINEA: " + n + "\t";
    // The tracking flag is stored upper-case, whatever case the sheet gives.
    f[K] = f[K].toUpper();
    // The mandatory columns are key, name, both units, content, the storable flag, the tracking
    // flag and the tax. Any blank one skips the row before any lookup.
    for (Columna c : {A, C, D, E, F, H, K, S})
        if (f[c].isEmpty()) {
            ignorar(lineaN + "FALTA ALGUN CAMPO OBLIGATORIO");
            return false;
        }
    // A blank status or "A" needs nothing more; any other status needs both the suspension date
    // (P) and its cause (Q).
    if (!f[O].isEmpty() && f[O] != QLatin1String("A") && (f[P].isEmpty() || f[Q].isEmpty())) {
        ignorar(lineaN + "FALTA FECHA Y CAUSA CAMPOS OBLIGATORIO CUANDO ESTATUS ES DISTINTO \"A\"");
        return false;
    }
    // Only imported articles (AE = "S") need the always-imported flag; a non-numeric tariff is
    // logged and set to 0 instead of skipping the row.
    if (f[AE] == QLatin1String("S")) {
        if (f[AF].isEmpty()) {
            ignorar(lineaN + "FALTA ESPECIFICAR EL CAMPO \"SIEMPRE IMPORTADO\"");
            return false;
        }
        if (!comoNumero(local_, f[AG])) {
            log("ALERTA MODIFICADO\t" + lineaN +
                "EL VALOR ARANCEL, NO ES NUMERICO SE MODIFICA A CERO.");
            f[AG] = QStringLiteral("0");
        }
    }
    // Tracked articles (K = "S" after the upper-casing) need warranty days, and a non-integer
    // becomes 1. Any other tracking value stores 0 days.
    if (f[K] == QLatin1String("S")) {
        if (f[AH].isEmpty()) {
            ignorar(lineaN + "FALTA ESPECIFICAR EL CAMPO \"DIAS DE GARANTIA\"");
            return false;
        }
        if (!comoEntero(local_, f[AH])) {
            log("ALERTA MODIFICADO\t" + lineaN +
                "EL VALOR DE DIAS DE GARANTIA NO ES NUMERICO SE MODIFICA A 1");
            f[AH] = QStringLiteral("1");
        }
    } else {
        f[AH] = QStringLiteral("0");
    }
    // ResolverLinea takes the line by reference and rewrites it as stored, so the currency message
    // below shows that form. A line or group it creates stays even when this row is skipped
    // afterwards.
    const int linea = catalogo.ResolverLinea(f[L], f[M], f.linea);
    const auto moneda = catalogo.ResolverMoneda(f[W]);
    if (!moneda) {
        ignorar(f[L] + "\t" + "EL NOMBRE O LA CLAVE DE MONEDA INDICADO NO EXISTE.");
        return false;
    }
    // The tax failure tells apart a value that matches nothing from a key found without its tax.
    const Impuesto impuesto = catalogo.ResolverImpuesto(f[S]);
    if (impuesto.falla != Impuesto::Falla::Ninguna) {
        ignorar(f[C] + "\t" + lineaN +
                (impuesto.falla == Impuesto::Falla::NoExiste
                     ? "EL VALOR DE IMPUESTO NO EXISTE"
                     : "LA CLAVE IMPUESTO EXISTE PERO EL IMPUESTO NO EXISTE"));
        return false;
    }
    // The prompt appears once for such a row; when it is refused, the row is skipped before any
    // taken test.
    if (f[A].size() > kLargoClave) {
        log("CLAVE ES MAYOR A 20 CARACTERES\t" + f[A]);
        if (!aceptaRecorte("La clave es mayor a 20 caracteres ¿Desea recortar a 20 caracteres?")) {
            ignorar(f[C] + "\t" + lineaN + "LA CLAVE EXCEDE EL NUM. CARACTERES");
            return false;
        }
        f[A] = recortar(f[A], kLargoClave);
        log("ALERTA\tEL USUARIO ACEPTA CONTINUAR.\t" + f[A] + "\t" + f[A]);
    }
    // Ninguna skips the test altogether. Otherwise the loop repeats until the key is free: with
    // Sufijo, taken "AB" and "ABx" give "ABxx". The test also sees keys held earlier in this run.
    while (opciones.claves != Politica::Ninguna && catalogo.ClaveTomada(f[A])) {
        if (opciones.claves == Politica::Ignorar) {
            ignorar(f[C] + lineaN + "CLAVE PRINCIPAL EXISTE");
            return false;
        }
        if (opciones.claves == Politica::Sufijo) {
            f[A] += 'x';
            log("ALERTA\t" + f[C] + "\t" + "LINEA:" + n + "\t" +
                "CLAVE PRINCIPAL EXISTE Y SE AGREGA SUFIJO");
        } else {
            f[A].prepend('x');
            log("ALERTA\t" + f[C] + "\t" + lineaN + "CLAVE PRINCIPAL EXISTE Y SE AGREGA PREFIJO");
        }
    }
    // The second key is cut, with consent, before its taken test, so the test sees the value that
    // will be stored.
    if (!largoAceptado(
            f, B, kLargoClave,
            {"CLAVE ALTERNA ES MAYOR A 20 CARACTERES,\t",
             "La clave alterna es mayor a 20 caracteres ¿Desea recortar a 20 "
             "caracteres?",
             "EL USUARIO ACEPTA CONTINUAR,", "LA CLAVE ALTERNA EXCEDE EL NUM. CARACTERES"}))
        return false;
    // A blank second key has nothing to clash with; otherwise the main key's policy applies, with
    // the same 'x' added at the end or the start.
    while (!f[B].isEmpty() && opciones.claves != Politica::Ninguna &&
           catalogo.ClaveAlternaTomada(f[B])) {
        if (opciones.claves == Politica::Ignorar) {
            ignorar(f[C] + "\t" + lineaN + "CLAVE ALTERNA EXISTE");
            return false;
        }
        const bool sufijo = opciones.claves == Politica::Sufijo;
        f[B] = sufijo ? f[B] + 'x' : 'x' + f[B];
        log("ALERTA\t" + f[C] + "\t" + lineaN + "CLAVE ALTERNA EXISTE Y SE AGREGA " +
            (sufijo ? "SUFIJO" : "PREFIJO"));
    }
    if (!largoAceptado(
            f, C, kLargoNombre,
            {"EL NOMBRE DEL ARTICULO ES MAYOR A 200 CARACTERES,",
             "El nombre es mayor a 200 caracteres ¿Desea recortar a 200 caracteres?",
             "EL USUARIO ACEPTA CONTINUAR,", "EL NOMBRE DEL ARTICULO EXCEDE EL NUM. CARACTERES"}))
        return false;
    if (!largoAceptado(
            f, D, kLargoUnidad,
            {"LA UNIDAD DE MEDIDA ES MAYOR A 20 CARACTERES,",
             "La unidad de medida es mayor a 20 caracteres ¿Desea recortar a 20 "
             "caracteres?",
             "EL USUARIO ACEPTA CONTINUAR,", "LA UNIDAD DE MEDIDA EXCEDE EL NUM. CARACTERES"}))
        return false;
    // The purchase unit is refused in the words of the unit of sale.
    if (!largoAceptado(
            f, E, kLargoUnidad,
            {"LA UNIDAD DE COMPRA ES MAYOR A 20 CARACTERES,",
             "La unidad de compra es mayor a 20 caracteres ¿Desea recortar a 20 "
             "caracteres?",
             "EL USUARIO ACEPTA CONTINUAR\t", "LA UNIDAD DE MEDIDA EXCEDE EL NUM. CARACTERES"}))
        return false;
    // Name clashes add the key instead of an 'x': "Tornillo" with key "T1" becomes "Tornillo T1"
    // (Sufijo) or "T1 Tornillo" (Prefijo) and is tested again. A result that is still taken gets
    // the key added once more.
    while (opciones.nombres != Politica::Ninguna && catalogo.NombreTomado(f[C])) {
        if (opciones.nombres == Politica::Ignorar) {
            ignorar(f[C] + "\t" + lineaN + "NOMBRE DEL ARTICULO EXISTE");
            return false;
        }
        const bool sufijo = opciones.nombres == Politica::Sufijo;
        // excede is true when name, blank and key together pass 200. A 195-character name with a
        // 10-character key gives 206, so the name is cut to 200 - 1 - 10 = 189 and the result is
        // exactly 200.
        const bool excede = f[C].size() + 1 + f[A].size() > kLargoNombre;
        const QString nombre =
            excede ? recortar(f[C], std::max<qsizetype>(0, kLargoNombre - 1 - f[A].size())) : f[C];
        f[C] = sufijo ? nombre + ' ' + f[A] : f[A] + ' ' + nombre;
        log("ALERTA\t" + f[C] + "\t" + lineaN + "SE AGREGO COMO " +
            (sufijo ? "SUFIJO" : "PREFIJO") + " LA CLAVE" +
            (excede ? " Y SE RECORTO NOMBRE POR EXCEDER 200 CARACTERES" : ""));
        // After a cut the loop ends without testing the cut name again.
        if (excede)
            break;
    }
    // The row, with every correction made above, is handed over as an ArticuloNuevo; nothing
    // reaches the database until GrabarYConfirmar.
    catalogo.CrearArticulo(articuloDe(f), linea, impuesto, *moneda);
    return true;
}

// The keys and names the taken tests of rows `desde` to `hasta` will ask about first, as the
// cells give them and as a cut to their column would leave them, asked in one go.
void CorridaAlta::anticipar(const libro::LibroExcel& libro, int desde, int hasta,
                            CatalogoArticulos& catalogo) {
    QStringList claves;
    QStringList nombres;
    for (int n = desde; n <= hasta; ++n) {
        const QString numero = QString::number(n);
        const QString c = libro.texto(QLatin1String(kLetras[C]) + numero);
        // Stops at the first blank name, the same row where correr stops reading.
        if (c.isEmpty())
            break;
        // Both keys go in as given and as cut to 20, since procesar may cut them with consent
        // before the taken test; names are handled the same way at 200. Keys and names grown by
        // the duplicate policies are not included here, so they are asked about when tested.
        for (Columna columna : {A, B}) {
            const QString clave = libro.texto(QLatin1String(kLetras[columna]) + numero);
            claves << clave << recortar(clave, kLargoClave);
        }
        nombres << c << recortar(c, kLargoNombre);
    }
    catalogo.Anticipar(claves, nombres);
}

bool CorridaAlta::largoAceptado(FilaArticulo& f, Columna c, int limite, const TextosLargo& textos) {
    // A value at or under the limit passes untouched, without a prompt.
    if (f[c].size() <= limite)
        return true;
    log(textos.aviso + f[c]);
    if (!aceptaRecorte(textos.pregunta)) {
        ignorar(f[C] + "\t" + "LINEA: " + QString::number(f.linea) + "\t" + textos.ignorado);
        return false;
    }
    // Cuts from the left end, so a 25-character unit keeps its first 20 characters; the logged
    // line shows the cut value.
    f[c] = recortar(f[c], limite);
    log(textos.aceptado + f[c]);
    return true;
}

bool CorridaAlta::aceptaRecorte(const QString& pregunta) {
    // Any answer other than Si counts as refusal.
    return ui_.mensaje(plataforma::Icono::Advertencia, sesion::kTituloCorto, pregunta,
                       plataforma::Boton::Si | plataforma::Boton::No,
                       ventana_.ventana()) == plataforma::Boton::Si;
}

void CorridaAlta::guardarBitacora() {
    // guardarLog writes lineas_ to LOG_ARTICULOS.TXT in carpetaBitacoras_; the line about that
    // save is shown but is not added to lineas_.
    mostrar_(lineaLogGuardado(guardarLog(carpetaBitacoras_, kArchivoBitacora, lineas_)));
}

}  // namespace importaciones
