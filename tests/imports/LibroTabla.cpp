/*
 * Writes the rows to a tab-separated .tsv beside the target, then runs escribir_libros --tabla on
 * it; the test fails if writing fails, the helper takes over 30 seconds, or it exits nonzero.
 */
#include "LibroTabla.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

namespace prueba {

void escribirTabla(const QString& ruta, const QList<QStringList>& filas) {
    QStringList lineas;
    for (const QStringList& fila : filas) lineas.append(fila.join('\t'));
    const QString entrada = ruta + ".tsv";
    QFile f(entrada);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_GT(f.write(lineas.join('\n').toUtf8()), 0);
    f.close();
    QProcess p;
    p.start(QStringLiteral(ETIQUETADO_ESCRIBIR_LIBROS), {"--tabla", entrada, ruta});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

}  // namespace prueba
