/*
 * Wraps one statement prepared through the Firebird interfaces, together with the buffers that
 * carry its parameters in and its rows out. The constructor prepares the text once and records
 * each input and output field's type, scale, length, character set and subtype, plus the output
 * offsets. Every ejecutar binds the values through ligar, which picks the input message layout
 * from each QVariant's type and rebuilds that metadata only when the layout changes. A select then
 * opens a cursor and leerFila decodes every row; any other statement runs once and reads its
 * single output row if it has one. Blob parameters are written and blob columns are read in
 * 32768-byte segments inside the caller's transaction.
 */
#include "SentenciaPreparada.h"

#include <ibase.h>

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstring>

#include "Api.h"
#include "Decimal.h"

namespace fb {

using namespace Firebird;

namespace {

// Character set ids as the engine numbers them. Fields are compared on the low byte only, because
// the upper byte of a field's character set value holds its collation.
constexpr unsigned kJuegoOctetos = 1;
constexpr unsigned kJuegoUtf8 = 4;
// Upper bound on the length of a VARYING input field. A value whose encoded text is longer is
// refused in ligar with a message naming it.
constexpr unsigned kMaxVarchar = 32765;

// escribir and leer go through memcpy, so the byte buffer is never accessed as a T in place.
// Offsets come from the metadata of the same message and are not checked here.
template <typename T>
void escribir(std::vector<unsigned char>& buf, unsigned offset, T valor) {
    std::memcpy(buf.data() + offset, &valor, sizeof valor);
}

template <typename T>
T leer(const std::vector<unsigned char>& buf, unsigned offset) {
    T valor;
    std::memcpy(&valor, buf.data() + offset, sizeof valor);
    return valor;
}

// Every integer type listed here is bound as SQL_INT64 by firmaPara.
bool esEntero(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            return true;
        default:
            return false;
    }
}

// Values with no engine type of their own (QString, and anything else QVariant can print)
// travel as text and the engine converts them to the parameter's type.
bool viajaComoTexto(const QVariant& v) {
    // Integers, the types listed below and Decimal have bindings of their own. A QByteArray also
    // answers true here, but ligar handles it before asking.
    if (esEntero(v))
        return false;
    switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::QDate:
        case QMetaType::QTime:
        case QMetaType::QDateTime:
            return false;
        default:
            return v.typeId() != qMetaTypeId<Decimal>();
    }
}

bool esTexto(unsigned tipo) {
    return tipo == SQL_TEXT || tipo == SQL_VARYING;
}

// Bytes per character of the character sets a field of the ERP's databases may have; 0 for
// the others, whose fields are not measured here.
unsigned bytesPorCaracter(unsigned juego) {
    // A result of 0 makes excedido skip the length check. Example: a UTF8 VARCHAR(10) is described
    // with length 40, so it admits 40 / 4 = 10 characters.
    switch (juego & 0xFF) {
        case 0:   // NONE
        case 1:   // OCTETS
        case 2:   // ASCII
        case 21:  // ISO8859_1
            return 1;
        case 3:  // UNICODE_FSS
            return 3;
        case kJuegoUtf8:
            return 4;
        default:
            return 0;
    }
}

// How messages name a value: by the statement's parameter name when it has one.
QString nombreDato(const QStringList& nombres, int i) {
    // value() gives an empty string past the end of the list, so without names the value is
    // counted from 1: i = 0 gives "el dato 1 de la consulta".
    const QString nombre = nombres.value(i);
    return nombre.isEmpty() ? QStringLiteral("el dato %1 de la consulta").arg(i + 1)
                            : QStringLiteral("\"%1\"").arg(nombre);
}

QString decodificarCampo(const char* datos, qsizetype largo, unsigned juego,
                         JuegoCaracteres juegoConexion) {
    // A UTF8 field is always decoded as UTF-8. Other fields use the connection's set, except that
    // on a UTF-8 connection a non-UTF8 field is read as ISO8859_1.
    if ((juego & 0xFF) == kJuegoUtf8)
        return QString::fromUtf8(datos, largo);
    return decodificar(
        datos, largo,
        juegoConexion == JuegoCaracteres::Utf8 ? JuegoCaracteres::Iso8859_1 : juegoConexion);
}

