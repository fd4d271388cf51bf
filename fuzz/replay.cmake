# The kept corpora as tests: every fuzz target is also built, with any compiler, as a replayer
# (fuzz/replay_main.cpp) that runs each input of the corpus directories beside its source
# (fuzz/<dir>/corpus*) once. Under the asan preset the replay runs with the sanitizers.
file(GLOB_RECURSE pn_fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
list(FILTER pn_fuzz_sources EXCLUDE REGEX "/replay_main\\.cpp$")
foreach(src IN LISTS pn_fuzz_sources)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/fuzz ${src})
  string(REGEX REPLACE "\\.cpp$" "" name ${rel})
  string(REPLACE "/" "_" name ${name})
  get_filename_component(dir ${src} DIRECTORY)
  file(GLOB corpora LIST_DIRECTORIES true ${dir}/corpus*)
  if(NOT corpora)
    message(FATAL_ERROR "${src}: a fuzz target keeps its seed corpus in ${dir}/corpus*")
  endif()
  add_executable(${name}_replay ${src} ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
  target_link_libraries(${name}_replay PRIVATE pn_engine)
  add_test(NAME FuzzCorpus.${name} COMMAND ${name}_replay ${corpora})
endforeach()
