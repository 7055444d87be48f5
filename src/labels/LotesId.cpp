/*
 * Builds the numbered parameter names of a chunked statement and runs that statement over a list
 * of ids, one execution per chunk of at most kPorSentencia ids.
 */
#include "LotesId.h"

#include <QStringList>
#include <QVariant>
#include <algorithm>

#include "fb/Consulta.h"

namespace etiquetas {

QString LotesId::parametro(const QString& prefijo, int i) {
    return prefijo + QLatin1Char('_') + QString::number(i);
}

QString LotesId::listaParametros(const QString& prefijo) {
    QStringList l;
    for (int i = 0; i < kPorSentencia; ++i) l << QLatin1Char(':') + parametro(prefijo, i);
    return l.join(QStringLiteral(", "));
}

void LotesId::ejecutar(fb::Consulta& q, const QString& prefijo, const QVector<int>& ids,
                       const std::function<void()>& trasCadaUno) {
    for (qsizetype desde = 0; desde < ids.size(); desde += kPorSentencia) {
        const qsizetype hasta = std::min<qsizetype>(ids.size(), desde + kPorSentencia);
        q.close();
        // Every position is bound again on each run. With 230 ids, the third run binds ids 200 to
        // 229 to positions 0 to 29 and NULL to positions 30 to 99, so no id from the previous
        // chunk stays bound.
        for (int i = 0; i < kPorSentencia; ++i)
            q.setParam(parametro(prefijo, i),
                       desde + i < hasta ? QVariant(ids[desde + i]) : QVariant());
        q.execSql();
        if (trasCadaUno)
            trasCadaUno();
    }
}

}  // namespace etiquetas
