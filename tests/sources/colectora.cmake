# The "App" tab inside the main window: polling and printing through a real CUPS queue
# (scripts/lib/cups.sh), with a collector process writing rows through the test server
# (scripts/lib/firebird.sh); the cases that need them skip without.
find_package(Qt6 REQUIRED COMPONENTS Test)
etiquetado_pruebas(pruebas_colectora
    FUENTES sources/ColectoraTest.cpp database/EmpresaInstalada.cpp support/EquipoLocal.cpp
            support/MainQt.cpp
    LIBRERIAS principal base_erp plataforma_prueba apoyo_reporte Qt6::Test)
add_dependencies(pruebas_colectora colectora_prueba)
target_compile_definitions(pruebas_colectora PRIVATE
    COLECTORA_PRUEBA="$<TARGET_FILE:colectora_prueba>")
