#pragma once

#include <QString>
#include <exception>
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

// The text a failure shows the user: the complete text of our own errors (the engine's own for
// database errors), what() for anything else. Every error display goes through this.
inline QString textoError(const std::exception& e) {
    if (const auto* t = dynamic_cast<const ErrorTexto*>(&e))
        return t->texto();
    return QString::fromUtf8(e.what());
}

}  // namespace plataforma
