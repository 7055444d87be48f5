# "Cambio de Precios" over a 10,000-row workbook: rows per second, inserting and updating.
include(${PROJECT_SOURCE_DIR}/tests/imports/escribir_libros.cmake)
add_executable(bench_precios CambioPreciosBench.cpp)
target_link_libraries(bench_precios PRIVATE precios plataforma_prueba base_erp apoyo_banco)
add_dependencies(bench_precios escribir_libros)
target_compile_definitions(bench_precios PRIVATE
    ETIQUETADO_ESCRIBIR_LIBROS="$<TARGET_FILE:escribir_libros>")
