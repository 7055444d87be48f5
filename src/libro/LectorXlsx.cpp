#include "LectorXlsx.h"

#include "FallaLibro.h"
#include "FormatoNumero.h"
#include "LecturaLimitada.h"

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <QBuffer>
#include <QDateTime>
#include <QHash>
#include <QXmlStreamReader>

namespace libro {

namespace {

// No part of a workbook a person fills by hand comes near this once inflated; reading this much
// XML takes about a second.
constexpr qint64 kMaxParte = 256LL << 20;
// Nor does any text, attribute or run of blanks: a cell holds at most 32,767 characters.
constexpr qint64 kMaxTramo = 1LL << 20;

struct Relacion {
    QString tipo;
    QString destino;  // the part's full name inside the package
};

struct Libro {
    bool fecha1904 = false;
    int hojaActiva = 0;
    std::vector<QString> hojas;  // relationship ids, in tab order
};

bool esTipo(const Relacion& r, QLatin1String final) {
    return r.tipo.endsWith(final);
}

QString carpetaDe(const QString& parte) {
    const qsizetype i = parte.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : parte.left(i);
}

// "worksheets/sheet1.xml" is relative to the part that names it; "/xl/worksheets/sheet1.xml"
// to the package.
QString resolver(const QString& carpeta, const QString& destino) {
    QString ruta = destino.startsWith(QLatin1Char('/')) ? destino.mid(1)
                   : carpeta.isEmpty()                  ? destino
                                                        : carpeta + QLatin1Char('/') + destino;
    QStringList partes;
    for (const QString& p : ruta.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (p == QLatin1String("..")) {
            if (!partes.isEmpty())
                partes.removeLast();
        } else if (p != QLatin1String("."))
            partes.append(p);
    }
    return partes.join(QLatin1Char('/'));
}

// Control characters in texts come escaped as _xHHHH_.
QString sinEscapes(QString t) {
    if (!t.contains(QLatin1String("_x")))
        return t;
    QString r;
    r.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == u'_' && i + 6 < t.size() && t[i + 1] == u'x' && t[i + 6] == u'_') {
            bool ok = false;
            const ushort codigo = QStringView(t).mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                r += QChar(codigo);
                i += 6;
                continue;
            }
        }
        r += t[i];
    }
    return r;
}

bool leerSiguiente(QXmlStreamReader& x) {
    return !x.atEnd() && !x.hasError() && x.readNext() != QXmlStreamReader::Invalid;
}

// The text of a string item: its <t>, or the <t> of each rich-text run, leaving out the
// phonetic runs (<rPh>) that only guide the reading of East Asian names.
QString textoRico(QXmlStreamReader& x, QStringView fin) {
    QString t;
    int fonetica = 0;
    while (leerSiguiente(x)) {
        if (x.isStartElement()) {
            if (x.name() == u"rPh")
                ++fonetica;
            else if (x.name() == u"t" && fonetica == 0)
                t += x.readElementText();
        } else if (x.isEndElement()) {
            if (x.name() == u"rPh")
                --fonetica;
            else if (x.name() == fin)
                break;
        }
    }
    return sinEscapes(std::move(t));
}

// The r:id of a <sheet>: any "id" attribute in a namespace, so that both the transitional
// and the strict relationship namespaces are read.
QString idRelacion(const QXmlStreamAttributes& atributos) {
    for (const QXmlStreamAttribute& a : atributos)
        if (a.name() == u"id" && !a.namespaceUri().isEmpty())
            return a.value().toString();
    return {};
}

class Paquete {
public:
    explicit Paquete(const QByteArray& datos) {
        buffer_.setData(datos);
        zip_.setIoDevice(&buffer_);
        if (!zip_.open(QuaZip::mdUnzip))
            throw FallaLibro::danado(
                QStringLiteral("el índice del archivo comprimido falta o está dañado"));
    }

    bool existe(const QString& parte) { return zip_.setCurrentFile(parte, QuaZip::csInsensitive); }