ISC_DATE codificarFecha(const QDate& d) {
    return api::util()->encodeDate(d.year(), d.month(), d.day());
}

ISC_TIME codificarHora(const QTime& t) {
    // Engine time fractions are tenths of a millisecond, so milliseconds are multiplied by 10.
    // decodificarHora divides by 10 and drops digits finer than a millisecond.
    return api::util()->encodeTime(t.hour(), t.minute(), t.second(), t.msec() * 10);
}

QDate decodificarFecha(ISC_DATE f) {
    unsigned a, m, d;
    api::util()->decodeDate(f, &a, &m, &d);
    return QDate(static_cast<int>(a), static_cast<int>(m), static_cast<int>(d));
}

QTime decodificarHora(ISC_TIME t) {
    unsigned h, m, s, fr;
    api::util()->decodeTime(t, &h, &m, &s, &fr);
    return QTime(static_cast<int>(h), static_cast<int>(m), static_cast<int>(s),
                 static_cast<int>(fr / 10));
}

}  // namespace

SentenciaPreparada::SentenciaPreparada(IAttachment* attachment, ITransaction* transaccion,
                                       const QString& sql, JuegoCaracteres juego, int dialecto)
    : sql_(sql), juego_(juego), attachment_(attachment) {
    registrarDecimal();
    // The statement text is encoded in the connection's character set before it is handed to
    // prepare.
    const QByteArray texto = codificar(sql, juego);
    api::llamar(sql, [&] {
        api::Estado st;
        // PREPARE_PREFETCH_METADATA has the engine send the metadata with the prepare, so the
        // describe calls below do not each cost a round trip.
        sentencia_ = attachment->prepare(&st, transaccion, texto.size(), texto.constData(),
                                         static_cast<unsigned>(dialecto),
                                         IStatement::PREPARE_PREFETCH_METADATA);
        tipoSentencia_ = sentencia_->getType(&st);
        entrada_ = sentencia_->getInputMetadata(&st);
        salida_ = sentencia_->getOutputMetadata(&st);
        describir(entrada_, &st, &firmasEntrada_, nullptr);
        describir(salida_, &st, &firmasSalida_, &posicionesSalida_);
        // One output buffer is sized here and reused for every fetch, so each fetched row
        // overwrites the previous one.
        bufferSalida_.assign(salida_->getMessageLength(&st), 0);
        const unsigned n = salida_->getCount(&st);
        for (unsigned i = 0; i < n; ++i) {
            Columna c;
            c.nombre = decodificar(salida_->getAlias(&st, i), -1, juego);
            c.relacion = decodificar(salida_->getRelation(&st, i), -1, juego);
            c.campo = decodificar(salida_->getField(&st, i), -1, juego);
            // The low bit of a type code marks the field as nullable. Clearing it lets nullable
            // and NOT NULL blobs compare equal, as describir also does.
            c.esBlob = (salida_->getType(&st, i) & ~1u) == SQL_BLOB;
            columnas_.append(c);
        }
    });
}

QString SentenciaPreparada::plan() const {
    return api::llamar(sql_, [&] {
        api::Estado st;
        return decodificar(sentencia_->getPlan(&st, false), -1, juego_).trimmed();
    });
}

// The interfaces are released in reverse order of need. If free() throws, release() still drops
// the statement and no exception leaves the destructor.
SentenciaPreparada::~SentenciaPreparada() {
    if (ligada_)
        ligada_->release();
    if (entrada_)
        entrada_->release();
    if (salida_)
        salida_->release();
    if (sentencia_) {
        try {
            api::Estado st;
            sentencia_->free(&st);  // releases the interface on success
        } catch (const FbException&) {
            sentencia_->release();
        }
    }
}

