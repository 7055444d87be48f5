#include "ImportacionPersonalizada.h"

#include <QSet>

#include "LotePersonalizadas.h"

#include "imports/LibroExcel.h"
#include "labels/ListaEtiquetas.h"
#include "labels/Ocupado.h"
#include "labels/VentanaSalida.h"
#include "platform/Ui.h"
#include "session/Textos.h"

namespace fuentes {

using plataforma::Boton;
using plataforma::Icono;

namespace {

// The workbook let go and the progress footer hidden however the import ends.
class Cierre {
public:
    Cierre(libro::LibroExcel& libro, etiquetas::VentanaSalida& ventana)
        : libro_(libro), ventana_(ventana) {}
    ~Cierre() {
        libro_.cerrar();
        ventana_.mostrarProgreso(false);
    }
    Cierre(const Cierre&) = delete;
    Cierre& operator=(const Cierre&) = delete;

private:
    libro::LibroExcel& libro_;
    etiquetas::VentanaSalida& ventana_;
};

// The three texts as the list's columns compare them: the engine compares texts as if padded
// with spaces, so "A" and "A " are the same.
QString tripleComoLaBase(const QString& claveTexto, const QString& claveBarras,
                         const QString& descripcion) {
    QString triple;
    for (QString s : {claveTexto, claveBarras, descripcion}) {
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        triple += s + QChar(0);
    }
    return triple;
}

}  // namespace

ImportacionPersonalizada::ImportacionPersonalizada(etiquetas::ListaEtiquetas& lista,
                                                   etiquetas::VentanaSalida& ventana,
                                                   plataforma::Ui& ui, etiquetas::Ocupado& ocupado,
                                                   const QLocale& configuracionRegional)
    : lista_(lista),
      ventana_(ventana),
      ui_(ui),
      ocupado_(ocupado),
      configuracionRegional_(configuracionRegional) {}

// Not through LimpiarLista: the lots columns and the output buttons stay as they are.
void ImportacionPersonalizada::vaciarLista() {
    etiquetas::ListaEtiquetas& l = lista_;
    if (l.fdTrans.active())
        l.fdTrans.commit();
    l.fdTrans.start();
    l.fdVarios.close();
    l.fdVarios.clear();
    l.fdVarios.add("DELETE FROM ZELVAN_ETIQUETADO_DET ");
    l.fdVarios.add("WHERE ID_TRANSACCION = :ID_TRANSACCION;");
    l.fdVarios.setParam("ID_TRANSACCION", l.idEquipo());
    l.fdVarios.execSql();
    l.fdTrans.commit();
    l.fdTrans.start();
}

void ImportacionPersonalizada::importar(const QString& ruta) {
    {
        etiquetas::MarcaOcupado importando(ocupado_.importando);
        libro::LibroExcel libro(configuracionRegional_);
        Cierre cierre(libro, ventana_);
        libro.abrir(ruta);
        const int filas = libro.filas();
        ventana_.setMaximoProgreso(filas);
        ventana_.setPosicionProgreso(0);
        ventana_.mostrarProgreso(true);
        vaciarLista();
        // The list holds nothing but what this import writes: it was emptied above and every
        // other list command is refused until the import ends. So the repeated triples are
        // found here rather than by a lookup per row, which on a table without an index on
        // these columns reads the whole list each time (130 rows/s at 10,000 rows through a
        // server).
        QSet<QString> leidas;
        // Written a chunk at a time: through a network each statement is a round trip.
        LotePersonalizadas lote(lista_);
        for (int i = 1; i <= filas; ++i) {
            const QString n = QString::number(i);
            QString claveTexto = libro.texto("a" + n);
            QString claveBarras = libro.texto("b" + n);
            const QString descripcion = libro.texto("c" + n);
            if (claveBarras.isEmpty())
                claveBarras = claveTexto;
            if (claveTexto.isEmpty())
                claveTexto = claveBarras;
            if (descripcion.isEmpty())
                break;
            // A row without either key is left out without a word.
            if (!claveTexto.isEmpty()) {
                const QString triple = tripleComoLaBase(claveTexto, claveBarras, descripcion);
                if (leidas.contains(triple)) {
                    ui_.mensaje(Icono::Advertencia, sesion::kTituloPrograma,
                                AltaPersonalizada::kAgregadoPreviamente, Boton::Ok,
                                ventana_.ventana());
                } else {
                    lote.agregar(i, claveTexto, claveBarras, descripcion);
                    leidas.insert(triple);
                }
            }
            ventana_.setPosicionProgreso(i);
            ui_.procesarEventos();
            if (ocupado_.atenderCancelacion()) {
                ui_.mensaje(Icono::Advertencia, sesion::kTituloCorto,
                            sesion::kCanceladoPorUsuario, Boton::Ok, ventana_.ventana());
                break;
            }
        }
        lote.enviar();
        lista_.fdTrans.commit();
        lista_.fdTrans.start();
    }
    lista_.ActualizarListado();
    ui_.mensaje(Icono::Advertencia, sesion::kTituloCorto, sesion::kProcesoTerminado, Boton::Ok,
                ventana_.ventana());
}

}  // namespace fuentes
