etiquetado_pruebas(pruebas_esquema
    FUENTES database/EsquemaPropioTest.cpp database/ProcedimientoInfoTest.cpp
            database/UtileriasTest.cpp database/EmpresaInstalada.cpp
    LIBRERIAS esquema base_erp GTest::gtest_main)

# The plans of the statements the main window sends on the list table.
find_package(Qt6 REQUIRED COMPONENTS Test)
etiquetado_pruebas(pruebas_planes
    FUENTES database/PlanesListaTest.cpp database/EmpresaInstalada.cpp support/EquipoLocal.cpp
            support/MainQt.cpp
    LIBRERIAS principal base_erp plataforma_prueba Qt6::Test)