unsigned SentenciaPreparada::numeroParametros() const {
    return static_cast<unsigned>(firmasEntrada_.size());
}

// Every column is first reset to "read". With an empty function all blobs are read. Without any
// call, value(i) yields false and all blobs are read as well.
void SentenciaPreparada::setLeerBlob(const std::function<bool(const QString&)>& leer) {
    blobSinLeer_.fill(false, columnas_.size());
    if (!leer)
        return;
    for (qsizetype i = 0; i < columnas_.size(); ++i)
        blobSinLeer_[i] = columnas_[i].esBlob && !leer(columnas_[i].nombre);
}

// Positions are collected only when asked. Input positions come from the rebuilt message in ligar
// and not from entrada_, because the bound types may differ from the declared ones.
void SentenciaPreparada::describir(IMessageMetadata* meta, ThrowStatusWrapper* estado,
                                   QVector<Firma>* firmas, QVector<Posicion>* posiciones) {
    ThrowStatusWrapper& st = *estado;
    const unsigned n = meta->getCount(&st);
    for (unsigned i = 0; i < n; ++i) {
        firmas->append({meta->getType(&st, i) & ~1u, meta->getScale(&st, i),
                        meta->getLength(&st, i), meta->getCharSet(&st, i),
                        meta->getSubType(&st, i)});
        if (posiciones)
            posiciones->append({meta->getOffset(&st, i), meta->getNullOffset(&st, i)});
    }
}

// The layout follows the value's C++ type rather than the declared type, and the engine converts.
// Example: Decimal{12345, 2} binds as INT64 with scale -2, which the engine reads as 123.45. A
// NULL keeps the declared layout, and a bool binds as BOOLEAN only for a BOOLEAN parameter,
// otherwise as 1 or 0 in a LONG.
SentenciaPreparada::Firma SentenciaPreparada::firmaPara(int i, const QVariant& v,
                                                        const QByteArray& texto) const {
    const Firma& propia = firmasEntrada_[i];
    const unsigned original = propia.tipo;
    if (v.isNull())
        return propia;
    if (v.typeId() == QMetaType::Bool)
        return original == SQL_BOOLEAN ? Firma{SQL_BOOLEAN, 0, 1, 0, 0}
                                       : Firma{SQL_LONG, 0, 4, 0, 0};
    if (esEntero(v))
        return {SQL_INT64, 0, 8, 0, 0};
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return {SQL_DOUBLE, 0, 8, 0, 0};
    if (v.typeId() == qMetaTypeId<Decimal>())
        return {SQL_INT64, -v.value<Decimal>().escala, 8, 0, 0};
    if (v.typeId() == QMetaType::QDate)
        return {SQL_TYPE_DATE, 0, 4, 0, 0};
    if (v.typeId() == QMetaType::QTime)
        return {SQL_TYPE_TIME, 0, 4, 0, 0};
    if (v.typeId() == QMetaType::QDateTime)
        return {SQL_TIMESTAMP, 0, 8, 0, 0};
    // A text for a blob parameter keeps the blob layout; ligar writes the text as blob segments.
    if (original == SQL_BLOB)
        return propia;
    // Text: keep the declared length when it is larger, so repeated executions with texts of
    // different lengths reuse one input message.
    const unsigned juego = v.typeId() == QMetaType::QByteArray ? kJuegoOctetos : idJuego(juego_);
    // Example: for a declared VARCHAR(20), "abc" (3 bytes) still binds with length 20, so later
    // executions match the bound layout. For a non-text parameter given a string, the length
    // follows the string and a new length forces a rebuild.
    unsigned largo = static_cast<unsigned>(texto.size());
    if (esTexto(original))
        largo = std::max(largo, propia.largo);
    return {SQL_VARYING, 0, std::min(std::max(largo, 1u), kMaxVarchar), juego, 0};
}

