#pragma once

#include <QString>
#include <QVector>
#include <functional>

namespace fb {
class Consulta;
}

namespace etiquetas {

// A statement over many ids of the list run a chunk at a time: each run binds up to kPorSentencia
// ids to the parameters prefijo_0, prefijo_1, ... and NULL to the rest, so one prepared text
// serves every chunk and a hundred rows cost one round trip to the server instead of a hundred.
struct LotesId {
    static constexpr int kPorSentencia = 100;

    // The parameter of position i: "prefijo_i".
    static QString parametro(const QString& prefijo, int i);
    // ":prefijo_0, :prefijo_1, ..." for an IN list.
    static QString listaParametros(const QString& prefijo);
    // Runs `q` once per chunk of `ids`, in their order; `trasCadaUno` runs after each run (to
    // read the rows it returned, say). Other parameters of `q` are bound by the caller.
    static void ejecutar(fb::Consulta& q, const QString& prefijo, const QVector<int>& ids,
                         const std::function<void()>& trasCadaUno = {});
};

}  // namespace etiquetas
