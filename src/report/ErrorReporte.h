#pragma once

#include "platform/ErrorTexto.h"

namespace reporte {

// Every fault of the report engine: a template that cannot be read, a script that fails, data
// a bar code cannot carry, a printer or file that refuses the output. The text is complete and
// ready to show; it names the template (and the object or line) it comes from.
class ErrorReporte : public plataforma::ErrorTexto {
public:
    using ErrorTexto::ErrorTexto;
    const QString& mensaje() const { return texto(); }
};

}  // namespace reporte
