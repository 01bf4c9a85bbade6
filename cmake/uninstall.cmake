# Removes an install: every file of MANIFEST (the list `cmake --install`
# wrote, one path a line), then each folder left empty by that, up to the
# folder that all the files share, which stays.
#   cmake -P cmake/uninstall.cmake                       (build/install_manifest.txt)
#   cmake -DMANIFEST=other/install_manifest.txt -P cmake/uninstall.cmake
if(NOT DEFINED MANIFEST)
  set(MANIFEST ${CMAKE_CURRENT_LIST_DIR}/../build/install_manifest.txt)
endif()
if(NOT EXISTS ${MANIFEST})
  message(FATAL_ERROR "No install to remove: ${MANIFEST} does not exist (it is written by cmake --install)")
endif()
file(STRINGS ${MANIFEST} files)
list(FILTER files EXCLUDE REGEX "^$")
if(NOT files)
  message(FATAL_ERROR "No install to remove: ${MANIFEST} lists no files")
endif()

# Whether `path` lies inside the folder `top` (a plain prefix test: paths
# may hold characters that a regular expression would read).
function(is_inside path top result)
  string(LENGTH "${top}/" length)
  string(SUBSTRING "${path}" 0 ${length} head)
  if(head STREQUAL "${top}/")
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

# The folder every listed file is under: the install's prefix or deeper.
list(GET files 0 top)
get_filename_component(top ${top} DIRECTORY)
foreach(path IN LISTS files)
  is_inside("${path}" "${top}" inside)
  while(NOT inside AND NOT top STREQUAL "")
    get_filename_component(top "${top}" DIRECTORY)
    is_inside("${path}" "${top}" inside)
  endwhile()
endforeach()

set(folders)
foreach(path IN LISTS files)
  if(EXISTS ${path} OR IS_SYMLINK ${path})
    file(REMOVE ${path})
    message(STATUS "Removed ${path}")
  endif()
  get_filename_component(folder ${path} DIRECTORY)
  list(APPEND folders ${folder})
endforeach()

# Deepest first, so a folder is looked at after everything inside it.
list(REMOVE_DUPLICATES folders)
list(SORT folders)
list(REVERSE folders)
foreach(folder IN LISTS folders)
  is_inside("${folder}" "${top}" inside)
  while(inside AND IS_DIRECTORY "${folder}")
    file(GLOB left "${folder}/*" "${folder}/.*")
    if(left)
      break()
    endif()
    file(REMOVE_RECURSE "${folder}")  # empty, as just seen
    message(STATUS "Removed the empty folder ${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
    is_inside("${folder}" "${top}" inside)
  endwhile()
endforeach()
