find_package(Qt6 REQUIRED COMPONENTS Test)
etiquetado_pruebas(pruebas_perfiles
    FUENTES session/TfrmNewConexionTest.cpp support/MainQt.cpp
    LIBRERIAS sesion plataforma_prueba Qt6::Test)
