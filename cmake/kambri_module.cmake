# kambri_module(NAME SOURCES... DEPENDS deps...)
# One static library per subsystem folder. The public header lives in the
# folder itself and is included as "<folder>/<header>.h" from the repository
# root.
function(kambri_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE})
endfunction()
