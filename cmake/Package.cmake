# The Debian package (scripts/package): the program, the database tool, the
# desktop entry, the icon and the user guide. The libraries' packages come
# from dpkg-shlibdeps; the embedded engine, the Qt platform plugins, the
# printouts' font, libcurl (loaded when the first mail is sent) and the icon
# theme the toolbars fall back on are named
# here, as nothing links to them.
install(TARGETS dorvinex dorvinex-db RUNTIME DESTINATION bin)
install(FILES ${CMAKE_SOURCE_DIR}/app/share/dorvinex.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/app/share/dorvinex.svg
  DESTINATION share/icons/hicolor/scalable/apps)
# The user guide (also inside the program, where F1 shows it).
install(FILES ${CMAKE_SOURCE_DIR}/app/share/rokasgramata.md DESTINATION share/doc/dorvinex)

# "install" and "package" build only what they install (scripts/package
# builds the two programs first), not every test.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dorvinex)
set(CPACK_PACKAGE_VENDOR "Pelnaks")
set(CPACK_PACKAGE_VERSION "2.58.10.07")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Service and sales requests, clients, serial items and reports on Firebird")
set(CPACK_PACKAGE_INSTALL_DIRECTORY dorvinex)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pelnaks <it@pelnaks.lv>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "firebird3.0-server-core, fonts-dejavu-core, libcurl4, qt6-qpa-plugins, qt6-translations-l10n, adwaita-icon-theme")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-image-formats-plugins")
include(CPack)
