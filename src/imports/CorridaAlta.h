#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>

#include "FilaArticulo.h"

namespace fb {
class Conexion;
}
namespace libro {
class LibroExcel;
}
namespace plataforma {
class Ui;
}
namespace etiquetas {
class CorridaLarga;
class Ocupado;
class VentanaSalida;
}  // namespace etiquetas

namespace importaciones {

class CatalogoArticulos;

// What to do with a key or a name that is already taken: skip the row, or add to it.
enum class Politica { Ignorar = 0, Sufijo = 1, Prefijo = 2, Ninguna = -1 };

struct OpcionesAlta {
    QString ruta;
    bool encabezado = false;
    Politica nombres = Politica::Ignorar;  // "Artículos duplicados"
    Politica claves = Politica::Ignorar;   // "Claves duplicadas"
};

// One article import: reads the workbook row by row, checks and corrects each row, asks about
// values that are too long, applies the duplicate policies and hands the accepted rows to the
// catalogue gateway, which stores them all at the end. The log goes line by line to
// `mostrar` and, at the end or on cancel, to LOG_ARTICULOS.TXT in the logs' folder.
class CorridaAlta {
public:
    using Mostrar = std::function<void(const QString&)>;

    CorridaAlta(fb::Conexion& conexion, plataforma::Ui& ui, etiquetas::VentanaSalida& ventana,
                etiquetas::Ocupado& ocupado, QString carpetaBitacoras, Mostrar mostrar);

    // The whole run, errors included: they are shown, and nothing of the run stays.
    void ejecutar(const OpcionesAlta& opciones);

    const QStringList& bitacora() const { return lineas_; }

    static inline const QString kArchivoBitacora = QStringLiteral("LOG_ARTICULOS.TXT");

private:
    void correr(const OpcionesAlta& opciones, CatalogoArticulos& catalogo,
                etiquetas::CorridaLarga& corrida);
    // "Cancelar": nothing of the run stays; the log says so and is saved.
    void cancelada(CatalogoArticulos& catalogo);
    void anticipar(const libro::LibroExcel& libro, int desde, int hasta,
                   CatalogoArticulos& catalogo);
    // Row steps; false when the row is skipped.
    bool procesar(FilaArticulo& f, const OpcionesAlta& opciones, CatalogoArticulos& catalogo);
    // What an over-length value logs and asks: the value follows `aviso` and `aceptado`.
    struct TextosLargo {
        QString aviso;
        QString pregunta;
        QString aceptado;
        QString ignorado;
    };
    // The over-length check of one value: true to go on, cut when the user accepts.
    bool largoAceptado(FilaArticulo& f, Columna c, int limite, const TextosLargo& textos);
    // The over-length prompt: true when the user accepts the cut.
    bool aceptaRecorte(const QString& pregunta);
    void ignorar(const QString& linea) { log(QStringLiteral("IGNORADO\t") + linea); }
    void log(const QString& linea);
    void guardarBitacora();
    void avisar(const QString& texto);

    fb::Conexion& conexion_;
    plataforma::Ui& ui_;
    etiquetas::VentanaSalida& ventana_;
    etiquetas::Ocupado& ocupado_;
    QString carpetaBitacoras_;
    Mostrar mostrar_;
    QLocale local_;
    QStringList lineas_;
};

}  // namespace importaciones