// Trailing blanks the engine drops are not counted.
std::optional<std::pair<qsizetype, qsizetype>> SentenciaPreparada::excedido(
    int i, const QString& texto) const {
    // Lengths are counted in QString characters. Example: a UTF8 VARCHAR(10) has length 40, so
    // admite = 10; "abcdefghijk  " counts 11 after its two blanks, which gives {10, 11}.
    const Firma& propia = firmasEntrada_[i];
    const unsigned bytes = bytesPorCaracter(propia.juego);
    if (!esTexto(propia.tipo) || bytes == 0)
        return std::nullopt;
    qsizetype largo = texto.size();
    while (largo > 0 && texto.at(largo - 1) == QLatin1Char(' ')) --largo;
    const qsizetype admite = propia.largo / bytes;
    if (largo <= admite)
        return std::nullopt;
    return std::pair{admite, largo};
}

// An index out of range yields false. Any ErrorBD from encoding means some character has no code
// in the connection's set.
bool SentenciaPreparada::admiteTexto(int i, const QString& texto) const {
    if (i < 0 || i >= firmasEntrada_.size() || excedido(i, texto))
        return false;
    try {
        codificar(texto, juego_, UsoTexto::Buscar);
    } catch (const ErrorBD&) {
        return false;
    }
    return true;
}

