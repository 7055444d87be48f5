# The article search dialog and the located article it hands back.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
add_library(busqueda STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ArticuloLocalizado.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TfrmBusqueda.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TfrmBusqueda.ui
)
target_include_directories(busqueda PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(busqueda PUBLIC Qt6::Widgets sesion fb)
