#include "ErrorBD.h"

namespace fb {

ErrorBD::ErrorBD(const QString& mensaje, int sqlCode, QVector<long> gdsCodes, const QString& sql)
    : std::runtime_error(mensaje.toStdString()),
      mensaje_(mensaje),
      sqlCode_(sqlCode),
      gdsCodes_(std::move(gdsCodes)),
      sql_(sql) {}

}  // namespace fb
