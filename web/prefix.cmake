# The browser build's libraries: the static prefix scripts/web-deps builds from Debian's source
# packages (it keeps a link to the current one at ~/.cache/pebblenest/web/prefix). Every lookup of
# a library or a pkg-config file goes there, never to the machine's own.
set(PN_WEB_PREFIX "$ENV{HOME}/.cache/pebblenest/web/prefix" CACHE PATH "scripts/web-deps's prefix")
if(NOT EXISTS "${PN_WEB_PREFIX}/lib/pkgconfig/sdl2.pc")
  message(FATAL_ERROR "no browser libraries in ${PN_WEB_PREFIX}: run scripts/web-deps first")
endif()
get_filename_component(PN_WEB_PREFIX "${PN_WEB_PREFIX}" REALPATH)
list(APPEND CMAKE_FIND_ROOT_PATH "${PN_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${PN_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${PN_WEB_PREFIX}/lib/pkgconfig:${PN_WEB_PREFIX}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
include_directories(SYSTEM "${PN_WEB_PREFIX}/include")
# The skeleton and atlas loaders report a bad file by throwing: the page must catch it.
add_compile_options(-sDISABLE_EXCEPTION_CATCHING=0)
add_link_options(-sDISABLE_EXCEPTION_CATCHING=0)
