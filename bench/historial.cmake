# The print history: a print run with and without it (through the CUPS queue scripts/bench
# starts), and opening it over a year of runs.
add_executable(bench_historial HistorialBench.cpp)
target_link_libraries(bench_historial PRIVATE historial etiquetas sesion plataforma_prueba base_erp
                                              apoyo_banco)
target_compile_definitions(bench_historial PRIVATE
    ETIQUETADO_REPORTES="${PROJECT_SOURCE_DIR}/resources/Reportes")
