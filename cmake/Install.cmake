# The installed game, laid out as Debian lays out games: the executable in games/, its content
# in share/games/busline (which the game finds from its own folder, wherever the prefix is), the
# menu entry, icons, AppStream metadata, the manual page and the documents.
include(GNUInstallDirs)
# Installing (and cpack) takes what is built, without first building the tests and benchmarks.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(BUSLINE_INSTALL_GAMES games)
set(BUSLINE_INSTALL_CONTENT ${CMAKE_INSTALL_DATAROOTDIR}/games/busline)
set(BUSLINE_INSTALL_DOC ${CMAKE_INSTALL_DATAROOTDIR}/doc/busline)
set(BUSLINE_MAINTAINER "Busline developers <developers@busline.example.org>"
    CACHE STRING "The package's maintainer, name and mail address")

install(TARGETS busline RUNTIME DESTINATION ${BUSLINE_INSTALL_GAMES})
# The window's module, which the executable finds from its own folder: ../lib/games/busline.
install(TARGETS busline-desktop LIBRARY DESTINATION lib/games/busline)
# The icons are the desktop's, installed below; the rest is what the game reads.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${BUSLINE_INSTALL_CONTENT}
        PATTERN icons EXCLUDE)

install(FILES ${CMAKE_SOURCE_DIR}/packaging/busline.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
foreach(size 48 128 256)
  install(FILES ${CMAKE_SOURCE_DIR}/content/icons/busline-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/${size}x${size}/apps
          RENAME busline.png)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/content/icons/busline.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
configure_file(${CMAKE_SOURCE_DIR}/packaging/busline.metainfo.xml
               ${CMAKE_BINARY_DIR}/packaging/org.busline.Busline.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/org.busline.Busline.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)

# The changelog goes compressed, as Debian keeps it (the manual page is made in src/).
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog
               @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                   COMMAND gzip -9nc ${CMAKE_BINARY_DIR}/packaging/changelog >
                           ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                   DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_target(busline-packaging ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/busline.6.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_SOURCE_DIR}/docs/player-guide.md
        DESTINATION ${BUSLINE_INSTALL_DOC})
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${BUSLINE_INSTALL_DOC})

# cpack -G DEB in the build folder (or scripts/package.sh) makes busline_VERSION_ARCH.deb.
set(CPACK_PACKAGE_NAME busline)
set(CPACK_PACKAGE_VENDOR "the Busline developers")
set(CPACK_PACKAGE_CONTACT "${BUSLINE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bus-driving game: city routes, stops and passengers")
# Debian's control file keeps the lines of a description under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Busline is a single-player bus-driving game: city routes with stops and\n\
passengers, parking tasks, off-road runs and a free-roaming open world,\n\
with a garage of buses, coins and progress that is saved as you play.\n\
It plays with the keyboard or a game controller.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY busline)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window draws its text with DejaVu Sans. libcurl is opened when the game first goes out, so
# the package's computed dependencies cannot see it (7.85 brought CURLOPT_PROTOCOLS_STR).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libcurl4 (>= 7.85)")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
include(CPack)
