find_package(Qt6 REQUIRED COMPONENTS Test)
etiquetado_pruebas(pruebas_admin
    FUENTES admin/TfrmConfigModuloTest.cpp admin/TfrmCPTest.cpp database/EmpresaInstalada.cpp
            support/MainQt.cpp
    LIBRERIAS admin esquema base_erp plataforma_prueba Qt6::Test)