    template <class Lector>
    void leer(const QString& parte, Lector&& lector) {
        if (!existe(parte))
            throw FallaLibro::danado(QStringLiteral("falta la parte %1").arg(parte));
        QuaZipFileInfo64 info;
        if (zip_.getCurrentFileInfo(&info) && (info.flags & 0x01))
            throw FallaLibro(FallaLibro::Tipo::Protegido, parte);
        QuaZipFile archivo(&zip_);
        if (!archivo.open(QIODevice::ReadOnly))
            throw FallaLibro::danado(QStringLiteral("no se puede descomprimir %1").arg(parte));
        LecturaLimitada limitada(archivo, kMaxParte, kMaxTramo);
        QXmlStreamReader x(&limitada);
        try {
            lector(x);
        } catch (const FallaLibro&) {
            // What the parser made of a part cut short is not the reason.
            if (limitada.exceso() == LecturaLimitada::Exceso::Ninguno)
                throw;
        }
        if (limitada.exceso() == LecturaLimitada::Exceso::Total)
            throw FallaLibro(FallaLibro::Tipo::Grande,
                             QStringLiteral("%1 pasa de 256 MB").arg(parte));
        if (limitada.exceso() == LecturaLimitada::Exceso::Tramo)
            throw FallaLibro(FallaLibro::Tipo::Grande,
                             QStringLiteral("%1 tiene un texto de más de 1 MB").arg(parte));
        if (x.hasError())
            throw FallaLibro::danado(QStringLiteral("%1, línea %2: %3")
                                         .arg(parte)
                                         .arg(x.lineNumber())
                                         .arg(x.errorString()));
        archivo.close();
        if (archivo.getZipError() != UNZ_OK)
            throw FallaLibro::danado(
                QStringLiteral("%1 no pasa la suma de verificación").arg(parte));
    }

    // The relationships of a part ("" for the package itself); none when it has no .rels.
    QHash<QString, Relacion> relaciones(const QString& parte) {
        QHash<QString, Relacion> r;
        const QString carpeta = carpetaDe(parte);
        const QString nombre = parte.mid(carpeta.isEmpty() ? 0 : carpeta.size() + 1);
        const QString rels = (carpeta.isEmpty() ? QString() : carpeta + QLatin1Char('/')) +
                             QStringLiteral("_rels/") + nombre + QStringLiteral(".rels");
        if (!existe(rels))
            return r;
        leer(rels, [&](QXmlStreamReader& x) {
            while (leerSiguiente(x)) {
                if (!x.isStartElement() || x.name() != u"Relationship")
                    continue;
                const QXmlStreamAttributes a = x.attributes();
                if (a.value(QLatin1String("TargetMode")) == u"External")
                    continue;
                r.insert(a.value(QLatin1String("Id")).toString(),
                         {a.value(QLatin1String("Type")).toString(),
                          resolver(carpeta, a.value(QLatin1String("Target")).toString())});
            }
        });
        return r;
    }

private:
    QBuffer buffer_;
    QuaZip zip_;
};

Libro leerLibro(Paquete& paquete, const QString& parte) {
    Libro libro;
    bool esLibro = false;
    bool primeraVista = true;
    paquete.leer(parte, [&](QXmlStreamReader& x) {
        while (leerSiguiente(x)) {
            if (!x.isStartElement())
                continue;
            const QStringView nombre = x.name();
            if (nombre == u"workbook") {
                esLibro = true;
            } else if (nombre == u"workbookPr") {
                const auto v = x.attributes().value(QLatin1String("date1904"));
                libro.fecha1904 = v == u"1" || v == u"true";
            } else if (nombre == u"workbookView" && primeraVista) {
                primeraVista = false;
                libro.hojaActiva = x.attributes().value(QLatin1String("activeTab")).toInt();
            } else if (nombre == u"sheet") {
                libro.hojas.push_back(idRelacion(x.attributes()));
            }
        }
    });
    if (!esLibro)
        throw FallaLibro(FallaLibro::Tipo::Ajeno, QStringLiteral("sin libro"));
    return libro;
}

