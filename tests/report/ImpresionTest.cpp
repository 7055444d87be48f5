#include <cups/cups.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QThread>

#include "Herramientas.h"
#include "TrabajosCups.h"
#include "fb/Decimal.h"
#include "report/ErrorReporte.h"
#include "report/Reporte.h"
#include "report/Salida.h"
#include "support/ImpresionQt.h"

using namespace reporte;

using prueba::copiasDe;
using prueba::Trabajo;
using prueba::trabajos;

namespace {

const QString kReportes = QStringLiteral(ETIQUETADO_REPORTES);

Documento etiqueta() {
    fb::registrarDecimal();
    Reporte r;
    r.cargar(kReportes + QStringLiteral("/Etiqueta.rtm"));
    r.setFilas({"NOMBRE_ARTICULO", "CLAVE_BARRAS", "CLAVE_TEXTO", "SERIE_LOTE", "CADUCIDAD", "TIPO",
                "PRECIO1_CON_DSCTO"},
               {{QStringLiteral("Pegamento epóxico"), QStringLiteral("7501234"),
                 QStringLiteral("PEG-500"), QStringLiteral("L-2024-07"), QDate(2025, 1, 31),
                 QStringLiteral("L"), QVariant::fromValue(fb::Decimal{1234500000, 6})}});
    return r.preparar();
}

}  // namespace

TEST(Impresion, UnaImpresoraQueNoExisteSeReporta) {
    try {
        imprimir(etiqueta(), QStringLiteral("No Existe"), 1);
        ADD_FAILURE() << "printed";
    } catch (const ErrorReporte& e) {
        EXPECT_EQ(e.mensaje(), QStringLiteral("La impresora \"No Existe\" no está instalada."));
    }
}

TEST(Impresion, CadaLlamadaEsUnTrabajoConSusCopias) {
    const QString cola = qEnvironmentVariable("ETIQUETADO_CUPS_COLA");
    if (cola.isEmpty())
        GTEST_SKIP() << "no print queue: scripts/test starts one (scripts/lib/cups.sh)";
    const Documento d = etiqueta();
    const int ultimo = trabajos(cola).isEmpty() ? 0 : trabajos(cola).last().id;

    imprimir(d, cola, 2, QStringLiteral("Etiquetador dos"));
    imprimir(d, cola, 0, QStringLiteral("Etiquetador cero"));  // no job at all
    imprimir(d, cola, 1);                                      // the template's job name

    QVector<Trabajo> nuevos;
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 30000) {
        nuevos.clear();
        for (const Trabajo& t : trabajos(cola))
            if (t.id > ultimo)
                nuevos.append(t);
        if (nuevos.size() >= 2 &&
            std::all_of(nuevos.begin(), nuevos.end(), [](const Trabajo& t) { return t.terminado; }))
            break;
        QThread::msleep(100);
    }
    ASSERT_EQ(nuevos.size(), 2);
    EXPECT_EQ(nuevos[0].nombre, QStringLiteral("Etiquetador dos"));
    EXPECT_EQ(copiasDe(nuevos[0].id), 2);
    EXPECT_EQ(nuevos[1].nombre, QStringLiteral("Etiquetador"));
    EXPECT_EQ(copiasDe(nuevos[1].id), 1);
    EXPECT_TRUE(nuevos[1].terminado);

    // What the queue received: one label page of the template's size whose codes scan.
    const QString spool = qEnvironmentVariable("ETIQUETADO_CUPS_SPOOL");
    if (spool.isEmpty())
        return;
    const QString documento =
        QDir(spool).filePath(QStringLiteral("d%1-001").arg(nuevos[0].id, 5, 10, QLatin1Char('0')));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("trabajo.pdf"));
    ASSERT_TRUE(QFile::copy(documento, pdf)) << documento.toStdString();
    EXPECT_EQ(prueba::paginasPdf(pdf), 1);
    const QSizeF hoja = prueba::tamanoPaginaPdf(pdf);
    EXPECT_NEAR(hoja.width(), 53.5, 0.18);
    EXPECT_NEAR(hoja.height(), 28, 0.18);
    EXPECT_EQ(prueba::codigosEnPdf(pdf), QStringList({"7501234", "L-2024-07"}));
}
