#include <gtest/gtest.h>

#include "platform/Aplicacion.h"

#include "platform/Memoria.h"

// Widget and printing tests need an application object; they run on the offscreen platform
// unless the caller chose another one.
int main(int argc, char** argv) {
    plataforma::ajustarMemoria();  // as the program runs
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    plataforma::Aplicacion app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
