#include "ImportacionPersonalizada.h"

#include <QSet>

#include "LotePersonalizadas.h"

#include "fb/DeshacerAlSalir.h"
#include "labels/CorridaLarga.h"
#include "labels/ListaEtiquetas.h"
#include "labels/ModeloListado.h"
#include "labels/Ocupado.h"
#include "labels/VentanaSalida.h"
#include "libro/LibroExcel.h"
#include "platform/ErrorTexto.h"
#include "platform/Ui.h"
#include "session/Textos.h"

namespace fuentes {

using plataforma::Boton;
using plataforma::Icono;

namespace {

// The three texts as the list's columns compare them: the engine compares texts as if padded
// with spaces, so "A" and "A " are the same.
QString tripleComoLaBase(const QString& claveTexto, const QString& claveBarras,
                         const QString& descripcion) {
    QString triple;
    for (QString s : {claveTexto, claveBarras, descripcion}) {
        while (s.endsWith(QLatin1Char(' '))) s.chop(1);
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

// The worksheet rows that become labels: up to the first without description.
QVector<ImportacionPersonalizada::FilaLibro> ImportacionPersonalizada::leer(
    const libro::LibroExcel& libro, int filas) {
    QVector<FilaLibro> leidas;
    for (int i = 1; i <= filas; ++i) {
        const QString n = QString::number(i);
        FilaLibro f{i, libro.texto("a" + n), libro.texto("b" + n), libro.texto("c" + n)};
        if (f.descripcion.isEmpty())
            break;
        validar(f);
        if (f.claveBarras.isEmpty())
            f.claveBarras = f.claveTexto;
        if (f.claveTexto.isEmpty())
            f.claveTexto = f.claveBarras;
        leidas.append(f);
    }
    return leidas;
}

// What the list's columns cannot hold is found before the list is touched, and named by its
// cell, so the user mends the workbook rather than a half-imported list.
void ImportacionPersonalizada::validar(const FilaLibro& f) {
    using etiquetas::ModeloListado;
    const struct {
        const QString& texto;
        char columna;
        int largo;
    } celdas[] = {
        {f.claveTexto, 'A', ModeloListado::definicion(ModeloListado::ClaveTexto).largo},
        {f.claveBarras, 'B', ModeloListado::definicion(ModeloListado::ClaveBarras).largo},
        {f.descripcion, 'C', ModeloListado::definicion(ModeloListado::NombreArticulo).largo},
    };
    for (const auto& c : celdas) {
        const QString celda =
            QStringLiteral("Fila %1, columna %2 del libro").arg(f.fila).arg(QLatin1Char(c.columna));
        if (c.texto.size() > c.largo)
            throw plataforma::ErrorTexto(
                QStringLiteral("%1: el texto tiene %2 caracteres y en la etiqueta caben %3. "
                               "Acórtelo e importe de nuevo; el listado no cambió.")
                    .arg(celda)
                    .arg(c.texto.size())
                    .arg(c.largo));
        for (const char32_t caracter : c.texto.toUcs4())
            if (caracter > 0xFF)
                throw plataforma::ErrorTexto(
                    QStringLiteral("%1: el carácter \"%2\" no se puede guardar en la base de "
                                   "datos. Quítelo e importe de nuevo; el listado no cambió.")
                        .arg(celda, QString::fromUcs4(&caracter, 1)));
    }
}

// Not through LimpiarLista: the lots columns and the output buttons stay as they are. Nothing
// is committed here: the delete stands or falls with the rows that replace the list.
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
}

void ImportacionPersonalizada::importar(const QString& ruta) {
    {
        etiquetas::CorridaLarga corrida(ocupado_, ocupado_.importando, ventana_, ui_);
        QVector<FilaLibro> leidas;
        int filas = 0;
        {
            libro::LibroExcel libro(configuracionRegional_);
            libro.abrir(ruta);
            filas = libro.filas();
            leidas = leer(libro, filas);
        }
        corrida.contar(filas, QStringLiteral("filas"));
        fb::DeshacerAlSalir deshacer(lista_.fdTrans);
        try {
            reemplazarLista(leidas, corrida);
            deshacer.soltar();
        } catch (...) {
            // The list as it was before the import, and the grid showing it. A lost connection
            // can be neither undone nor read: its own error is the one to show.
            deshacer.deshacer();
            try {
                lista_.ActualizarListado();
            } catch (...) {
            }
            throw;
        }
    }
    lista_.ActualizarListado();
    ui_.mensaje(Icono::Advertencia, sesion::kTituloCorto, sesion::kProcesoTerminado, Boton::Ok,
                ventana_.ventana());
}

void ImportacionPersonalizada::reemplazarLista(const QVector<FilaLibro>& leidas,
                                               etiquetas::CorridaLarga& corrida) {
    vaciarLista();
    // The list holds nothing but what this import writes: it was emptied above and every
    // other list command is refused until the import ends. So the repeated triples are
    // found here rather than by a lookup per row, which on a table without an index on
    // these columns reads the whole list each time (130 rows/s at 10,000 rows through a
    // server).
    QSet<QString> vistas;
    // Written a chunk at a time: through a network each statement is a round trip.
    LotePersonalizadas lote(lista_);
    for (const FilaLibro& f : leidas) {
        // A row without either key is left out without a word.
        if (!f.claveTexto.isEmpty()) {
            const QString triple = tripleComoLaBase(f.claveTexto, f.claveBarras, f.descripcion);
            if (vistas.contains(triple)) {
                ui_.mensaje(Icono::Advertencia, sesion::kTituloPrograma,
                            AltaPersonalizada::kAgregadoPreviamente, Boton::Ok, ventana_.ventana());
            } else {
                lote.agregar(f.fila, f.claveTexto, f.claveBarras, f.descripcion);
                vistas.insert(triple);
            }
        }
        if (!corrida.avanzar()) {
            ui_.mensaje(Icono::Advertencia, sesion::kTituloCorto, sesion::kCanceladoPorUsuario,
                        Boton::Ok, ventana_.ventana());
            break;
        }
    }
    lote.enviar();
    lista_.fdTrans.commit();
    lista_.fdTrans.start();
}

}  // namespace fuentes
