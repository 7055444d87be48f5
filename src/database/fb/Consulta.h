#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

#include "ConjuntoFilas.h"
#include "SqlParametros.h"

namespace fb {

class Conexion;
class Transaccion;
class SentenciaPreparada;

// A reusable statement object with the life cycle the program's statements follow: close,
// empty the text, add lines, bind named parameters, then open (fetch every row) or execute.
// The engine prepares a text once; executing it again with other parameter values reuses
// that preparation, so loops cost one round trip per row.
class Consulta {
public:
    Consulta(Conexion& conexion, Transaccion& transaccion);
    ~Consulta();
    Consulta(const Consulta&) = delete;
    Consulta& operator=(const Consulta&) = delete;

    void close();  // drops the fetched rows; the preparation stays
    void clear();  // empties the text
    void add(const QString& linea);
    void setSql(const QString& texto);
    QString sql() const { return lineas_.join('\n'); }
    // The engine's plan for the text, prepared as it would run ("PLAN (D INDEX (...))").
    QString plan();

    // Binds a named parameter (case-insensitive, with or without the leading colon). An
    // invalid QVariant binds NULL. Throws when the text has no such parameter.
    void setParam(const QString& nombre, const QVariant& valor);
    // Whether `texto` can be given to the parameter as it stands: false when a character has no
    // code in the connection's character set or the text is longer than the field the
    // statement compares it with or stores it in (such a text can match no row). Prepares the
    // statement when it is not yet.
    bool admite(const QString& parametro, const QString& texto);
    QStringList nombresParametros();

    // Which blob columns to read, asked once per column when the text is prepared; the others
    // read as NULL. Each blob read costs the engine an open and a read, a round trip apiece
    // through a server, so a caller that knows the columns it shows can skip the rest. Empty:
    // every blob is read.
    void setLeerBlob(std::function<bool(const QString& columna)> leer);

    // Both run the statement; rows it returns (a select's, an executable procedure's output
    // row) are fetched whole, so the cursor below never holds the transaction open.
    void open();
    void execSql();
    // Rows an insert, update or delete changed; for a select, the rows fetched. The count of
    // changed rows is asked of the engine at the first call after an execution, not by every
    // execution: through a server it is a round trip of its own.
    qint64 filasAfectadas() const;

    // The fetched rows, with a cursor over them in the manner of the ERP's tools.
    ConjuntoFilas& filas() { return filas_; }
    const ConjuntoFilas& filas() const { return filas_; }
    bool isEmpty() const { return filas_.filas() == 0; }
    int recordCount() const { return filas_.filas(); }
    void first() { fila_ = 0; }
    void next() { ++fila_; }
    bool eof() const { return fila_ >= filas_.filas(); }
    int fila() const { return fila_; }
    // The current row's value; NULL (and no row) read as an invalid QVariant.
    QVariant fieldByName(const QString& nombre) const;

    Transaccion& transaccion() const { return *transaccion_; }
    Conexion& conexion() const { return *conexion_; }

private:
    friend class Conexion;
    void liberarSentencia();
    void desligar();
    const SqlParametros& analizado();
    const SqlParametros& preparada();
    void ejecutar();

    Conexion* conexion_;
    Transaccion* transaccion_;
    QStringList lineas_;
    bool textoCambiado_ = true;
    QString textoAnalizado_;
    std::optional<SqlParametros> analizado_;
    QHash<QString, QVariant> valores_;
    std::function<bool(const QString&)> leerBlob_;
    std::unique_ptr<SentenciaPreparada> sentencia_;
    ConjuntoFilas filas_;
    int fila_ = 0;
    mutable qint64 afectadas_ = 0;  // -1: not asked yet
};

}  // namespace fb