// Per cell format (the s attribute of a cell), whether it shows a date.
std::vector<bool> leerFormatosFecha(Paquete& paquete, const QString& parte) {
    QHash<int, QString> codigos;
    std::vector<int> formatos;
    paquete.leer(parte, [&](QXmlStreamReader& x) {
        bool enCeldas = false;
        while (leerSiguiente(x)) {
            if (x.isEndElement() && x.name() == u"cellXfs")
                enCeldas = false;
            if (!x.isStartElement())
                continue;
            const QXmlStreamAttributes a = x.attributes();
            if (x.name() == u"numFmt")
                codigos.insert(a.value(QLatin1String("numFmtId")).toInt(),
                               a.value(QLatin1String("formatCode")).toString());
            else if (x.name() == u"cellXfs")
                enCeldas = true;
            else if (x.name() == u"xf" && enCeldas)
                formatos.push_back(a.value(QLatin1String("numFmtId")).toInt());
        }
    });
    std::vector<bool> fechas;
    fechas.reserve(formatos.size());
    for (int id : formatos) fechas.push_back(esFormatoFecha(id, codigos.value(id)));
    return fechas;
}

void leerTextosCompartidos(Paquete& paquete, const QString& parte, Hoja& hoja) {
    paquete.leer(parte, [&](QXmlStreamReader& x) {
        while (leerSiguiente(x))
            if (x.isStartElement() && x.name() == u"si")
                hoja.agregarTexto(textoRico(x, u"si"));
    });
}

// A cell of type "d" holds an ISO 8601 date; it becomes the serial number of the workbook's
// date system.
double serieDeFecha(QStringView iso, bool fecha1904) {
    const QDateTime f = QDateTime::fromString(iso.toString(), Qt::ISODate);
    if (!f.isValid())
        throw FallaLibro::danado(QStringLiteral("fecha inválida %1").arg(iso));
    double serie = static_cast<double>(QDate(1899, 12, 30).daysTo(f.date())) +
                   f.time().msecsSinceStartOfDay() / 86400000.0;
    if (fecha1904)
        return serie - 1462;
    return serie < 61 ? serie - 1 : serie;
}

class LectorCeldas {
public:
    LectorCeldas(Hoja& hoja, const std::vector<bool>& fechas, uint32_t compartidos)
        : hoja_(hoja), fechas_(fechas), compartidos_(compartidos) {}

    void leer(QXmlStreamReader& x) {
        while (leerSiguiente(x)) {
            if (!x.isStartElement())
                continue;
            if (x.name() == u"row") {
                const auto r = x.attributes().value(QLatin1String("r"));
                fila_ = r.isEmpty() ? fila_ + 1 : r.toUInt();
                columna_ = 0;
                if (fila_ < 1 || fila_ > kMaxFilas)
                    throw FallaLibro::danado(QStringLiteral("fila %1 fuera de la hoja").arg(r));
            } else if (x.name() == u"c") {
                celda(x);
            }
        }
    }

private:
    void celda(QXmlStreamReader& x) {
        const QXmlStreamAttributes a = x.attributes();
        const auto r = a.value(QLatin1String("r"));
        Posicion p{std::max(fila_, 1u),
                   static_cast<uint16_t>(std::min<uint32_t>(columna_ + 1, kMaxColumnas))};
        if (!r.isEmpty()) {
            const auto leida = leerDireccion(r);
            if (!leida)
                throw FallaLibro::danado(QStringLiteral("celda %1 inválida").arg(r));
            p = *leida;
        } else if (columna_ >= kMaxColumnas) {
            throw FallaLibro::danado(QStringLiteral("celdas fuera de la hoja"));
        }
        fila_ = p.fila;
        columna_ = p.columna;
        const QString tipo = a.value(QLatin1String("t")).toString();
        const uint32_t formato = a.value(QLatin1String("s")).toUInt();
        const bool fecha = formato < fechas_.size() && fechas_[formato];

        QString valor;
        bool hayValor = false;
        bool formula = false;
        while (leerSiguiente(x)) {
            if (x.isEndElement() && x.name() == u"c")
                break;
            if (!x.isStartElement())
                continue;
            if (x.name() == u"v") {
                valor = x.readElementText();
                hayValor = true;
            } else if (x.name() == u"is") {
                valor = textoRico(x, u"is");
                hayValor = true;
            } else if (x.name() == u"f") {
                formula = true;
            }
        }
        if (x.hasError())
            return;
        Celda c{p.fila, p.columna, TipoCelda::Formula, 0, 0};
        if (!hayValor) {
            if (formula)
                hoja_.agregar(c);
            return;
        }
        if (tipo == u"s") {
            bool ok = false;
            c.texto = valor.toUInt(&ok);
            if (!ok || c.texto >= compartidos_)
                throw FallaLibro::danado(
                    QStringLiteral("texto compartido %1 inexistente").arg(valor));
            c.tipo = TipoCelda::Texto;
        } else if (tipo == u"inlineStr" || tipo == u"str") {
            c.tipo = TipoCelda::Texto;
            c.texto = hoja_.agregarTexto(std::move(valor));
        } else if (tipo == u"b") {
            c.tipo = TipoCelda::Booleano;
            c.numero = valor == u"1" || valor == u"true";
        } else if (tipo == u"e") {
            c.tipo = TipoCelda::Error;
            c.texto = hoja_.agregarTexto(std::move(valor));
        } else if (tipo == u"d") {
            c.tipo = TipoCelda::Fecha;
            c.numero = serieDeFecha(valor, hoja_.fecha1904);
        } else {
            bool ok = false;
            c.numero = valor.toDouble(&ok);
            if (!ok) {
                // An empty <v/> is a cell without value; anything else is not a number.
                if (!valor.trimmed().isEmpty())
                    throw FallaLibro::danado(QStringLiteral("número inválido %1").arg(valor));
                if (formula)
                    hoja_.agregar(c);
                return;
            }
            c.tipo = fecha ? TipoCelda::Fecha : TipoCelda::Numero;
        }
        hoja_.agregar(c);
    }

