# Install rules and the .deb: the layout of a Debian game.
#   games/ondelle (as Debian places games), share/ondelle/ (the data: found from ../share/ondelle beside the program),
#   share/applications, share/metainfo, share/icons/hicolor/NxN/apps, share/man/man6,
#   share/doc/ondelle (copyright, licence, changelog).
include(GNUInstallDirs)
# Installing (and cpack) takes what is built: ./run and CI build the game alone, not every test.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(ONDELLE_HOME_URL "https://ondelle.example.org" CACHE STRING
  "Home page in the AppStream metainfo and the package; the screenshots are its docs/ pictures")
set(ONDELLE_CONTACT "The Ondelle developers <developers@ondelle.example.org>" CACHE STRING
  "The package's maintainer and the changelog's author")
set(ONDELLE_RELEASE_DATE 2027-01-02)  # of PROJECT_VERSION; with it in the metainfo and changelog
set(_pkg "${CMAKE_SOURCE_DIR}/packaging")
set(_out "${CMAKE_BINARY_DIR}/packaging")
set(ONDELLE_APP_ID "org.ondelle.ondelle")

set(ONDELLE_INSTALL_BINDIR games)
install(TARGETS ondelle RUNTIME DESTINATION ${ONDELLE_INSTALL_BINDIR})

# The data folder: the shipped assets and those made at build time (music, effects, icons).
install(DIRECTORY "${ONDELLE_ASSET_DIR}/" DESTINATION ${CMAKE_INSTALL_DATADIR}/ondelle)
install(DIRECTORY "${ONDELLE_GENERATED_ASSET_DIR}/audio" DESTINATION ${CMAKE_INSTALL_DATADIR}/ondelle)
install(FILES "${ONDELLE_GENERATED_ASSET_DIR}/icons/ondelle.bmp" DESTINATION ${CMAKE_INSTALL_DATADIR}/ondelle/icons)
install(DIRECTORY "${ONDELLE_GENERATED_ASSET_DIR}/icons/hicolor" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

configure_file("${_pkg}/${ONDELLE_APP_ID}.metainfo.xml.in" "${_out}/${ONDELLE_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${_out}/${ONDELLE_APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The menu entry runs the program by its full installed path: ~/.local/games is on no PATH. Written at install time: the prefix is the one installed into.
install(CODE "
  set(ONDELLE_EXEC \"\${CMAKE_INSTALL_PREFIX}/${ONDELLE_INSTALL_BINDIR}/ondelle\")
  configure_file(\"${_pkg}/${ONDELLE_APP_ID}.desktop.in\" \"${_out}/${ONDELLE_APP_ID}.desktop\" @ONLY)
")
install(FILES "${_out}/${ONDELLE_APP_ID}.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

# Man page and changelog compressed as Debian ships them (-n: no name or time, reproducible).
find_program(GZIP_PROGRAM gzip REQUIRED)
configure_file("${_pkg}/ondelle.6" "${_out}/ondelle.6" @ONLY)
configure_file("${_pkg}/changelog" "${_out}/changelog" @ONLY)
add_custom_command(
  OUTPUT "${_out}/ondelle.6.gz" "${_out}/changelog.gz"
  COMMAND ${GZIP_PROGRAM} -9nkf "${_out}/ondelle.6" "${_out}/changelog"
  DEPENDS "${_out}/ondelle.6" "${_out}/changelog"
  VERBATIM)
add_custom_target(packaging_files ALL DEPENDS "${_out}/ondelle.6.gz" "${_out}/changelog.gz")
add_dependencies(ondelle packaging_files)
install(FILES "${_out}/ondelle.6.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES "${_pkg}/copyright" "${_out}/changelog.gz" DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack -G DEB in the build folder: ondelle_<version>_<arch>.deb, installed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ondelle)
set(CPACK_PACKAGE_VENDOR "The Ondelle developers")
set(CPACK_PACKAGE_CONTACT "${ONDELLE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "relaxing jellyfish aquarium")
set(CPACK_PACKAGE_DESCRIPTION "Keep up to ten jellyfish in a 3D tank, watch them drift and grow,
touch the water to drop food and earn hearts, and spend diamonds in the shop
on new species, music and backgrounds.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Opened at run time, not linked: the fonts (through fontconfig) and the GL driver.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-mplus | fonts-ipafont-gothic, fonts-material-design-icons-iconfont, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ONDELLE_HOME_URL}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)

# The third-party list's test reads the program's link line and symbols.
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _ondelle_wire_packaging_tests)
function(_ondelle_wire_packaging_tests)
  if(TARGET test_packaging)
    target_compile_definitions(test_packaging PRIVATE ONDELLE_PROGRAM="$<TARGET_FILE:ondelle>")
    add_dependencies(test_packaging ondelle)
  endif()
endfunction()
