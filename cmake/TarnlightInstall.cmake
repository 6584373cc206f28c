# SPDX-License-Identifier: GPL-3.0-or-later
# Where `cmake --install` puts the program and what `cpack -G DEB` makes of it.
include(GNUInstallDirs)

# The version as the window shows it: the minor number with two digits ("2.03").
string(LENGTH "${PROJECT_VERSION_MINOR}" minor_length)
if(minor_length LESS 2)
  set(TARNLIGHT_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.0${PROJECT_VERSION_MINOR}")
else()
  set(TARNLIGHT_VERSION_TEXT "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
endif()

install(TARGETS tarnlight RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/tarnlight.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/tarnlight.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/tarnlight-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME tarnlight.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/resources/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarnlight)
# The manual page and the changelog go in compressed, without a time stamp in the archive.
set(TARNLIGHT_COMPRESSED ${PROJECT_BINARY_DIR}/compressed)
foreach(file docs/tarnlight.1 resources/debian/changelog)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${TARNLIGHT_COMPRESSED}/${name}.gz
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${TARNLIGHT_COMPRESSED}
                     COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/${file} > ${TARNLIGHT_COMPRESSED}/${name}.gz
                     DEPENDS ${PROJECT_SOURCE_DIR}/${file} VERBATIM)
endforeach()
add_custom_target(tarnlight_compressed_docs ALL DEPENDS ${TARNLIGHT_COMPRESSED}/tarnlight.1.gz
                                                        ${TARNLIGHT_COMPRESSED}/changelog.gz)
install(FILES ${TARNLIGHT_COMPRESSED}/tarnlight.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TARNLIGHT_COMPRESSED}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarnlight)

# The systemd user unit of the program without a window. It names the installed program, whose
# place is known only at install time (`cmake --install --prefix`, the package's /usr).
set(service_template ${PROJECT_SOURCE_DIR}/resources/tarnlight.service.in)
set(service_file ${PROJECT_BINARY_DIR}/tarnlight.service)
install(CODE "
  set(TARNLIGHT_SERVICE_TYPE ${TARNLIGHT_SERVICE_TYPE})
  set(TARNLIGHT_SERVICE_BINARY \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tarnlight\")
  configure_file(\"${service_template}\" \"${service_file}\" @ONLY)
  file(INSTALL \"${service_file}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/lib/systemd/user\")
")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnlight)
set(CPACK_PACKAGE_VERSION ${TARNLIGHT_VERSION_TEXT})
set(TARNLIGHT_MAINTAINER "Tarnlight developers <tarnlight-devel@lists.tarnlight.org>"
    CACHE STRING "The Maintainer of the Debian package: a name and a mail address")
set(CPACK_PACKAGE_CONTACT "${TARNLIGHT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARNLIGHT_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop monitor for Summits On The Air activity")
# The lines of the long description, each short enough for the package tools.
set(CPACK_PACKAGE_DESCRIPTION
    "Tarnlight keeps one filtered, newest-first list of Sotawatch spots and
Reverse Beacon Network skimmer spots, plays a sound when a spot is news,
writes spot logs, keeps a listing of the activations announced on Sotawatch
and, in gateway mode, posts alert-matched skimmer spots of calling activators
to Sotawatch.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies are read off the libraries the program links (the X11 platform and the sound back
# ends come with those); a Wayland desktop also wants Qt's Wayland platform, which nothing links, and
# spots carrying CJK names want a font that has their characters.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-droid-fallback")
set(CPACK_STRIP_FILES ON)
include(CPack)
