# The article import of a 10,000-article workbook: articles per second and peak memory.
include(${PROJECT_SOURCE_DIR}/tests/imports/escribir_libros.cmake)
add_executable(bench_alta AltaBench.cpp)
target_link_libraries(bench_alta PRIVATE alta plataforma_prueba base_erp apoyo_banco)
add_dependencies(bench_alta escribir_libros)
target_compile_definitions(bench_alta PRIVATE
    ETIQUETADO_ESCRIBIR_LIBROS="$<TARGET_FILE:escribir_libros>")
