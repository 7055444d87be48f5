# The reference label through the report engine: labels per second to PDF, to 203-dpi images and
# to a thermal printer's raster, sheets and peak memory; and the same label drawn by a minimal
# QPainter + Zint loop, the ceiling those figures are read against (Zint found as report/ finds
# it).
add_executable(bench_reporte ReporteBench.cpp EtiquetaReferencia.cpp
                             ${PROJECT_SOURCE_DIR}/tests/report/BaseEtiquetas.cpp)
target_include_directories(bench_reporte PRIVATE ${PROJECT_SOURCE_DIR}/tests/report
                                                 ${ZINT_INCLUDE_DIR})
target_link_libraries(bench_reporte PRIVATE sesion plataforma_prueba apoyo_banco ${ZINT_LIBRARY})
target_compile_definitions(bench_reporte PRIVATE
    ETIQUETADO_REPORTES="${PROJECT_SOURCE_DIR}/resources/Reportes")

# The scan check before printing: a label drawn at 203 and 300 dpi and its bar codes decoded.
add_executable(bench_verificacion VerificacionBench.cpp)
target_link_libraries(bench_verificacion PRIVATE reporte apoyo_banco)
target_compile_definitions(bench_verificacion PRIVATE
    ETIQUETADO_REPORTES="${PROJECT_SOURCE_DIR}/resources/Reportes")
