find_package(Qt6 REQUIRED COMPONENTS Test)
etiquetado_pruebas(pruebas_lista
    FUENTES labels/ListaEtiquetasTest.cpp support/MainQt.cpp
    LIBRERIAS etiquetas base_erp plataforma_prueba Qt6::Test)
