# One static library per source folder. Sources are globbed so a new file
# joins its layer without editing the build. EXCLUDE names files of the folder
# (without extension) that belong to another layer; ADD takes such files in.
function(canopy_layer target dir)
  cmake_parse_arguments(PARSE_ARGV 2 layer "" "" "EXCLUDE;ADD")
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
  foreach(name ${layer_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${dir}/${name}.cpp)
  endforeach()
  list(APPEND sources ${layer_ADD})
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}
                               ${CMAKE_BINARY_DIR}/generated)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    set(kind PUBLIC)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}
                               ${CMAKE_BINARY_DIR}/generated)
    set(kind INTERFACE)
  endif()
  set_property(GLOBAL PROPERTY ${target}_LINK_KIND ${kind})
endfunction()

function(canopy_link target)
  get_property(kind GLOBAL PROPERTY ${target}_LINK_KIND)
  target_link_libraries(${target} ${kind} ${ARGN})
endfunction()

# One executable from a list of sources, warnings on.
function(canopy_executable target)
  add_executable(${target} ${ARGN})
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
