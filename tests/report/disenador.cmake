# The template designer.
etiquetado_pruebas(pruebas_disenador
    FUENTES report/designer/DisenadorTest.cpp support/MainQt.cpp
    LIBRERIAS disenador apoyo_reporte plataforma_prueba Qt6::Test)
target_compile_definitions(pruebas_disenador PRIVATE
    ETIQUETADO_REPORTES="${PROJECT_SOURCE_DIR}/resources/Reportes")
