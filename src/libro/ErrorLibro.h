#pragma once

#include "platform/ErrorTexto.h"

namespace libro {

// A workbook that cannot be read. The text names the file and tells the user what to do, so
// the program's one error display can show it as it stands.
class ErrorLibro : public plataforma::ErrorTexto {
public:
    using plataforma::ErrorTexto::ErrorTexto;
};

}  // namespace libro
