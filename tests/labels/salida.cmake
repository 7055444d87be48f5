# Output of the working list: printing through a real CUPS queue (scripts/lib/cups.sh; those
# cases skip without one), the preview window and pane, PDF files checked with poppler and zbar.
find_package(Qt6 REQUIRED COMPONENTS Test)
find_path(CUPS_INCLUDE_DIR NAMES cups/cups.h REQUIRED)
find_library(CUPS_LIBRARY NAMES cups REQUIRED)
etiquetado_pruebas(pruebas_salida_etiquetas
    FUENTES labels/SalidaEtiquetasTest.cpp database/EmpresaInstalada.cpp support/MainQt.cpp
    LIBRERIAS etiquetas historial esquema base_erp plataforma_prueba apoyo_reporte Qt6::Test
              ${CUPS_LIBRARY})
target_include_directories(pruebas_salida_etiquetas PRIVATE ${CUPS_INCLUDE_DIR})
target_compile_definitions(pruebas_salida_etiquetas PRIVATE
    ETIQUETADO_REPORTES="${PROJECT_SOURCE_DIR}/resources/Reportes")
