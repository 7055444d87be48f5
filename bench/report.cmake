# The reference label through the report engine: labels per second to PDF and to 203-dpi
# images, and peak memory.
add_executable(bench_reporte ReporteBench.cpp ${PROJECT_SOURCE_DIR}/tests/report/BaseEtiquetas.cpp)
target_include_directories(bench_reporte PRIVATE ${PROJECT_SOURCE_DIR}/tests/report)
target_link_libraries(bench_reporte PRIVATE sesion plataforma_prueba apoyo_banco)
target_compile_definitions(bench_reporte PRIVATE
    ETIQUETADO_REPORTES="${PROJECT_SOURCE_DIR}/resources/Reportes")

# The scan check before printing: a label drawn at 203 and 300 dpi and its bar codes decoded.
add_executable(bench_verificacion VerificacionBench.cpp)
target_link_libraries(bench_verificacion PRIVATE reporte apoyo_banco)
target_compile_definitions(bench_verificacion PRIVATE
    ETIQUETADO_REPORTES="${PROJECT_SOURCE_DIR}/resources/Reportes")
