# The workbook reader on committed workbooks saved by a spreadsheet application and on workbooks
# written with libxlsxwriter.
include(imports/escribir_libros.cmake)
etiquetado_pruebas(pruebas_libro
    FUENTES imports/LibroExcelTest.cpp
    LIBRERIAS libro GTest::gtest_main)
add_dependencies(pruebas_libro escribir_libros)
target_compile_definitions(pruebas_libro PRIVATE
    ETIQUETADO_LIBROS="${CMAKE_CURRENT_SOURCE_DIR}/imports/fixtures"
    ETIQUETADO_ESCRIBIR_LIBROS="$<TARGET_FILE:escribir_libros>")
