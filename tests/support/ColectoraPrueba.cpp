// A collector app of the tests' own: writes list rows for one workstation through the Firebird
// server the test script started (ETIQUETADO_FB_SERVIDOR, ETIQUETADO_FB_CLAVE), committed in
// random batches of 1 to 20 with random pauses, as a hand-held collector would send them.
//
//   colectora_prueba <company database> <workstation number> <rows> <seed>
//
// Each row carries a note of its own ("C<seed>-<n>") and a label count from 0 to 3. After
// each commit the rows it made visible are written to standard output, one "<note> <count>"
// line each, so the test knows exactly what was committed.

#include <QString>
#include <QThread>
#include <cstdio>
#include <exception>
#include <random>

#include "fb/Conexion.h"
#include "fb/Consulta.h"
#include "fb/Transaccion.h"
#include "platform/ErrorTexto.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: colectora_prueba <database> <workstation> <rows> <seed>\n");
        return 2;
    }
    const QString ruta = QString::fromLocal8Bit(argv[1]);
    const int equipo = QString::fromLatin1(argv[2]).toInt();
    const int filas = QString::fromLatin1(argv[3]).toInt();
    const unsigned semilla = QString::fromLatin1(argv[4]).toUInt();
    const QString servidor = qEnvironmentVariable("ETIQUETADO_FB_SERVIDOR");
    if (servidor.isEmpty()) {
        std::fprintf(stderr, "colectora_prueba: no Firebird server given\n");
        return 2;
    }
    try {
        fb::Conexion cx({"Database=" + ruta, "user_name=SYSDBA",
                         "password=" + qEnvironmentVariable("ETIQUETADO_FB_CLAVE"),
                         "CharacterSet=ISO8859_1", "SQLDialect=3", "Protocol=TCPIP",
                         "Server=" + servidor, "DriverID=FB"});
        fb::Transaccion t(cx);
        fb::Consulta q(cx, t);
        q.add("INSERT INTO ZELVAN_ETIQUETADO_DET (ZELVAN_ETIQ_DET_ID, ID_TRANSACCION, ");
        q.add("ARTICULO_ID, NUM_ETIQUTA, CLAVE_TEXTO, CLAVE_BARRAS, NOMBRE_ARTICULO, ");
        q.add("UNIDAD_VENTA, NOTA_MANUAL, SERIE_LOTE, CADUCIDAD, TIPO) ");
        q.add("VALUES (-1, :N_ID_TRANSACCION, 1001, :N_NUM_ETIQUTA, 'TOR-014', ");
        q.add("'7501000000011', 'Tornillo 1/4', 'PZA', :C_NOTA_MANUAL, '', NULL, '')");
        std::mt19937 azar(semilla);
        std::uniform_int_distribution<int> lote(1, 20), copias(0, 3), pausa(0, 400);
        int hechas = 0;
        while (hechas < filas) {
            t.start();
            QByteArray confirmadas;
            const int n = std::min(lote(azar), filas - hechas);
            for (int i = 0; i < n; ++i, ++hechas) {
                const QString nota = QStringLiteral("C%1-%2").arg(semilla).arg(hechas + 1);
                const int cuenta = copias(azar);
                q.setParam("N_ID_TRANSACCION", equipo);
                q.setParam("N_NUM_ETIQUTA", cuenta);
                q.setParam("C_NOTA_MANUAL", nota);
                q.execSql();
                confirmadas += QStringLiteral("%1 %2\n").arg(nota).arg(cuenta).toLatin1();
            }
            t.commit();
            std::fputs(confirmadas.constData(), stdout);
            std::fflush(stdout);
            QThread::msleep(static_cast<unsigned long>(pausa(azar)));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "colectora_prueba: %s\n",
                     plataforma::textoError(e).toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
