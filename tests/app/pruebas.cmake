find_package(Qt6 REQUIRED COMPONENTS Test)
etiquetado_pruebas(pruebas_inicio
    FUENTES app/InicioTest.cpp app/FallasTest.cpp database/EmpresaInstalada.cpp
            support/EquipoLocal.cpp
            support/MainQt.cpp
    LIBRERIAS principal base_erp plataforma_prueba apoyo_reporte Qt6::Test)
target_compile_definitions(pruebas_inicio PRIVATE
    ETIQUETADO_REPORTES="${PROJECT_SOURCE_DIR}/resources/Reportes")
