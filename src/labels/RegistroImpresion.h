#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>

namespace etiquetas {

class ModeloListado;

// One list row as a print run sent it: `etiquetas` is the labels of that row that reached the
// printer.
struct FilaImpresa {
    int articuloId = 0;
    QString claveTexto;
    QString claveBarras;
    QString nombre;
    QString unidad;
    int etiquetas = 0;
    QString nota;
    QString serieLote;
    QString tipo;
    QDate caducidad;

    bool operator==(const FilaImpresa&) const = default;
};

// Grid row `fila` of the list, with the count it holds.
FilaImpresa filaImpresa(const ModeloListado& m, int fila);

// A print run as it ended: what reached the printer, in the order it went.
struct CorridaImpresa {
    // Which command printed: "Imprimir", a quick code (its tab's automatic print), the
    // collector's cycle.
    enum class Origen : char { Listado = 'L', Codigo = 'C', Colectora = 'A' };
    enum class Fin : char { Terminada = 'T', Cancelada = 'C', Fallida = 'F' };

    Origen origen = Origen::Listado;
    QDateTime inicio;
    QString formato;
    QString impresora;
    int totalEtiquetas = 0;  // what the run set out to print
    int paginas = 0;         // pages the printer got, copies counted
    Fin fin = Fin::Terminada;
    QString motivo;  // why it failed
    QVector<FilaImpresa> filas;

    int etiquetas() const;
};

// Where print runs are written down. A print never waits on it nor fails by it: an
// implementation keeps its own failures to itself (and tells the user its own way).
class RegistroImpresion {
public:
    virtual ~RegistroImpresion() = default;
    virtual void registrar(const CorridaImpresa& corrida) noexcept = 0;
};

}  // namespace etiquetas
