# The program that writes workbooks with libxlsxwriter for the reader's tests and benchmark.
# libxlsxwriter and QuaZip both export minizip's symbols: in one process one library ends up
# calling into the other's copy, so the writer never shares a process with the reader.
include_guard(GLOBAL)
find_package(PkgConfig REQUIRED)
pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
add_executable(escribir_libros ${PROJECT_SOURCE_DIR}/tests/imports/EscribirLibros.cpp
                               ${PROJECT_SOURCE_DIR}/tests/imports/LibroGenerado.cpp)
target_link_libraries(escribir_libros PRIVATE Qt6::Core PkgConfig::XLSXWRITER)
