// The "Personalizar" import at shop scale: a 10,000-row workbook of custom labels (.xlsx written
// by escribir_libros, .xls converted from it by LibreOffice when soffice is installed) replacing
// the working list, through the import object the tab uses: three cell reads, the duplicate
// lookup and the insert per row, the window messages let run after each, one commit at the end
// and the list read back. Embedded, or through the server with --servidor.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "apoyo/Destino.h"
#include "apoyo/Principal.h"
#include "fb/Conexion.h"
#include "labels/ListaEtiquetas.h"
#include "labels/Ocupado.h"
#include "labels/VentanaListado.h"
#include "labels/VentanaSalida.h"
#include "platform/UiPrueba.h"
#include "sources/ImportacionPersonalizada.h"
#include "support/BaseErp.h"
#include "support/VentanaNula.h"

namespace {

constexpr int kFilas = 10000;
constexpr int kEquipo = 77;

QTemporaryDir& carpeta() {
    static QTemporaryDir dir;
    return dir;
}

QString libroXlsx() {
    const QString ruta = carpeta().filePath("personalizadas.xlsx");
    if (!QFile::exists(ruta) &&
        QProcess::execute(ETIQUETADO_ESCRIBIR_LIBROS,
                          {"--personalizadas-grande", ruta, QString::number(kFilas)}) != 0)
        return {};
    return ruta;
}

QString libroXls() {
    const QString ruta = carpeta().filePath("personalizadas.xls");
    if (!QFile::exists(ruta) && !libroXlsx().isEmpty())
        QProcess::execute(
            "soffice",
            {"-env:UserInstallation=file://" + carpeta().filePath("perfil"), "--headless",
             "--convert-to", "xls", "--outdir", carpeta().path(), libroXlsx()});
    return QFile::exists(ruta) ? ruta : QString();
}

// The window as the import sees it: nothing to show.
// One company database for the whole run, forced writes on as the ERP's databases run.
QStringList& parametros() {
    static QStringList p = [] {
        erp::CarpetaErp erp(banco::Destino::actual().carpetaNueva());
        const QString ruta = erp.crearEmpresa(
            "BENCH", {erp::kEsquemaEmpresa, erp::kDatosEmpresa, erp::kPropioLista});
        QStringList r = banco::Destino::actual().parametros(ruta);
        banco::escrituraForzada(r, true);
        return r;
    }();
    return p;
}

void importar(benchmark::State& state, const QString& ruta) {
    if (ruta.isEmpty()) {
        state.SkipWithError("no se pudo preparar el libro (¿falta soffice?)");
        return;
    }
    prueba::VentanaNula ventana;
    plataforma::UiPrueba ui;
    etiquetas::Ocupado ocupado;
    fb::Conexion cx(parametros());
    etiquetas::ListaEtiquetas lista(cx, ventana, ui, ocupado, kEquipo);
    fuentes::ImportacionPersonalizada importacion(lista, ventana, ui, ocupado);
    for (auto _ : state) {
        importacion.importar(ruta);
        if (lista.modelo().rowCount() != kFilas)
            banco::fallar("import", QStringLiteral("%1 rows").arg(lista.modelo().rowCount()));
    }
    state.counters["filas/s"] = benchmark::Counter(double(kFilas) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    state.counters["MB_pico"] = banco::megasPico();
}

void BM_ImportarXlsx(benchmark::State& state) {
    importar(state, libroXlsx());
}
void BM_ImportarXls(benchmark::State& state) {
    importar(state, libroXls());
}

}  // namespace

BENCHMARK(BM_ImportarXlsx)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ImportarXls)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv) {
    return banco::correr(argc, argv, [] {
        parametros();
        libroXls();
    });
}
