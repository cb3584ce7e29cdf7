# Fails when a framework source includes a header of a layer above its own.
# Run as: cmake -DSOURCE_DIR=<repository> -P CheckLayers.cmake
#
# Layers from the bottom up. A folder is one layer; the Linux back end is split
# by file: its system wrappers sit at the bottom, beside the core, and its
# platform files belong to the start-up layer that owns every subsystem.
cmake_minimum_required(VERSION 3.25)
set(layers core linux-system files lua image graphics gl text sound script windows gui platform)
include(${SOURCE_DIR}/cmake/LinuxPlatformFiles.cmake)

function(layer_of_path path result)
  string(REGEX MATCH "^(src/)?([a-z]+)/([a-z0-9_]+)" match "${path}")
  set(folder ${CMAKE_MATCH_2})
  set(name ${CMAKE_MATCH_3})
  if(folder STREQUAL "linux")
    if(name IN_LIST linux_platform_files)
      set(folder platform)
    else()
      set(folder linux-system)
    endif()
  endif()
  list(FIND layers ${folder} rank)
  set(${result} ${rank} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/lua/*.cpp ${SOURCE_DIR}/lua/*.h)
set(violations "")
foreach(source ${sources})
  layer_of_path(${source} own)
  file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^#include \"[a-z]+/[a-z0-9_]+\\.h\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"([a-z]+/[a-z0-9_]+)\\.h\".*" "\\1" header "${line}")
    layer_of_path(${header} included)
    if(included GREATER own)
      list(APPEND violations "${source} includes ${header}.h")
    endif()
  endforeach()
endforeach()
if(violations)
  list(LENGTH violations count)
  list(JOIN violations "\n  " listed)
  message(FATAL_ERROR "${count} includes reach a layer above their own:\n  ${listed}")
endif()
message(STATUS "every framework source includes only its own layer and the layers below")
