# A renderer plug-in: a shared library named without the "lib" prefix that
# exports nothing but the entry points marked VORNA_EXPORT.
# Where nothing can be loaded at run time (the web), a plug-in is a static
# library linked into the program instead, its entry points named apart.
function(vorna_add_plugin target)
  if(EMSCRIPTEN)
    add_library(${target} STATIC ${ARGN})
    vorna_plugin_linked_names(${target} ${target})
  else()
    add_library(${target} MODULE ${ARGN})
  endif()
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    BUILD_RPATH "$ORIGIN"
    INSTALL_RPATH "$ORIGIN")
  target_compile_definitions(${target} PRIVATE VORNA_BUILDING_PLUGIN)
  target_link_libraries(${target} PRIVATE vorna_plugin_common)
endfunction()

# Compiles `target` with the entry points of plug-in `plugin` named
# <plugin>_GFXInitialize and so on (plugins/common/linked_plugin_names.h).
function(vorna_plugin_linked_names target plugin)
  if(EMSCRIPTEN)
    target_compile_definitions(${target} PRIVATE VORNA_LINKED_PLUGIN_PREFIX=${plugin}_)
    target_compile_options(${target} PRIVATE
      "SHELL:-include ${CMAKE_SOURCE_DIR}/plugins/common/linked_plugin_names.h")
  endif()
endfunction()

# Adds every .cpp file of the calling folder (except those named, by their
# path inside the folder) to a target; with RECURSE, also those of its
# sub-folders.
function(vorna_glob_sources target)
  cmake_parse_arguments(ARG "RECURSE" "" "EXCLUDE" ${ARGN})
  if(ARG_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  foreach(ex IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  target_sources(${target} PRIVATE ${sources})
endfunction()

# Adds every subfolder of the calling folder that has a CMakeLists.txt.
function(vorna_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT children)
  foreach(child IN LISTS children)
    get_filename_component(dir ${child} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()
