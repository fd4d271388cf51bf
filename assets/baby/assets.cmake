# The baby: make_baby.py draws every part and writes the skeleton; atlas-pack packs the parts
# into one atlas page. The part drawings are made at build time in baby-parts/ (no part SVG
# lives in the source tree, so the generic *.svg rule never sees them).
set(PN_BABY_PARTS ${CMAKE_CURRENT_BINARY_DIR}/baby-parts)
file(GLOB pn_baby_py CONFIGURE_DEPENDS ${PN_HOOK_DIR}/*.py)

if(NOT TARGET pn_atlas_pack)
  # The engine's PNG encoder is built in (it needs only libpng), so pictures are read and written by one library.
  add_executable(pn_atlas_pack ${PN_TOOLS}/atlas-pack/atlas_pack.cpp ${PN_TOOLS}/../engine/src/png_encode.cpp)
  target_include_directories(pn_atlas_pack PRIVATE ${PN_TOOLS}/../engine/include)
  find_package(PNG REQUIRED)
  target_link_libraries(pn_atlas_pack PRIVATE PNG::PNG)
  # A build tool that runs once a clean build: its compile is the asset build's longest step,
  # and -O1 without debug info halves it (the tool then runs 0.05 s longer, same output).
  target_compile_options(pn_atlas_pack PRIVATE "$<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-O1;-g0>")
endif()

add_custom_command(
  OUTPUT ${PN_BABY_PARTS}/parts.txt
  COMMAND ${PN_RUN} ${PN_HOOK_DIR}/make_baby.py parts ${PN_BABY_PARTS}
  DEPENDS ${pn_baby_py} ${PN_PALETTE} ${PN_TOOL_LIB}
  COMMENT "baby parts"
  VERBATIM)
# The longest step in front of the atlas: started first, without waiting for atlas-pack's compile.
set_property(GLOBAL APPEND PROPERTY PN_ASSET_FIRST ${PN_BABY_PARTS}/parts.txt)

pn_add_asset(
  OUTPUTS baby.png baby.atlas SOURCE ${PN_HOOK_DIR}/make_baby.py
  COMMAND $<TARGET_FILE:pn_atlas_pack> --rotate --max-pages 1 --out ${PN_ASSET_DIR} --name baby
          --inputs ${PN_BABY_PARTS}/parts.txt
  DEPENDS ${PN_BABY_PARTS}/parts.txt TOOL pn_atlas_pack)

pn_add_asset(
  OUTPUTS baby.json SOURCE ${PN_HOOK_DIR}/make_baby.py
  COMMAND ${PN_RUN} ${PN_HOOK_DIR}/make_baby.py skeleton ${PN_ASSET_DIR}/baby.json
  DEPENDS ${pn_baby_py})
