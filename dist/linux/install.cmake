# Installing the game like a Linux desktop game, and its Debian package.
#
#   cmake --install build [--prefix DIR]       (DESTDIR honoured)
#   (cd build && cpack -G DEB)                  pebblenest_<version>_amd64.deb
#
# bin/pebblenest finds share/pebblenest/assets from its own place, so any prefix works; the desktop
# entry starts `pebblenest` from the PATH.
include(GNUInstallDirs)
set(PN_APP_ID org.pebblenest.PebbleNest)
set(PN_DIST ${CMAKE_CURRENT_LIST_DIR})

install(TARGETS pebblenest RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

if(TARGET pn_assets)
  # Every file the asset pipeline makes, and the icon's sizes under the desktop entry's name.
  get_property(pn_asset_files GLOBAL PROPERTY PN_ASSET_FILES)
  install(FILES ${pn_asset_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/pebblenest/assets)
  foreach(size 48 64 128 256 512)
    install(FILES ${PN_ASSET_DIR}/AppIcon_${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${PN_APP_ID}.png)
  endforeach()
  install(FILES ${PN_ASSET_DIR}/AppIcon.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${PN_APP_ID}.svg)
endif()

install(FILES ${PN_DIST}/${PN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PN_DIST}/${PN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PN_DIST}/pebblenest.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/pebblenest)

# The Debian package: its dependencies come from the shared libraries the game links
# (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_PACKAGE_NAME pebblenest)
set(CPACK_PACKAGE_VENDOR "The PebbleNest team")
set(CPACK_PACKAGE_CONTACT "The PebbleNest team <team@pebblenest.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "baby-care game for children from two to six")
set(CPACK_PACKAGE_DESCRIPTION
    "The child looks after a baby through seven care activities (daycare, feeding, bath, doctor, sleeping, dress-up, toy workshop) and three mini-games (memory match, peekaboo, balloon pop): drag a tool onto the baby, watch it react, hear praise, go on. Plays with the mouse or with fingers on a touch screen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://pebblenest.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
