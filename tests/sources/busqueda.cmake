find_package(Qt6 REQUIRED COMPONENTS Test)
etiquetado_pruebas(pruebas_busqueda
    FUENTES sources/TfrmBusquedaTest.cpp support/MainQt.cpp
    LIBRERIAS busqueda sesion base_erp plataforma_prueba Qt6::Test)
