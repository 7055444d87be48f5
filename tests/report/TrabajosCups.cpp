#include "TrabajosCups.h"

#include <cups/cups.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>

namespace prueba {

int copiasDe(int id) {
    ipp_t* pedido = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = QStringLiteral("ipp://localhost/jobs/%1").arg(id).toUtf8();
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    const char* atributos[] = {"copies"};
    ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr,
                  atributos);
    ipp_t* respuesta = cupsDoRequest(CUPS_HTTP_DEFAULT, pedido, "/");
    int copias = 1;
    if (respuesta) {
        if (ipp_attribute_t* a = ippFindAttribute(respuesta, "copies", IPP_TAG_INTEGER))
            copias = ippGetInteger(a, 0);
        ippDelete(respuesta);
    }
    return copias;
}

QVector<Trabajo> trabajos(const QString& cola) {
    cups_job_t* lista = nullptr;
    const int n =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &lista, cola.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    QVector<Trabajo> r;
    for (int i = 0; i < n; ++i)
        r.append({lista[i].id, QString::fromUtf8(lista[i].title),
                  lista[i].state >= IPP_JSTATE_CANCELED});
    cupsFreeJobs(n, lista);
    std::sort(r.begin(), r.end(), [](const Trabajo& a, const Trabajo& b) { return a.id < b.id; });
    return r;
}

int ultimoTrabajo(const QString& cola) {
    const QVector<Trabajo> t = trabajos(cola);
    return t.isEmpty() ? 0 : t.last().id;
}

QVector<Trabajo> trabajosNuevos(const QString& cola, int desde, int esperados) {
    QVector<Trabajo> nuevos;
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 30000) {
        nuevos.clear();
        for (const Trabajo& t : trabajos(cola))
            if (t.id > desde)
                nuevos.append(t);
        if (nuevos.size() >= esperados &&
            std::all_of(nuevos.begin(), nuevos.end(), [](const Trabajo& t) { return t.terminado; }))
            break;
        QThread::msleep(100);
    }
    return nuevos;
}

bool documentoDe(int id, const QString& pdf) {
    const QString spool = qEnvironmentVariable("ETIQUETADO_CUPS_SPOOL");
    if (spool.isEmpty())
        return false;
    QFile::remove(pdf);
    return QFile::copy(
        QDir(spool).filePath(QStringLiteral("d%1-001").arg(id, 5, 10, QLatin1Char('0'))), pdf);
}

}  // namespace prueba
