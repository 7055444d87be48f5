#include "CorridaAlta.h"

#include <QDir>

#include "ArchivoLog.h"
#include "CatalogoArticulos.h"
#include "LibroExcel.h"
#include "PruebasTexto.h"
#include "labels/Ocupado.h"
#include "labels/VentanaSalida.h"
#include "platform/Ui.h"
#include "session/Textos.h"

namespace importaciones {

namespace {

constexpr int kLargoClave = 20;
constexpr int kLargoNombre = 200;
constexpr int kLargoUnidad = 20;

const QString kTituloAvisos = QStringLiteral("EXPORTACION");

const char* const kLetras[kColumnas] = {
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J",  "K",  "L",  "M",  "N",  "O",  "P",  "Q",
    "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "AA", "AB", "AC", "AD", "AE", "AF", "AG", "AH"};

}  // namespace

CorridaAlta::CorridaAlta(fb::Conexion& conexion, plataforma::Ui& ui,
                         etiquetas::VentanaSalida& ventana, etiquetas::Ocupado& ocupado,
                         QString carpetaBitacoras, Mostrar mostrar)
    : conexion_(conexion),
      ui_(ui),
      ventana_(ventana),
      ocupado_(ocupado),
      carpetaBitacoras_(std::move(carpetaBitacoras)),
      mostrar_(std::move(mostrar)) {}

void CorridaAlta::log(const QString& linea) {
    lineas_.append(linea);
    mostrar_(linea);
}

void CorridaAlta::avisar(const QString& texto) {
    ui_.mensaje(plataforma::Icono::Informacion, kTituloAvisos, texto, plataforma::Boton::Ok,
                ventana_.ventana());
}

void CorridaAlta::ejecutar(const OpcionesAlta& opciones) {
    lineas_.clear();
    ocupado_.cancelar = false;
    // Busy while it runs: the window's other commands wait, and "Cancelar" reaches the run.
    etiquetas::MarcaOcupado marca(ocupado_.cargando);
    CatalogoArticulos catalogo(conexion_, local_, [this](const QString& l) { log(l); });
    try {
        correr(opciones, catalogo);
    } catch (const std::exception& e) {
        // Nothing of the run stays; with the server gone the roll back fails too, and the
        // engine drops the transaction by itself.
        try {
            catalogo.Deshacer();
        } catch (const std::exception&) {
        }
        ventana_.mostrarProgreso(false);
        ui_.mensaje(plataforma::Icono::Error, sesion::kTituloCorto,
                    "Ocurrio un error\r\rError: " + plataforma::textoError(e),
                    plataforma::Boton::Ok, ventana_.ventana());
        return;
    }
    ventana_.mostrarProgreso(false);
}

void CorridaAlta::correr(const OpcionesAlta& opciones, CatalogoArticulos& catalogo) {
    libro::LibroExcel libro(local_);
    libro.abrir(opciones.ruta);
    const int filas = libro.filas();
    ventana_.setMaximoProgreso(filas);
    ventana_.setPosicionProgreso(0);
    ventana_.mostrarProgreso(true);
    catalogo.IniciarCorrida();
    for (int n = 1; n <= filas; ++n) {
        if (ocupado_.atenderCancelacion()) {
            catalogo.Deshacer();
            log(QStringLiteral("SE CANCELO EL PROCESO...."));
            guardarBitacora();
            avisar(QStringLiteral("CANCELADO"));
            return;
        }
        if (!(n == 1 && opciones.encabezado)) {
            FilaArticulo fila;
            fila.linea = n;
            const QString numero = QString::number(n);
            for (int c = 0; c < kColumnas; ++c)
                fila.celdas[c] = libro.texto(QLatin1String(kLetras[c]) + numero);
            if (fila[C].isEmpty())
                break;
            procesar(fila, opciones, catalogo);
        }
        ventana_.setPosicionProgreso(n);
        ui_.procesarEventos();
    }
    log(QStringLiteral("FIN DEL ARCHIVO, GRABANDO CAMBIOS EN LA BASE POR FAVOR ESPERE...."));
    ui_.procesarEventos();
    for (const Rechazo& r : catalogo.GrabarYConfirmar())
        log("IGNORADO\tLINEA: " + QString::number(r.linea) + "\t" +
            "LA BASE DE DATOS NO ACEPTO EL ARTICULO: " + r.razon);
    log(QStringLiteral("TERMINADO"));
    guardarBitacora();
    avisar(QStringLiteral("TERMINADO"));
}

bool CorridaAlta::procesar(FilaArticulo& f, const OpcionesAlta& opciones,
                           CatalogoArticulos& catalogo) {
    const QString n = QString::number(f.linea);
    const QString lineaN = "LINEA: " + n + "\t";
    for (Columna c : {A, C, D, E, F, H, K, S})
        if (f[c].isEmpty()) {
            ignorar(lineaN + "FALTA ALGUN CAMPO OBLIGATORIO");
            return false;
        }
    if (!f[O].isEmpty() && f[O] != QLatin1String("A") && (f[P].isEmpty() || f[Q].isEmpty())) {
        ignorar(lineaN + "FALTA FECHA Y CAUSA CAMPOS OBLIGATORIO CUANDO ESTATUS ES DISTINTO \"A\"");
        return false;
    }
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
    const int linea = catalogo.ResolverLinea(f[L], f[M], f.linea);
    const auto moneda = catalogo.ResolverMoneda(f[W]);
    if (!moneda) {
        ignorar(f[L] + "\t" + "EL NOMBRE O LA CLAVE DE MONEDA INDICADO NO EXISTE.");
        return false;
    }
    const Impuesto impuesto = catalogo.ResolverImpuesto(f[S]);
    if (impuesto.falla != Impuesto::Falla::Ninguna) {
        ignorar(f[C] + "\t" + lineaN +
                (impuesto.falla == Impuesto::Falla::NoExiste
                     ? "EL VALOR DE IMPUESTO NO EXISTE"
                     : "LA CLAVE IMPUESTO EXISTE PERO EL IMPUESTO NO EXISTE"));
        return false;
    }
    if (f[A].size() > kLargoClave) {
        log("CLAVE ES MAYOR A 20 CARACTERES\t" + f[A]);
        if (!aceptaRecorte("La clave es mayor a 20 caracteres ¿Desea recortar a 20 caracteres?")) {
            ignorar(f[C] + "\t" + lineaN + "LA CLAVE EXCEDE EL NUM. CARACTERES");
            return false;
        }
        f[A] = recortar(f[A], kLargoClave);
        log("ALERTA\tEL USUARIO ACEPTA CONTINUAR.\t" + f[A] + "\t" + f[A]);
    }
    // Unless a question may still change the second key or the name, the first answer of each
    // taken test comes in one round trip; the tests after a change ask again.
    Tomados primeras;
    if (f[B].size() <= kLargoClave && f[C].size() <= kLargoNombre)
        primeras = catalogo.TomadosJuntos(f[A], f[B], f[C]);
    const auto tomado = [](std::optional<bool>& primera, auto preguntar) {
        const bool r = primera ? *primera : preguntar();
        primera.reset();
        return r;
    };
    while (opciones.claves != Politica::Ninguna &&
           tomado(primeras.clave, [&] { return catalogo.ClaveTomada(f[A]); })) {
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
    if (!largoAceptado(
            f, B, kLargoClave,
            {"CLAVE ALTERNA ES MAYOR A 20 CARACTERES,\t",
             "La clave alterna es mayor a 20 caracteres ¿Desea recortar a 20 "
             "caracteres?",
             "EL USUARIO ACEPTA CONTINUAR,", "LA CLAVE ALTERNA EXCEDE EL NUM. CARACTERES"}))
        return false;
    while (!f[B].isEmpty() && opciones.claves != Politica::Ninguna &&
           tomado(primeras.alterna, [&] { return catalogo.ClaveAlternaTomada(f[B]); })) {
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
    while (opciones.nombres != Politica::Ninguna &&
           tomado(primeras.nombre, [&] { return catalogo.NombreTomado(f[C]); })) {
        if (opciones.nombres == Politica::Ignorar) {
            ignorar(f[C] + "\t" + lineaN + "NOMBRE DEL ARTICULO EXISTE");
            return false;
        }
        const bool sufijo = opciones.nombres == Politica::Sufijo;
        const bool excede = f[C].size() + 1 + f[A].size() > kLargoNombre;
        const QString nombre =
            excede ? recortar(f[C], std::max<qsizetype>(0, kLargoNombre - 1 - f[A].size())) : f[C];
        f[C] = sufijo ? nombre + ' ' + f[A] : f[A] + ' ' + nombre;
        log("ALERTA\t" + f[C] + "\t" + lineaN + "SE AGREGO COMO " +
            (sufijo ? "SUFIJO" : "PREFIJO") + " LA CLAVE" +
            (excede ? " Y SE RECORTO NOMBRE POR EXCEDER 200 CARACTERES" : ""));
        if (excede)
            break;
    }
    catalogo.CrearArticulo(f, linea, impuesto, *moneda);
    return true;
}

bool CorridaAlta::largoAceptado(FilaArticulo& f, Columna c, int limite, const TextosLargo& textos) {
    if (f[c].size() <= limite)
        return true;
    log(textos.aviso + f[c]);
    if (!aceptaRecorte(textos.pregunta)) {
        ignorar(f[C] + "\t" + "LINEA: " + QString::number(f.linea) + "\t" + textos.ignorado);
        return false;
    }
    f[c] = recortar(f[c], limite);
    log(textos.aceptado + f[c]);
    return true;
}

bool CorridaAlta::aceptaRecorte(const QString& pregunta) {
    return ui_.mensaje(plataforma::Icono::Advertencia, sesion::kTituloCorto, pregunta,
                       plataforma::Boton::Si | plataforma::Boton::No,
                       ventana_.ventana()) == plataforma::Boton::Si;
}

void CorridaAlta::guardarBitacora() {
    if (carpetaBitacoras_.isEmpty())
        throw plataforma::ErrorTexto("No hay una carpeta donde se pueda escribir " +
                                     kArchivoBitacora +
                                     ": dé permiso de escritura a la carpeta del programa.");
    const QString ruta = QDir(carpetaBitacoras_).filePath(kArchivoBitacora);
    guardarLog(ruta, lineas_);
    mostrar_("LOG GUARDADO EN: " + QDir::toNativeSeparators(ruta));
}

}  // namespace importaciones
