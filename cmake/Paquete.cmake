# What an installation holds, and the Debian package made of it ("cpack" in the build folder,
# or scripts/paquete). The program looks for its templates in "Reportes" beside it first and
# then in <prefix>/share/etiquetado/Reportes (platform/Sistema), which is where they go here.
install(TARGETS etiquetado RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/Reportes/Etiqueta.rtm
              ${PROJECT_SOURCE_DIR}/resources/Reportes/EtiquetaSencilla.rtm
              ${PROJECT_SOURCE_DIR}/resources/Reportes/Hoja3x10Carta.rtm
              ${PROJECT_SOURCE_DIR}/resources/Reportes/Hoja3x8A4.rtm
              ${PROJECT_SOURCE_DIR}/resources/Reportes/Hoja2x7A4.rtm
              ${PROJECT_SOURCE_DIR}/resources/Reportes/Rollo2x50x25.rtm
        DESTINATION ${CMAKE_INSTALL_DATADIR}/etiquetado/Reportes)
install(FILES ${PROJECT_SOURCE_DIR}/resources/escritorio/etiquetado.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/escritorio/etiquetado.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME etiquetado)
set(CPACK_PACKAGE_VENDOR Zelvan)
# All four numbers: a new build of the same release must upgrade an installed one.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zelvan <soporte@zelvan.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Impresión de etiquetas de artículos para Microsip")
set(CPACK_PACKAGE_DESCRIPTION
    "Arma una lista de artículos de una empresa de Microsip (bases de datos Firebird) y la\n\
imprime con formatos de etiqueta en cualquier impresora instalada, en pantalla o en PDF.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the program links (Qt 6, libfbclient2, libzint, ...) are read from the binary
# by dpkg-shlibdeps; what it loads or uses at run time without linking is named here: the
# embedded Firebird engine and its character sets, Qt's Spanish dialog texts, and the
# metric-compatible fonts the templates name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "firebird3.0-server-core, qt6-translations-l10n, fonts-liberation, fonts-liberation2, \
fonts-crosextra-carlito")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups")
include(CPack)
