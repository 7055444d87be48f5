# The two key tabs, "Listado de Código" and "Código", and their commands.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_library(codigo STATIC
    ${CMAKE_CURRENT_LIST_DIR}/CodigoComandos.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TabCodigo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TabCodigo.ui
    ${CMAKE_CURRENT_LIST_DIR}/TabListadoCodigo.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TabListadoCodigo.ui
)
target_include_directories(codigo PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(codigo PUBLIC busqueda etiquetas sesion Qt6::Widgets)