void SentenciaPreparada::ligar(ThrowStatusWrapper* estado, ITransaction* transaccion,
                               const QVector<QVariant>& valores, const QStringList& nombres) {
    ThrowStatusWrapper& st = *estado;
    const int n = static_cast<int>(firmasEntrada_.size());
    QVector<QByteArray> textos(n);
    QVector<Firma> firma(n);
    // Texts for selects are encoded as searches and all others as stored values. codificar decides
    // what that changes.
    const UsoTexto uso = tipoSentencia_ == isc_info_sql_stmt_select ||
                                 tipoSentencia_ == isc_info_sql_stmt_select_for_upd
                             ? UsoTexto::Buscar
                             : UsoTexto::Guardar;
    auto demasiadoLargo = [&](int i, qsizetype limite, const QString& unidad, qsizetype tiene) {
        return ErrorBD(QStringLiteral("El texto para %1 es demasiado largo: admite hasta %2 %3 y "
                                      "tiene %4.")
                           .arg(nombreDato(nombres, i))
                           .arg(limite)
                           .arg(unidad)
                           .arg(tiene),
                       0, {}, sql_);
    };
    // valores must hold at least numeroParametros() entries; it is indexed up to n - 1 unchecked.
    // A NULL leaves textos[i] empty.
    for (int i = 0; i < n; ++i) {
        const QVariant& v = valores[i];
        if (v.isNull()) {
        } else if (v.typeId() == QMetaType::QByteArray) {
            textos[i] = v.toByteArray();
        } else if (viajaComoTexto(v)) {
            const QString texto = v.toString();
            textos[i] = codificar(texto, juego_, uso);
            // Told here rather than by the engine's "string right truncation", which names
            // neither the field nor its size.
            if (const auto exceso = excedido(i, texto))
                throw demasiadoLargo(i, exceso->first, QStringLiteral("caracteres"),
                                     exceso->second);
        }
        firma[i] = firmaPara(i, v, textos[i]);
        // The character check above can pass while the encoded bytes still exceed kMaxVarchar;
        // UTF-8 takes up to 4 bytes per character. This byte check catches that case.
        if (firma[i].tipo == SQL_VARYING && textos[i].size() > static_cast<int>(kMaxVarchar))
            throw demasiadoLargo(i, kMaxVarchar, QStringLiteral("bytes"), textos[i].size());
    }
    // The message is rebuilt only on the first execution or when any field's layout differs from
    // the last one. The builder starts from entrada_ and every field is overridden. The +1 sets
    // the nullable bit, so every field has a null indicator.
    if (!ligada_ || firma != firmaLigada_) {
        IMetadataBuilder* b = entrada_->getBuilder(&st);
        try {
            for (int i = 0; i < n; ++i) {
                const auto u = static_cast<unsigned>(i);
                b->setType(&st, u, firma[i].tipo + 1);
                b->setLength(&st, u, firma[i].largo);
                b->setScale(&st, u, firma[i].escala);
                b->setCharSet(&st, u, firma[i].juego);
                b->setSubType(&st, u, firma[i].subtipo);
            }
            IMessageMetadata* m = b->getMetadata(&st);
            if (ligada_)
                ligada_->release();
            ligada_ = m;
        } catch (...) {
            b->release();
            throw;
        }
        b->release();
        firmaLigada_ = firma;
        posicionesLigada_.clear();
        QVector<Firma> descartadas;
        // The layouts are already in firma; only the offsets of the built message are needed from
        // it.
        describir(ligada_, estado, &descartadas, &posicionesLigada_);
        // The buffer is zeroed only when rebuilt. Each execution overwrites every field's
        // indicator, and the data of every field that is not NULL.
        bufferEntrada_.assign(ligada_->getMessageLength(&st), 0);
    }
    for (int i = 0; i < n; ++i) {
        const QVariant& v = valores[i];
        const unsigned off = posicionesLigada_[i].dato;
        // The indicator is written for every field on every call, so a field that was NULL last
        // time and has a value now is not left NULL.
        escribir<short>(bufferEntrada_, posicionesLigada_[i].nulo, v.isNull() ? -1 : 0);
        if (v.isNull())
            continue;
        switch (firma[i].tipo) {
            case SQL_BOOLEAN:
                escribir<FB_BOOLEAN>(bufferEntrada_, off, v.toBool() ? FB_TRUE : FB_FALSE);
                break;
            case SQL_LONG:
                // SQL_LONG arises only from a bool bound to a non-BOOLEAN parameter, hence 1 or 0.
                escribir<ISC_LONG>(bufferEntrada_, off, v.toBool() ? 1 : 0);
                break;
            case SQL_INT64:
                // A Decimal writes its scaled integer; the layout's scale of -escala gives its
                // magnitude.
                escribir<ISC_INT64>(bufferEntrada_, off,
                                    v.typeId() == qMetaTypeId<Decimal>() ? v.value<Decimal>().valor
                                                                         : v.toLongLong());
                break;
            case SQL_DOUBLE:
                escribir<double>(bufferEntrada_, off, v.toDouble());
                break;
            case SQL_TYPE_DATE:
                escribir<ISC_DATE>(bufferEntrada_, off, codificarFecha(v.toDate()));
                break;
            case SQL_TYPE_TIME:
                escribir<ISC_TIME>(bufferEntrada_, off, codificarHora(v.toTime()));
                break;
            case SQL_TIMESTAMP: {
                const QDateTime dt = v.toDateTime();
                escribir<ISC_TIMESTAMP>(bufferEntrada_, off,
                                        {codificarFecha(dt.date()), codificarHora(dt.time())});
                break;
            }
            case SQL_VARYING:
                // A VARYING field is a 2-byte length followed by the bytes. The text is at most
                // kMaxVarchar bytes and no longer than the bound length, so it fits.
                escribir<unsigned short>(bufferEntrada_, off,
                                         static_cast<unsigned short>(textos[i].size()));
                std::memcpy(bufferEntrada_.data() + off + 2, textos[i].constData(),
                            static_cast<size_t>(textos[i].size()));
                break;
            // A new blob is created in the given transaction and filled in 32768-byte segments.
            // After closing it, its id goes into the message. Empty data creates an empty blob.
            case SQL_BLOB: {
                ISC_QUAD id{};
                IBlob* blob = attachment_->createBlob(&st, transaccion, &id, 0, nullptr);
                const QByteArray& datos = textos[i];
                try {
                    for (qsizetype p = 0; p < datos.size(); p += 32768) {
                        const auto trozo = std::min<qsizetype>(32768, datos.size() - p);
                        blob->putSegment(&st, static_cast<unsigned>(trozo), datos.constData() + p);
                    }
                    blob->close(&st);
                } catch (...) {
                    blob->release();
                    throw;
                }
                escribir<ISC_QUAD>(bufferEntrada_, off, id);
                break;
            }
            default:
                throw ErrorBD(
                    QStringLiteral("Tipo de parámetro no soportado en la posición %1.").arg(i + 1),
                    0, {}, sql_);
        }
    }
}

