/*
 * Turns text built line by line into a prepared engine statement and runs it in the bound
 * transaction. The text is analysed for its named parameters only when it changes, and the
 * statement is prepared again only when the analysed SQL differs. Each run binds values in the
 * order the parameters appear.
 */
#include "Consulta.h"

#include "Conexion.h"
#include "ErrorBD.h"
#include "SentenciaPreparada.h"
#include "Transaccion.h"

namespace fb {

namespace {
QString normalizarNombre(const QString& nombre) {
    QString n = nombre.trimmed();
    // Names are kept trimmed, without the colon and upper-cased, so ':id', 'Id' and 'ID' bind the
    // same value.
    if (n.startsWith(':'))
        n.remove(0, 1);
    return n.toUpper();
}
}  // namespace

Consulta::Consulta(Conexion& conexion, Transaccion& transaccion)
    : conexion_(&conexion), transaccion_(&transaccion) {
    conexion.registrar(this);
}

Consulta::~Consulta() {
    if (!conexion_)
        return;
    liberarSentencia();
    conexion_->olvidar(this);
}

void Consulta::liberarSentencia() {
    sentencia_.reset();
}

void Consulta::desligar() {
    conexion_ = nullptr;
}

void Consulta::close() {
    filas_.reiniciar({});
    fila_ = 0;
}

void Consulta::clear() {
    lineas_.clear();
    textoCambiado_ = true;
    // Bindings go with the text, so values from a previous statement never carry over to the next
    // one.
    valores_.clear();
}

void Consulta::add(const QString& linea) {
    lineas_.append(linea);
    textoCambiado_ = true;
}

void Consulta::setSql(const QString& texto) {
    clear();
    lineas_ = texto.split('\n');
}

const SqlParametros& Consulta::analizado() {
    // Loops rebuild the same text for every row; only a different text is analysed again.
    if (textoCambiado_) {
        QString texto = sql();
        if (!analizado_ || texto != textoAnalizado_) {
            analizado_ = SqlParametros::analizar(texto);
            textoAnalizado_ = std::move(texto);
        }
        textoCambiado_ = false;
    }
    return *analizado_;
}

QStringList Consulta::nombresParametros() {
    QStringList unicos;
    // A parameter used twice in the text is listed once, in order of first use.
    for (const QString& n : analizado().nombres)
        if (!unicos.contains(n))
            unicos.append(n);
    return unicos;
}

void Consulta::setLeerBlob(std::function<bool(const QString&)> leer) {
    leerBlob_ = std::move(leer);
    if (sentencia_)
        sentencia_->setLeerBlob(leerBlob_);
}

void Consulta::setParam(const QString& nombre, const QVariant& valor) {
    const QString n = normalizarNombre(nombre);
    if (!analizado().nombres.contains(n))
        throw ErrorBD(QStringLiteral("Parámetro no encontrado: %1").arg(nombre), 0, {}, sql());
    valores_.insert(n, valor);
}

QVariant Consulta::fieldByName(const QString& nombre) const {
    const int c = filas_.indiceColumnaObligatorio(nombre);
    // The column is checked before the cursor, so an unknown name throws even past the last row.
    if (eof())
        return {};
    return filas_.valor(fila_, c);
}

void Consulta::open() {
    ejecutar();
}

void Consulta::execSql() {
    ejecutar();
}

bool Consulta::admite(const QString& parametro, const QString& texto) {
    const SqlParametros& a = preparada();
    const QString n = normalizarNombre(parametro);
    // A parameter that occurs several times must admit the text at every place. A name the text
    // lacks gives false.
    for (int i = 0; i < a.nombres.size(); ++i)
        if (a.nombres[i] == n && !sentencia_->admiteTexto(i, texto))
            return false;
    return a.nombres.contains(n);
}

const SqlParametros& Consulta::preparada() {
    if (!conexion_)
        throw ErrorBD(QStringLiteral("La consulta no tiene conexión."));
    const SqlParametros& a = analizado();
    if (a.sql.trimmed().isEmpty())
        throw ErrorBD(QStringLiteral("La consulta no tiene texto."));
    // Starts the transaction before its handle is used to prepare and run.
    transaccion_->start();
    if (!sentencia_ || sentencia_->sql() != a.sql) {
        sentencia_.reset();
        sentencia_ =
            std::make_unique<SentenciaPreparada>(conexion_->attachment(), transaccion_->handle(),
                                                 a.sql, conexion_->juego(), conexion_->dialecto());
        sentencia_->setLeerBlob(leerBlob_);
        // The hook hears each text only when it is prepared, not at each run of a reused
        // statement.
        if (conexion_->alPreparar_)
            conexion_->alPreparar_(a.sql);
    }
    return a;
}

QString Consulta::plan() {
    preparada();
    return sentencia_->plan();
}

qint64 Consulta::filasAfectadas() const {
    if (afectadas_ < 0)
        afectadas_ = sentencia_ ? sentencia_->filasAfectadas() : 0;
    return afectadas_;
}

void Consulta::ejecutar() {
    const SqlParametros& a = preparada();
    QVector<QVariant> valores;
    valores.reserve(a.nombres.size());
    // Builds one value per occurrence, in text order. A name never bound reads as an invalid
    // QVariant and so binds NULL.
    for (const QString& n : a.nombres) valores.append(valores_.value(n));
    fila_ = 0;
    sentencia_->ejecutar(transaccion_->handle(), valores, filas_, afectadas_, a.nombres);
}

}  // namespace fb
