# Reading a 10,000 x 34 workbook cell by cell, .xlsx and .xls: cells per second and peak memory.
include(${PROJECT_SOURCE_DIR}/tests/imports/escribir_libros.cmake)
add_executable(bench_libro LibroBench.cpp)
target_include_directories(bench_libro PRIVATE ${PROJECT_SOURCE_DIR}/tests/imports)
target_link_libraries(bench_libro PRIVATE libro benchmark::benchmark)
add_dependencies(bench_libro escribir_libros)
target_compile_definitions(bench_libro PRIVATE
    ETIQUETADO_ESCRIBIR_LIBROS="$<TARGET_FILE:escribir_libros>")