// The id is copied out of the message bytes into an ISC_QUAD. Subtype 1 is decoded as text in the
// column's character set; any other subtype comes back as raw bytes.
QVariant SentenciaPreparada::leerBlob(ThrowStatusWrapper* estado, ITransaction* transaccion,
                                      const void* id, bool texto, unsigned juego) {
    ThrowStatusWrapper& st = *estado;
    ISC_QUAD quad;
    std::memcpy(&quad, id, sizeof quad);
    IBlob* blob = attachment_->openBlob(&st, transaccion, &quad, 0, nullptr);
    QByteArray datos;
    char trozo[32768];
    try {
        for (;;) {
            unsigned leidos = 0;
            // Any result other than RESULT_NO_DATA, including a partial segment, appends what was
            // read and the loop goes on.
            const int r = blob->getSegment(&st, sizeof trozo, trozo, &leidos);
            if (r == IStatus::RESULT_NO_DATA)
                break;
            datos.append(trozo, leidos);
        }
        blob->close(&st);
    } catch (...) {
        blob->release();
        throw;
    }
    if (!texto)
        return datos;
    return decodificarCampo(datos.constData(), datos.size(), juego, juego_);
}

QVector<QVariant> SentenciaPreparada::leerFila(ThrowStatusWrapper* estado,
                                               ITransaction* transaccion) {
    const int n = static_cast<int>(firmasSalida_.size());
    QVector<QVariant> fila(n);
    for (int i = 0; i < n; ++i) {
        // A nonzero null indicator leaves the value an invalid QVariant, which is NULL.
        if (leer<short>(bufferSalida_, posicionesSalida_[i].nulo) != 0)
            continue;
        const unsigned off = posicionesSalida_[i].dato;
        const Firma& f = firmasSalida_[i];
        const unsigned tipo = f.tipo;
        const int escala = f.escala;
        const unsigned juego = f.juego;
        const char* p = reinterpret_cast<const char*>(bufferSalida_.data() + off);
        // A negative scale gives a Decimal: a NUMERIC(15,2) holding 12345 with scale -2 becomes
        // Decimal{12345, 2}. Without a scale, SHORT and LONG become int and INT64 becomes
        // qlonglong.
        auto entero = [&](qint64 v) -> QVariant {
            if (escala < 0)
                return QVariant::fromValue(Decimal{v, -escala});
            return tipo == SQL_INT64 ? QVariant(static_cast<qlonglong>(v))
                                     : QVariant(static_cast<int>(v));
        };
        switch (tipo) {
            case SQL_TEXT: {
                const unsigned largo = f.largo;
                // A CHAR in OCTETS is binary, so its padding is kept as data.
                if ((juego & 0xFF) == kJuegoOctetos) {
                    fila[i] = QByteArray(p, largo);
                    break;
                }
                // CHAR comes padded with blanks; the padding is not data.
                qsizetype fin = largo;
                while (fin > 0 && p[fin - 1] == ' ') --fin;
                fila[i] = decodificarCampo(p, fin, juego, juego_);
                break;
            }
            case SQL_VARYING: {
                const auto largo = leer<unsigned short>(bufferSalida_, off);
                if ((juego & 0xFF) == kJuegoOctetos)
                    fila[i] = QByteArray(p + 2, largo);
                else
                    fila[i] = decodificarCampo(p + 2, largo, juego, juego_);
                break;
            }
            case SQL_SHORT:
                fila[i] = entero(leer<short>(bufferSalida_, off));
                break;
            case SQL_LONG:
                fila[i] = entero(leer<ISC_LONG>(bufferSalida_, off));
                break;
            case SQL_INT64:
                fila[i] = entero(leer<ISC_INT64>(bufferSalida_, off));
                break;
            case SQL_FLOAT:
                fila[i] = static_cast<double>(leer<float>(bufferSalida_, off));
                break;
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                fila[i] = leer<double>(bufferSalida_, off);
                break;
            case SQL_TYPE_DATE:
                fila[i] = decodificarFecha(leer<ISC_DATE>(bufferSalida_, off));
                break;
            case SQL_TYPE_TIME:
                fila[i] = decodificarHora(leer<ISC_TIME>(bufferSalida_, off));
                break;
            case SQL_TIMESTAMP: {
                const auto ts = leer<ISC_TIMESTAMP>(bufferSalida_, off);
                fila[i] = QDateTime(decodificarFecha(ts.timestamp_date),
                                    decodificarHora(ts.timestamp_time));
                break;
            }
            case SQL_BOOLEAN:
                fila[i] = leer<FB_BOOLEAN>(bufferSalida_, off) != FB_FALSE;
                break;
            case SQL_BLOB:
                // Columns that setLeerBlob excluded stay NULL, which saves opening the blob.
                if (!blobSinLeer_.value(i))
                    fila[i] = leerBlob(estado, transaccion, p, f.subtipo == 1, juego);
                break;
            // A SQL_NULL field, such as a literal NULL column, carries no data.
            case SQL_NULL:
                break;
            default:
                throw ErrorBD(QStringLiteral("Tipo de dato no soportado en el campo %1.")
                                  .arg(columnas_.value(i).nombre),
                              0, {}, sql_);
        }
    }
    return fila;
}

