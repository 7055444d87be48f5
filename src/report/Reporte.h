#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <map>
#include <memory>
#include <optional>

#include "Documento.h"
#include "Plantilla.h"
#include "platform/SelloArchivo.h"

namespace fb {
class Conexion;
class Transaccion;
class Consulta;
}  // namespace fb

namespace reporte {

class LecturaLote;
class MotorScript;
class ObjetoScript;

// A loaded template with its report parameters and its data, ready to make documents:
//
//     reporte::Reporte r;
//     r.cargar(carpeta + "/Reportes/" + nombre);               // throws ErrorReporte
//     reporte::exigirParametros(r.plantilla(), {"N_TRANSACCION_ID", ...});
//     r.setConexion(&conexion, &transaccion);
//     r.setParametro("N_ZELVAN_ETIQ_DET_ID", id);
//     reporte::Documento d = r.preparar();                     // query, script, pages
//     reporte::imprimir(d, impresora, copias, d.plantilla().nombreTrabajo);
//
// Keep the object between runs: the template's statement stays prepared and its script
// compiled, so each further run costs one query execution.
class Reporte {
public:
    Reporte();
    ~Reporte();
    Reporte(const Reporte&) = delete;
    Reporte& operator=(const Reporte&) = delete;

    // Reads the file and compiles its script; parameters go back to their defaults. Loading
    // the same unchanged file again only resets the parameters: the program loads the template
    // for every row it prints, and the compiled script and prepared statement are kept. A file
    // whose stamp (identity, size, times) is that of the last load is not even read. On
    // failure the report is left without a template.
    void cargar(const QString& ruta);
    void setPlantilla(Plantilla plantilla);
    bool cargada() const { return recursos_ != nullptr; }
    const Plantilla& plantilla() const;

    // Throws ErrorReporte when the template has no such parameter or the value does not fit
    // its type.
    void setParametro(const QString& nombre, const QVariant& valor);
    QVariant parametro(const QString& nombre) const;

    // Where the data view's query runs. The transaction is the caller's: the query starts it
    // when needed and leaves it open. Blob columns the template does not use (no data object
    // shows them and the script never names them) are not read.
    void setConexion(fb::Conexion* conexion, fb::Transaccion* transaccion);
    // Rows given directly (sample data, tests); used when there is no connection, or when
    // the template has no SQL. `columnas` name the fields.
    void setFilas(const QStringList& columnas, const QVector<QVector<QVariant>>& filas);

    // The parameter values of the runs about to come, in the order they will be asked for (a
    // list output label after label): one set per run, its values in the order of `nombres`.
    // While they are given, preparar() reads their query's rows ahead, many runs per statement
    // (see LecturaLote); a run with other values reads its own. No sets end it.
    void anticipar(const QStringList& nombres, QVector<QVector<QVariant>> juegos);

    // Runs the query and the script and lays the bands out on pages. With no query and no
    // rows given, the detail prints once. Throws ErrorReporte.
    Documento preparar();

    // A script running longer than this is stopped with an error.
    void setLimiteScriptMs(int ms);

private:
    [[noreturn]] void fallar(const QString& que) const;
    void cargarRecursos(std::shared_ptr<RecursosPlantilla> recursos);
    void reiniciarParametros();
    void leerDatos(QStringList* columnas, QVector<QVector<QVariant>>* filas);
    std::optional<QVector<QVector<QVariant>>> leerAnticipadas(const QStringList& nombres,
                                                              const QVector<QVariant>& valores,
                                                              QStringList* columnas);
    bool usaCampo(const QString& columna) const;
    std::shared_ptr<const Simbolo> simbolo(const Objeto& o, const QString& datos);

    class Armado;

    std::shared_ptr<const RecursosPlantilla> recursos_;
    QString ruta_;  // the file loaded last, its bytes and its stamp, to know when it changed
    QByteArray bytes_;
    plataforma::SelloArchivo sello_;
    std::unique_ptr<MotorScript> script_;
    std::vector<std::unique_ptr<ObjetoScript>> objetos_;
    QHash<const Objeto*, ObjetoScript*> porObjeto_;
    QHash<QString, QVariant> parametros_;  // by upper-case name

    fb::Conexion* conexion_ = nullptr;
    fb::Transaccion* transaccion_ = nullptr;
    std::unique_ptr<fb::Consulta> consulta_;
    QStringList nombresAnticipados_;  // upper-case
    QVector<QVector<QVariant>> anticipados_;
    // The read-ahead statements of the query, kept from run to run (see LecturaLote::Consultas).
    std::map<int, std::unique_ptr<fb::Consulta>> consultasLote_;
    std::unique_ptr<LecturaLote> lote_;  // built at the first run of the anticipated ones

    bool hayFilas_ = false;
    QStringList columnasDadas_;
    QVector<QVector<QVariant>> filasDadas_;

    // Bar codes encoded once per distinct value.
    QHash<QPair<const Objeto*, QString>, std::shared_ptr<const Simbolo>> simbolos_;
    int limiteScriptMs_ = 5000;
};

// While it lives, the report reads the given runs' rows ahead (see Reporte::anticipar).
class Anticipacion {
public:
    Anticipacion(Reporte& reporte, const QStringList& nombres, QVector<QVector<QVariant>> juegos)
        : reporte_(reporte) {
        reporte_.anticipar(nombres, std::move(juegos));
    }
    ~Anticipacion() { reporte_.anticipar({}, {}); }
    Anticipacion(const Anticipacion&) = delete;
    Anticipacion& operator=(const Anticipacion&) = delete;

private:
    Reporte& reporte_;
};

}  // namespace reporte
