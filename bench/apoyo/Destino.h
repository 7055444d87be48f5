#pragma once

#include <QString>
#include <QStringList>

namespace banco {

// Where the benchmarks' databases live and how they are reached: the embedded engine opening
// the file in-process, or the Firebird server on 127.0.0.1 that scripts/bench starts, as the
// workstations of a shop reach their company database.
class Destino {
public:
    // Takes "--servidor" off the command line: the server named by ETIQUETADO_FB_SERVIDOR,
    // with ETIQUETADO_FB_CARPETA and ETIQUETADO_FB_CLAVE (scripts/lib/firebird.sh exports
    // them). Exits with a message when the flag is given without them.
    static void elegir(int* argc, char** argv);
    static const Destino& actual();

    bool servidor() const { return !servidor_.isEmpty(); }
    QString nombre() const;
    // A new folder both this process and the server can create and open databases in,
    // removed with the process.
    QString carpetaNueva() const;
    // The connection parameter list for the database file `ruta`, as the program builds it.
    QStringList parametros(const QString& ruta) const;

private:
    QString servidor_;
    QString carpeta_;
    QString clave_;
};

// Sets the database's forced-writes flag (as its owner, SYSDBA); `parametros` reach it the way
// the benchmark does. Every connection to the database must be closed while it changes. Aborts
// when the engine refuses or the flag does not take.
void escrituraForzada(const QStringList& parametros, bool forzada);

// Prints `detalle` and aborts: a benchmark with a broken set-up measures nothing.
[[noreturn]] void fallar(const char* que, const QString& detalle);

}  // namespace banco
