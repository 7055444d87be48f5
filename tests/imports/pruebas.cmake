# The workbook reader on committed workbooks saved by a spreadsheet application and on workbooks
# written with libxlsxwriter.
include(imports/escribir_libros.cmake)
etiquetado_pruebas(pruebas_libro
    FUENTES imports/LibroExcelTest.cpp
    LIBRERIAS libro GTest::gtest_main)
add_dependencies(pruebas_libro escribir_libros)
# Hostile workbooks, small on disk and huge inflated: written by a script at build time, never
# committed.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(libros_hostiles celda_900mb.xlsx celdas_10m.xlsx textos_10m.xlsx atributo_900mb.xlsx)
list(TRANSFORM libros_hostiles PREPEND ${CMAKE_CURRENT_BINARY_DIR}/hostiles/
     OUTPUT_VARIABLE salidas_hostiles)
add_custom_command(OUTPUT ${salidas_hostiles}
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/imports/fixtures/hostiles.py
            ${CMAKE_CURRENT_BINARY_DIR}/hostiles
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/imports/fixtures/hostiles.py
    COMMENT "Hostile workbooks for the reader's tests")
add_custom_target(libros_hostiles DEPENDS ${salidas_hostiles})
add_dependencies(pruebas_libro libros_hostiles)
target_compile_definitions(pruebas_libro PRIVATE
    ETIQUETADO_LIBROS="${CMAKE_CURRENT_SOURCE_DIR}/imports/fixtures"
    ETIQUETADO_HOSTILES="${CMAKE_CURRENT_BINARY_DIR}/hostiles"
    ETIQUETADO_ESCRIBIR_LIBROS="$<TARGET_FILE:escribir_libros>")

# "Cambio de Precios": the run on a real company database, and the tab inside the main window;
# the chunks in which "Importar" writes its rows.
find_package(Qt6 REQUIRED COMPONENTS Test)
etiquetado_pruebas(pruebas_precios
    FUENTES imports/CargaPreciosTest.cpp imports/PreciosVentanaTest.cpp imports/LibroTabla.cpp
            imports/LotePersonalizadasTest.cpp
            database/EmpresaInstalada.cpp support/EquipoLocal.cpp support/MainQt.cpp
    LIBRERIAS principal base_erp plataforma_prueba Qt6::Test)
add_dependencies(pruebas_precios escribir_libros)
target_compile_definitions(pruebas_precios PRIVATE
    ETIQUETADO_ESCRIBIR_LIBROS="$<TARGET_FILE:escribir_libros>")

# The article import against the stand-in ERP, alone and inside the main window, with workbooks
# the helper program writes.
etiquetado_pruebas(pruebas_alta
    FUENTES imports/AltaTest.cpp imports/AltaVentanaTest.cpp database/EmpresaInstalada.cpp
            support/EquipoLocal.cpp support/MainQt.cpp
    LIBRERIAS principal base_erp plataforma_prueba Qt6::Test)
add_dependencies(pruebas_alta escribir_libros)
target_compile_definitions(pruebas_alta PRIVATE
    ETIQUETADO_ESCRIBIR_LIBROS="$<TARGET_FILE:escribir_libros>")
