# The print history's writer and reader on an installed company database (embedded engine).
etiquetado_pruebas(pruebas_historial
    FUENTES historial/HistorialTest.cpp database/EmpresaInstalada.cpp support/MainQt.cpp
    LIBRERIAS historial esquema base_erp)
