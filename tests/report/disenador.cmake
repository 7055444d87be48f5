# The template designer.
etiquetado_pruebas(pruebas_disenador
    FUENTES report/designer/DisenadorTest.cpp support/MainQt.cpp
    LIBRERIAS disenador apoyo_reporte plataforma_prueba Qt6::Test)
target_compile_definitions(pruebas_disenador PRIVATE
    ETIQUETADO_REPORTES="${PROJECT_SOURCE_DIR}/resources/Reportes")

# Not a test: makes docs/disenador.png (xvfb-run -a captura_disenador Etiqueta.rtm salida.png).
add_executable(captura_disenador report/designer/Captura.cpp)
target_link_libraries(captura_disenador PRIVATE disenador Qt6::Test)

# Not a test: makes docs/hoja-pagina.png and docs/verificacion.png
# (captura_hoja resources/Reportes/Hoja3x10Carta.rtm hoja-pagina.png verificacion.png).
add_executable(captura_hoja report/designer/CapturaHoja.cpp)
target_link_libraries(captura_hoja PRIVATE disenador)
