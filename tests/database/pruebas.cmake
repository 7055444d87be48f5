etiquetado_pruebas(pruebas_esquema
    FUENTES database/EsquemaPropioTest.cpp database/ProcedimientoInfoTest.cpp
            database/UtileriasTest.cpp database/EmpresaInstalada.cpp
    LIBRERIAS esquema base_erp GTest::gtest_main)
