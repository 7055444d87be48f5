# A shop's database: the list's commands with 49,000 rows of other workstations in the table
# and without them, and the round trips of four user actions through a counting relay.
add_executable(bench_escala EscalaBench.cpp)
target_link_libraries(bench_escala PRIVATE etiquetas sesion plataforma_prueba base_erp apoyo_banco)
target_compile_definitions(bench_escala PRIVATE
    ETIQUETADO_REPORTES="${PROJECT_SOURCE_DIR}/resources/Reportes")
