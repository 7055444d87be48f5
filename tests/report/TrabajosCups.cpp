#include "TrabajosCups.h"

#include <cups/cups.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <algorithm>
#include <functional>

namespace prueba {

namespace {

// One attribute of one job, asked of the job itself; `leer` gets it when the server answers
// with it.
void atributoDe(int id, const char* atributo, const std::function<void(ipp_attribute_t*)>& leer) {
    ipp_t* pedido = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = QStringLiteral("ipp://localhost/jobs/%1").arg(id).toUtf8();
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr,
                  &atributo);
    if (ipp_t* respuesta = cupsDoRequest(CUPS_HTTP_DEFAULT, pedido, "/")) {
        if (ipp_attribute_t* a = ippFindAttribute(respuesta, atributo, IPP_TAG_ZERO))
            leer(a);
        ippDelete(respuesta);
    }
}

}  // namespace

int copiasDe(int id) {
    int copias = 1;
    atributoDe(id, "copies", [&](ipp_attribute_t* a) { copias = ippGetInteger(a, 0); });
    return copias;
}

// The listing of a queue now and then leaves out the name of a job the server has just finished
// storing; the job itself is asked, a few times.
QString nombreDe(int id) {
    QString nombre;
    for (int intento = 0; intento < 20 && nombre.isEmpty(); ++intento) {
        if (intento > 0)
            QThread::msleep(250);
        atributoDe(id, "job-name", [&](ipp_attribute_t* a) {
            nombre = QString::fromUtf8(ippGetString(a, 0, nullptr));
        });
    }
    return nombre;
}

// The server answers a job listing with at most 500 jobs, the oldest first: the listing is asked
// for page by page, each from the job after the last one read.
QVector<Trabajo> trabajos(const QString& cola, int desde) {
    const QByteArray uri = "ipp://localhost/printers/" + cola.toUtf8();
    const char* atributos[] = {"job-id", "job-state"};
    QVector<Trabajo> r;
    for (;;) {
        ipp_t* pedido = ippNewRequest(IPP_OP_GET_JOBS);
        ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     uri.constData());
        ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
        ippAddInteger(pedido, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "first-job-id", desde + 1);
        ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2,
                      nullptr, atributos);
        ipp_t* respuesta = cupsDoRequest(CUPS_HTTP_DEFAULT, pedido, "/");
        if (!respuesta)
            break;
        const int ultimo = desde;
        Trabajo t;
        auto guardar = [&] {
            if (t.id > desde) {
                r.append(t);
                desde = t.id;
            }
            t = {};
        };
        for (ipp_attribute_t* a = ippFirstAttribute(respuesta); a;
             a = ippNextAttribute(respuesta)) {
            const char* nombre = ippGetName(a);
            if (ippGetGroupTag(a) != IPP_TAG_JOB || !nombre) {
                guardar();
                continue;
            }
            if (qstrcmp(nombre, "job-id") == 0)
                t.id = ippGetInteger(a, 0);
            else if (qstrcmp(nombre, "job-state") == 0)
                t.terminado = ippGetInteger(a, 0) >= IPP_JSTATE_CANCELED;
        }
        guardar();
        ippDelete(respuesta);
        if (desde == ultimo)
            break;
    }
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
    while (reloj.elapsed() < 120000) {
        nuevos = trabajos(cola, desde);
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
