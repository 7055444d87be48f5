# The workbook reader on committed workbooks saved by a spreadsheet application and on workbooks
# written with libxlsxwriter. The writer is a program of its own: libxlsxwriter and QuaZip both
# export minizip's symbols, and in one process one library calls into the other's copy.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
add_executable(escribir_libros imports/EscribirLibros.cpp imports/LibroGenerado.cpp)
target_link_libraries(escribir_libros PRIVATE Qt6::Core PkgConfig::XLSXWRITER)

etiquetado_pruebas(pruebas_libro
    FUENTES imports/LibroExcelTest.cpp
    LIBRERIAS libro GTest::gtest_main)
add_dependencies(pruebas_libro escribir_libros)
target_compile_definitions(pruebas_libro PRIVATE
    ETIQUETADO_LIBROS="${CMAKE_CURRENT_SOURCE_DIR}/imports/fixtures"
    ETIQUETADO_ESCRIBIR_LIBROS="$<TARGET_FILE:escribir_libros>")
