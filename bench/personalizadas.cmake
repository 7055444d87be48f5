# The custom-label import of a 10,000-row workbook, .xlsx and .xls: rows per second, peak memory.
include(${PROJECT_SOURCE_DIR}/tests/imports/escribir_libros.cmake)
add_executable(bench_personalizadas PersonalizadasBench.cpp)
target_link_libraries(bench_personalizadas PRIVATE personalizar plataforma_prueba base_erp
                                                   apoyo_banco)
add_dependencies(bench_personalizadas escribir_libros)
target_compile_definitions(bench_personalizadas PRIVATE
    ETIQUETADO_ESCRIBIR_LIBROS="$<TARGET_FILE:escribir_libros>")
