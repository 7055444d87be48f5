# The working list: adds, refresh, sorting and scrolling of 10,000 rows.
add_executable(bench_lista ListaEtiquetasBench.cpp)
target_link_libraries(bench_lista PRIVATE etiquetas plataforma_prueba base_erp apoyo_banco)

# The bulk loads: a line of 10,000 articles in one round trip and row by row, with the refresh.
add_executable(bench_cargas CargasBench.cpp)
target_link_libraries(bench_cargas PRIVATE cargas plataforma_prueba base_erp apoyo_banco)
