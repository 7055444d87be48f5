#pragma once

#include <QString>
#include <stdexcept>

namespace libro {

// What the format readers found wrong. They work on bytes and do not know the file's name;
// LibroExcel turns a FallaLibro into the user's ErrorLibro naming the file.
class FallaLibro : public std::runtime_error {
public:
    enum class Tipo { Ajeno, Protegido, Danado, Grande };

    FallaLibro(Tipo tipo, const QString& detalle)
        : std::runtime_error(detalle.toStdString()), tipo_(tipo), detalle_(detalle) {}
    Tipo tipo() const { return tipo_; }
    const QString& detalle() const { return detalle_; }

    static FallaLibro danado(const QString& detalle) { return {Tipo::Danado, detalle}; }

private:
    Tipo tipo_;
    QString detalle_;
};

}  // namespace libro
