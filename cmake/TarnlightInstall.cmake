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
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarnlight)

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
set(CPACK_PACKAGE_CONTACT "Tarnlight developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop monitor for Summits On The Air activity")
set(CPACK_PACKAGE_DESCRIPTION
    "Tarnlight keeps one filtered, newest-first list of Sotawatch spots and Reverse Beacon Network skimmer spots, \
plays a sound when a spot is news, writes spot logs, keeps a listing of the activations announced on Sotawatch \
and, in gateway mode, posts alert-matched skimmer spots of calling activators to Sotawatch.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.sota.org.uk/")
# The dependencies are read off the libraries the program links (the X11 platform and the sound back
# ends come with those); a Wayland desktop also wants Qt's Wayland platform, which nothing links.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_STRIP_FILES ON)
include(CPack)
