# The working list: adds, refresh, sorting and scrolling of 10,000 rows.
add_executable(bench_lista ListaEtiquetasBench.cpp)
target_link_libraries(bench_lista PRIVATE etiquetas plataforma_prueba base_erp apoyo_banco)
