#include "LecturaLote.h"

#include <QRegularExpression>
#include <algorithm>

#include "fb/Consulta.h"
#include "fb/ErrorBD.h"
#include "fb/SqlParametros.h"

namespace reporte {

namespace {

// Copies of a query become derived tables: only a plain SELECT can be one.
bool esSelect(const QString& sql) {
    static const QRegularExpression inicio(
        QStringLiteral(R"(^\s*(?:(?:/\*.*?\*/|--[^\n]*\n)\s*)*select\b)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return inicio.match(sql).hasMatch();
}

// The engine refuses statements past 64 KB of text.
constexpr qsizetype kLargoMaximo = 60000;
// Statement sizes: a short list is not padded to the largest.
constexpr int kCopias[] = {4, 16, LecturaLote::kMaximo};

QString nombreCopia(int copia, const QString& nombre) {
    return QStringLiteral("L%1_%2").arg(copia).arg(nombre);
}

bool igual(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.typeId() == b.typeId() && a == b;
}

}  // namespace

LecturaLote::LecturaLote(fb::Conexion& conexion, fb::Transaccion& transaccion, const QString& sql,
                         const QStringList& nombres, std::function<bool(const QString&)> leerBlob,
                         QVector<QVector<QVariant>> juegos, Consultas& consultas)
    : conexion_(conexion),
      transaccion_(transaccion),
      sql_(sql.trimmed()),
      nombres_(nombres),
      leerBlob_(std::move(leerBlob)),
      juegos_(std::move(juegos)),
      posible_(esSelect(sql_) && juegos_.size() > 1),
      consultas_(consultas) {}

LecturaLote::~LecturaLote() = default;

std::optional<LecturaLote::Filas> LecturaLote::tomar(const QVector<QVariant>& valores,
                                                     QStringList* columnas) {
    if (!posible_)
        return std::nullopt;
    // A run passed over (a row that prints no label) is skipped; a run not expected soon reads
    // its own rows.
    const int hasta = std::min<int>(int(juegos_.size()), siguiente_ + kMaximo);
    int k = siguiente_;
    const auto mismos = [&](const QVector<QVariant>& juego) {
        for (int i = 0; i < valores.size(); ++i)
            if (!igual(juego.value(i), valores[i]))
                return false;
        return true;
    };
    while (k < hasta && !mismos(juegos_[k])) ++k;
    if (k == hasta)
        return std::nullopt;
    if ((k < desde_ || k >= desde_ + int(indices_.size())) && !leer(k))
        return std::nullopt;
    siguiente_ = k + 1;
    *columnas = columnas_;
    Filas filas;
    filas.reserve(qsizetype(indices_[k - desde_].size()));
    for (const int r : indices_[k - desde_]) {
        QVector<QVariant> fila(columnas_.size());
        for (int c = 0; c < columnas_.size(); ++c) fila[c] = leidas_->valor(r, c + 1);
        filas.append(std::move(fila));
    }
    return filas;
}

fb::Consulta& LecturaLote::consulta(int copias) {
    std::unique_ptr<fb::Consulta>& c = consultas_[copias];
    if (c)
        return *c;
    QStringList partes;
    for (int i = 0; i < copias; ++i) {
        const QString copia = fb::SqlParametros::renombrar(
            sql_, [i](const QString& nombre) { return nombreCopia(i, nombre); });
        partes.append(QStringLiteral("SELECT %1, T%1.* FROM (\n%2\n) T%1").arg(i).arg(copia));
    }
    c = std::make_unique<fb::Consulta>(conexion_, transaccion_);
    c->setSql(partes.join(QStringLiteral("\nUNION ALL\n")));
    c->setLeerBlob(leerBlob_);
    return *c;
}

bool LecturaLote::leer(int desde) {
    leidas_ = nullptr;
    indices_.clear();
    desde_ = desde;
    const int n = std::min<int>(kMaximo, int(juegos_.size()) - desde);
    const qsizetype porCopia = sql_.size() + 40 + 8 * nombres_.size();
    int copias = 0;  // the smallest statement that takes them all, else the largest that fits
    for (int c : kCopias) {
        if (c * porCopia > kLargoMaximo)
            break;
        copias = c;
        if (c >= n)
            break;
    }
    if (copias == 0)
        posible_ = false;
    if (n < 2 || copias == 0)
        return false;
    const int leidas = std::min(n, copias);
    try {
        fb::Consulta& q = consulta(copias);
        q.close();
        for (int i = 0; i < copias; ++i) {
            // Copies past the list repeat its last run; their rows are dropped.
            const QVector<QVariant>& juego = juegos_[desde + std::min(i, leidas - 1)];
            for (int p = 0; p < nombres_.size(); ++p)
                q.setParam(nombreCopia(i, nombres_[p]), juego.value(p));
        }
        q.open();
        const fb::ConjuntoFilas& f = q.filas();
        columnas_.clear();
        for (int c = 1; c < f.columnas().size(); ++c) columnas_.append(f.columnas()[c].nombre);
        // The rows stay in the statement until the next read; each run copies its own out, as
        // it would from a statement of its own.
        leidas_ = &f;
        indices_.assign(leidas, {});
        for (int r = 0; r < f.filas(); ++r) {
            const int copia = f.valor(r, 0).toInt();
            if (copia >= 0 && copia < leidas)
                indices_[copia].push_back(r);
        }
    } catch (const fb::ErrorBD&) {
        // Each run then reads its own rows, and a failing one fails at its turn.
        leidas_ = nullptr;
        indices_.clear();
        posible_ = false;
        return false;
    }
    return true;
}

}  // namespace reporte
