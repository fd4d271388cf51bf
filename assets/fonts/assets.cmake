# Free fonts from Debian's packages, shipped under their own names with their
# licences. The engine's font table maps the names the game asks for to these
# files (see README.md next to this file).
set(pn_font_files
  "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf|Comfortaa-Bold.ttf|fonts-comfortaa"
  "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf|ComicNeue-Bold.otf|fonts-comic-neue"
  "/usr/share/fonts/truetype/dseg/DSEG7Classic-BoldItalic.ttf|DSEG7Classic-BoldItalic.ttf|fonts-dseg"
  "/usr/share/doc/fonts-comfortaa/copyright|Comfortaa-copyright.txt|fonts-comfortaa"
  "/usr/share/doc/fonts-comic-neue/copyright|ComicNeue-copyright.txt|fonts-comic-neue"
  "/usr/share/doc/fonts-dseg/copyright|DSEG-copyright.txt|fonts-dseg")

foreach(entry IN LISTS pn_font_files)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 src)
  list(GET entry 1 name)
  list(GET entry 2 pkg)
  if(NOT EXISTS "${src}")
    message(FATAL_ERROR "${src} is missing: install the Debian package ${pkg} (scripts/deps)")
  endif()
  pn_add_asset(
    OUTPUTS "${name}" SOURCE "${src}"
    COMMAND ${CMAKE_COMMAND} -E copy "${src}" "${PN_ASSET_DIR}/${name}")
endforeach()

# Comfortaa's full licence text is shipped compressed by Debian.
set(pn_ofl /usr/share/doc/fonts-comfortaa/OFL.txt.gz)
if(NOT EXISTS "${pn_ofl}")
  message(FATAL_ERROR "${pn_ofl} is missing: install the Debian package fonts-comfortaa (scripts/deps)")
endif()
pn_add_asset(
  OUTPUTS "Comfortaa-OFL.txt" SOURCE "${pn_ofl}"
  COMMAND ${PN_PYTHON} -c "import gzip,sys; open(sys.argv[2],'wb').write(gzip.open(sys.argv[1]).read())"
          "${pn_ofl}" "${PN_ASSET_DIR}/Comfortaa-OFL.txt")
