# Report engine: templates, formats, bar codes, scripts, data, output.
find_path(CUPS_INCLUDE_DIR NAMES cups/cups.h REQUIRED)
find_library(CUPS_LIBRARY NAMES cups REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Network)  # the thermal printer's port (ImpresoraZebra)
add_library(apoyo_reporte STATIC report/Herramientas.cpp report/BaseEtiquetas.cpp
                                 report/TrabajosCups.cpp report/ImpresoraZebra.cpp)
target_include_directories(apoyo_reporte PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}
                                               ${CMAKE_CURRENT_SOURCE_DIR}/report
                                         PRIVATE ${CUPS_INCLUDE_DIR})
target_link_libraries(apoyo_reporte PUBLIC Qt6::Gui Qt6::Network apoyo_pruebas fb ${CUPS_LIBRARY})

etiquetado_pruebas(pruebas_reporte
    FUENTES report/PlantillaTest.cpp report/FormatoTest.cpp report/CodigoBarrasTest.cpp
            report/ScriptTest.cpp report/ReporteTest.cpp support/MainQt.cpp
    LIBRERIAS reporte apoyo_reporte)
target_compile_definitions(pruebas_reporte PRIVATE
    ETIQUETADO_REPORTES="${PROJECT_SOURCE_DIR}/resources/Reportes")

# Printing through a real CUPS queue (scripts/lib/cups.sh; skipped without one) and the
# preview widgets.
find_package(Qt6 REQUIRED COMPONENTS Test)
find_path(CUPS_INCLUDE_DIR NAMES cups/cups.h REQUIRED)
find_library(CUPS_LIBRARY NAMES cups REQUIRED)
etiquetado_pruebas(pruebas_salida
    FUENTES report/ImpresionTest.cpp report/VistaPreviaTest.cpp report/HojasTest.cpp
            report/VerificacionTest.cpp report/TermicaTest.cpp
            support/MainQt.cpp
    LIBRERIAS reporte apoyo_reporte Qt6::Test ${CUPS_LIBRARY})
target_include_directories(pruebas_salida PRIVATE ${CUPS_INCLUDE_DIR})
target_compile_definitions(pruebas_salida PRIVATE
    ETIQUETADO_REPORTES="${PROJECT_SOURCE_DIR}/resources/Reportes")
