#include "ErrorBD.h"

namespace fb {

ErrorBD::ErrorBD(const QString& mensaje, int sqlCode, QVector<long> gdsCodes, const QString& sql)
    : plataforma::ErrorTexto(mensaje),
      sqlCode_(sqlCode),
      gdsCodes_(std::move(gdsCodes)),
      sql_(sql) {}

}  // namespace fb
