find_package(Qt6 REQUIRED COMPONENTS Test)
etiquetado_pruebas(pruebas_admin
    FUENTES admin/TfrmConfigModuloTest.cpp admin/TfrmCPTest.cpp database/EmpresaInstalada.cpp
            support/MainQt.cpp
    LIBRERIAS admin esquema base_erp plataforma_prueba Qt6::Test)

# The template list dialog and the designer it opens.
etiquetado_pruebas(pruebas_reportes
    FUENTES admin/TfrmReportesTest.cpp database/EmpresaInstalada.cpp support/MainQt.cpp
    LIBRERIAS admin disenador apoyo_reporte esquema base_erp plataforma_prueba Qt6::Test)
target_compile_definitions(pruebas_reportes PRIVATE
    ETIQUETADO_REPORTES="${PROJECT_SOURCE_DIR}/resources/Reportes")