    Hoja& hoja_;
    const std::vector<bool>& fechas_;
    uint32_t compartidos_;
    uint32_t fila_ = 0;
    uint32_t columna_ = 0;
};

const Relacion* buscarTipo(const QHash<QString, Relacion>& relaciones, QLatin1String tipo) {
    for (const Relacion& r : relaciones)
        if (esTipo(r, tipo))
            return &r;
    return nullptr;
}

}  // namespace

Hoja leerXlsx(const QByteArray& datos) {
    Paquete paquete(datos);
    const QHash<QString, Relacion> delPaquete = paquete.relaciones(QString());
    const Relacion* documento = buscarTipo(delPaquete, QLatin1String("/officeDocument"));
    const QString parteLibro = documento ? documento->destino : QStringLiteral("xl/workbook.xml");
    if (!paquete.existe(parteLibro))
        throw FallaLibro(FallaLibro::Tipo::Ajeno, QStringLiteral("sin libro"));
    const Libro libro = leerLibro(paquete, parteLibro);
    if (libro.hojas.empty())
        throw FallaLibro::danado(QStringLiteral("el libro no tiene hojas"));
    const QHash<QString, Relacion> relaciones = paquete.relaciones(parteLibro);

    Hoja hoja;
    hoja.fecha1904 = libro.fecha1904;
    if (const Relacion* r = buscarTipo(relaciones, QLatin1String("/sharedStrings")))
        leerTextosCompartidos(paquete, r->destino, hoja);
    std::vector<bool> fechas;
    if (const Relacion* r = buscarTipo(relaciones, QLatin1String("/styles")))
        fechas = leerFormatosFecha(paquete, r->destino);

    const size_t activa =
        libro.hojaActiva >= 0 && static_cast<size_t>(libro.hojaActiva) < libro.hojas.size()
            ? static_cast<size_t>(libro.hojaActiva)
            : 0;
    const auto r = relaciones.constFind(libro.hojas[activa]);
    if (r == relaciones.cend())
        throw FallaLibro::danado(QStringLiteral("la hoja activa no tiene su parte"));
    LectorCeldas celdas(hoja, fechas, hoja.cantidadTextos());
    paquete.leer(r->destino, [&](QXmlStreamReader& x) { celdas.leer(x); });
    hoja.terminar();
    return hoja;
}

}  // namespace libro
