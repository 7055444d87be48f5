#pragma once

#include <QString>
#include <stdexcept>

namespace plataforma {

// A failure whose text is complete and ready to show the user as it stands.
class ErrorTexto : public std::runtime_error {
public:
    explicit ErrorTexto(const QString& texto)
        : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& texto() const { return texto_; }

private:
    QString texto_;
};

}  // namespace plataforma
