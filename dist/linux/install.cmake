# Installing the game like a Linux desktop game, and its Debian package.
#
#   cmake --install build [--prefix DIR]       (DESTDIR honoured)
#   (cd build && cpack -G DEB)                  pebblenest_<version>_amd64.deb, as Debian's own
#
# games/pebblenest finds share/pebblenest/assets from its own place, so any prefix works; the desktop
# entry starts `pebblenest` from the PATH (Debian's PATH has /usr/games and /usr/local/games). The
# desktop entry and the AppStream file carry their translations (po/*.po, merged here with gettext's
# msgfmt); the manual page, the changelog and the copyright file go where Debian's policy puts them.
include(GNUInstallDirs)
set(PN_APP_ID org.pebblenest.PebbleNest)
set(PN_DIST ${CMAKE_CURRENT_LIST_DIR})
set(PN_GAMES_DIR games CACHE STRING "where the game's program is installed, under the prefix")
set(PN_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/pebblenest)

install(TARGETS pebblenest RUNTIME DESTINATION ${PN_GAMES_DIR})

if(TARGET pn_assets)
  # Every file the asset pipeline makes, in its folder of the asset tree (the per-language
  # sets in their own folders), and the icon's sizes under the desktop entry's name.
  get_property(pn_asset_files GLOBAL PROPERTY PN_ASSET_FILES)
  foreach(f IN LISTS pn_asset_files)
    file(RELATIVE_PATH rel ${PN_ASSET_DIR} ${f})
    get_filename_component(sub "${rel}" DIRECTORY)
    install(FILES ${f} DESTINATION ${CMAKE_INSTALL_DATADIR}/pebblenest/assets/${sub})
  endforeach()
  foreach(size 48 64 128 256 512)
    install(FILES ${PN_ASSET_DIR}/AppIcon_${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${PN_APP_ID}.png)
  endforeach()
  install(FILES ${PN_ASSET_DIR}/AppIcon.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${PN_APP_ID}.svg)
endif()

# --- made at build time: translations merged, documents compressed ---------------------------
find_program(PN_MSGFMT msgfmt REQUIRED)
find_program(PN_GZIP gzip REQUIRED)
set(PN_DIST_OUT ${CMAKE_BINARY_DIR}/dist)
file(MAKE_DIRECTORY ${PN_DIST_OUT})
file(GLOB pn_po CONFIGURE_DEPENDS ${PN_DIST}/po/*.po)
add_custom_command(
  OUTPUT ${PN_DIST_OUT}/${PN_APP_ID}.desktop
  COMMAND ${PN_MSGFMT} --desktop --template=${PN_DIST}/${PN_APP_ID}.desktop -d ${PN_DIST}/po
          -o ${PN_DIST_OUT}/${PN_APP_ID}.desktop
  DEPENDS ${PN_DIST}/${PN_APP_ID}.desktop ${pn_po} ${PN_DIST}/po/LINGUAS
  COMMENT "desktop entry with its translations" VERBATIM)
add_custom_command(
  OUTPUT ${PN_DIST_OUT}/${PN_APP_ID}.metainfo.xml
  COMMAND ${PN_MSGFMT} --xml --template=${PN_DIST}/${PN_APP_ID}.metainfo.xml -d ${PN_DIST}/po
          -o ${PN_DIST_OUT}/${PN_APP_ID}.metainfo.xml
  DEPENDS ${PN_DIST}/${PN_APP_ID}.metainfo.xml ${pn_po} ${PN_DIST}/po/LINGUAS
  COMMENT "AppStream file with its translations" VERBATIM)
# gzip -9n: no name or time stamp inside, so a rebuild gives the same bytes.
foreach(doc pebblenest.6 changelog)
  add_custom_command(
    OUTPUT ${PN_DIST_OUT}/${doc}.gz
    COMMAND ${PN_GZIP} -9nc ${PN_DIST}/${doc} > ${PN_DIST_OUT}/${doc}.gz
    DEPENDS ${PN_DIST}/${doc}
    COMMENT "compressed ${doc}")
endforeach()
add_custom_target(pn_dist ALL
  DEPENDS ${PN_DIST_OUT}/${PN_APP_ID}.desktop ${PN_DIST_OUT}/${PN_APP_ID}.metainfo.xml
          ${PN_DIST_OUT}/pebblenest.6.gz ${PN_DIST_OUT}/changelog.gz)

install(FILES ${PN_DIST_OUT}/${PN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PN_DIST_OUT}/${PN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PN_DIST_OUT}/pebblenest.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PN_DIST_OUT}/changelog.gz ${PN_DIST}/copyright DESTINATION ${PN_DOC_DIR})
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${PN_DOC_DIR})

# --- the Debian package ------------------------------------------------------------------
# Its library dependencies come from the shared libraries the game links (dpkg-shlibdeps, from
# dpkg-dev); the fonts it reads are Debian's, named here.
set(CPACK_PACKAGE_NAME pebblenest)
set(CPACK_PACKAGE_VENDOR "The PebbleNest team")
set(CPACK_PACKAGE_CONTACT "The PebbleNest team <team@pebblenest.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "baby-care game for children from two to six")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "PebbleNest is a game for small children: the child looks after a baby
through seven care activities (daycare, feeding, bath, doctor, sleeping,
dress-up, toy workshop) and three mini-games (memory match, peekaboo,
balloon pop). Drag a tool onto the baby, watch it react, hear praise, go
on. A pointing hand always shows the next thing to do, so children who
cannot read yet play on their own; nothing is to be read, scored or bought.
.
It plays with the mouse or with fingers on a touch screen, in a window or
full screen. For parents there is a kiosk mode: full screen, the keyboard
kept from the desktop's shortcuts, and leaving only through a grown-up's
press and hold. The spoken praise comes in the desktop's language.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://pebblenest.org/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-comfortaa, fonts-comic-neue, fonts-dseg")
include(CPack)
