# The key tabs inside the main window; their printing goes through a real CUPS queue
# (scripts/lib/cups.sh; those cases skip without one) and is read back with zbar.
find_package(Qt6 REQUIRED COMPONENTS Test)
etiquetado_pruebas(pruebas_codigo
    FUENTES sources/CodigoTest.cpp database/EmpresaInstalada.cpp support/EquipoLocal.cpp
            support/MainQt.cpp
    LIBRERIAS principal base_erp plataforma_prueba apoyo_reporte Qt6::Test)
target_compile_definitions(pruebas_codigo PRIVATE
    ETIQUETADO_REPORTES="${PROJECT_SOURCE_DIR}/resources/Reportes")

# The "Ruta" and "Personalizar" tabs inside the main window, with workbooks from escribir_libros.
include(imports/escribir_libros.cmake)
etiquetado_pruebas(pruebas_ruta
    FUENTES sources/RutaPersonalizarTest.cpp database/EmpresaInstalada.cpp
            support/EquipoLocal.cpp support/MainQt.cpp
    LIBRERIAS principal base_erp plataforma_prueba Qt6::Test)
add_dependencies(pruebas_ruta escribir_libros)
target_compile_definitions(pruebas_ruta PRIVATE
    ETIQUETADO_ESCRIBIR_LIBROS="$<TARGET_FILE:escribir_libros>")

# The bulk loads' engine: embedded, through the shared test server and through a server of its
# own that it stops in the middle of a load.
etiquetado_pruebas(pruebas_cargas
    FUENTES sources/CargasTest.cpp support/MainQt.cpp
    LIBRERIAS cargas base_erp apoyo_pruebas plataforma_prueba Qt6::Test)

# The seven load tabs inside the main window.
etiquetado_pruebas(pruebas_cargas_ventana
    FUENTES sources/CargasVentanaTest.cpp database/EmpresaInstalada.cpp support/EquipoLocal.cpp
            support/MainQt.cpp
    LIBRERIAS principal base_erp plataforma_prueba Qt6::Test)

# Every command of the window clicked while a print run (a real CUPS queue; skipped without)
# or a custom-label import lets window messages run.
etiquetado_pruebas(pruebas_ocupado
    FUENTES sources/OcupadoVentanaTest.cpp database/EmpresaInstalada.cpp support/EquipoLocal.cpp
            support/MainQt.cpp
    LIBRERIAS principal base_erp plataforma_prueba apoyo_reporte Qt6::Test)
add_dependencies(pruebas_ocupado escribir_libros)
# It counts the jobs its print queue receives, as the printing programs do: one at a time.
set_tests_properties(pruebas_ocupado PROPERTIES RESOURCE_LOCK cola_cups)
target_compile_definitions(pruebas_ocupado PRIVATE
    ETIQUETADO_ESCRIBIR_LIBROS="$<TARGET_FILE:escribir_libros>")
