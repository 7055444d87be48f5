#pragma once

// Internal: one prepared statement with its message buffers. Not for use outside database/fb.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "ConjuntoFilas.h"
#include "Texto.h"

namespace Firebird {
class IStatement;
class IMessageMetadata;
class IAttachment;
class ITransaction;
class ThrowStatusWrapper;
}  // namespace Firebird

namespace fb {

class SentenciaPreparada {
public:
    SentenciaPreparada(Firebird::IAttachment* attachment, Firebird::ITransaction* transaccion,
                       const QString& sql, JuegoCaracteres juego, int dialecto);
    ~SentenciaPreparada();
    SentenciaPreparada(const SentenciaPreparada&) = delete;
    SentenciaPreparada& operator=(const SentenciaPreparada&) = delete;

    const QString& sql() const { return sql_; }
    QString plan() const;
    unsigned numeroParametros() const;

    // Whether `texto` can be given to input value i as it stands: every character has a code in
    // the connection's character set and the text fits the field it is compared with or
    // stored in.
    bool admiteTexto(int i, const QString& texto) const;

    // Blob columns for which `leer` says no are fetched as NULL (see Consulta::setLeerBlob).
    void setLeerBlob(const std::function<bool(const QString&)>& leer);

    // Runs with `valores` in the order of the "?" marks. Rows the statement returns (a
    // select's, or an executable procedure's single output row) go to `destino`. `afectadas`
    // gets a select's row count, and -1 for any other statement: ask filasAfectadas().
    // `nombres`, when given, names the values in messages (a text too long for its field).
    void ejecutar(Firebird::ITransaction* transaccion, const QVector<QVariant>& valores,
                  ConjuntoFilas& destino, qint64& afectadas, const QStringList& nombres = {});

    // The rows the last execution changed. A round trip to a server: the engine is asked now.
    qint64 filasAfectadas() const;

private:
    // A message field's type, as the engine describes it.
    struct Firma {
        unsigned tipo;
        int escala;
        unsigned largo;
        unsigned juego;
        int subtipo;
        bool operator==(const Firma&) const = default;
    };
    // Where a field lies in its message buffer.
    struct Posicion {
        unsigned dato;
        unsigned nulo;
    };
    static void describir(Firebird::IMessageMetadata* meta, Firebird::ThrowStatusWrapper* st,
                          QVector<Firma>* firmas, QVector<Posicion>* posiciones);
    Firma firmaPara(int i, const QVariant& v, const QByteArray& texto) const;
    // The characters input value i admits and the ones `texto` counts, when it counts more.
    std::optional<std::pair<qsizetype, qsizetype>> excedido(int i, const QString& texto) const;
    void ligar(Firebird::ThrowStatusWrapper* st, Firebird::ITransaction* transaccion,
               const QVector<QVariant>& valores, const QStringList& nombres);
    QVector<QVariant> leerFila(Firebird::ThrowStatusWrapper* st,
                               Firebird::ITransaction* transaccion);
    QVariant leerBlob(Firebird::ThrowStatusWrapper* st, Firebird::ITransaction* transaccion,
                      const void* id, bool texto, unsigned juego);

    QString sql_;
    JuegoCaracteres juego_;
    Firebird::IAttachment* attachment_;
    Firebird::IStatement* sentencia_ = nullptr;
    Firebird::IMessageMetadata* entrada_ = nullptr;
    Firebird::IMessageMetadata* salida_ = nullptr;
    unsigned tipoSentencia_ = 0;
    QVector<Firma> firmasEntrada_;
    QVector<Firma> firmasSalida_;
    QVector<Posicion> posicionesSalida_;
    std::vector<unsigned char> bufferSalida_;
    QVector<Columna> columnas_;
    QVector<bool> blobSinLeer_;  // by column

    // The input message of the last execution; reused while the values keep their types.
    Firebird::IMessageMetadata* ligada_ = nullptr;
    QVector<Firma> firmaLigada_;
    QVector<Posicion> posicionesLigada_;
    std::vector<unsigned char> bufferEntrada_;
};

}  // namespace fb
