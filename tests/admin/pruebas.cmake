etiquetado_pruebas(pruebas_admin
    FUENTES admin/TfrmConfigModuloTest.cpp database/EmpresaInstalada.cpp support/MainQt.cpp
    LIBRERIAS admin esquema base_erp plataforma_prueba)