void SentenciaPreparada::ejecutar(ITransaction* transaccion, const QVector<QVariant>& valores,
                                  ConjuntoFilas& destino, qint64& afectadas,
                                  const QStringList& nombres) {
    api::llamar(sql_, [&] {
        api::Estado st;
        // ligar runs first; a binding error throws before the engine executes anything or destino
        // is touched.
        ligar(st.get(), transaccion, valores, nombres);
        IMessageMetadata* meta = ligada_ ? ligada_ : entrada_;
        // An empty input buffer is passed as a null pointer rather than a pointer into an empty
        // vector.
        void* datos = bufferEntrada_.empty() ? nullptr : bufferEntrada_.data();
        // destino gets this statement's columns afresh, so rows from an earlier execution never
        // mix with these.
        destino.reiniciar(columnas_);
        if (tipoSentencia_ == isc_info_sql_stmt_select ||
            tipoSentencia_ == isc_info_sql_stmt_select_for_upd) {
            IResultSet* cursor = sentencia_->openCursor(&st, transaccion, meta, datos, salida_, 0);
            try {
                // Each row is decoded from bufferSalida_ before the next fetch overwrites it. On
                // an exception the cursor is released and the exception goes on to the caller.
                while (cursor->fetchNext(&st, bufferSalida_.data()) == IStatus::RESULT_OK)
                    destino.agregarFila(leerFila(st.get(), transaccion));
                cursor->close(&st);
            } catch (...) {
                cursor->release();
                throw;
            }
            // Asking the engine would cost a round trip per execution through a server, and a
            // label's query runs once per label printed.
            afectadas = destino.filas();
            return;
        }
        // A non-select with output fields, such as an executable procedure, gives exactly one row.
        const bool conSalida = !firmasSalida_.isEmpty();
        sentencia_->execute(&st, transaccion, meta, datos, conSalida ? salida_ : nullptr,
                            conSalida ? bufferSalida_.data() : nullptr);
        if (conSalida)
            destino.agregarFila(leerFila(st.get(), transaccion));
        afectadas = -1;  // asked for only when wanted: see filasAfectadas()
    });
}

qint64 SentenciaPreparada::filasAfectadas() const {
    qint64 afectadas = 0;
    api::llamar(sql_, [&] {
        api::Estado st;
        // The engine reports the records changed by the statement's last execution.
        afectadas = static_cast<qint64>(sentencia_->getAffectedRecords(&st));
    });
    return afectadas;
}

}  // namespace fb
