# The web build (emscripten): the libraries come from tools/web/build-deps.sh
# by their full paths (a bare -lSDL2 would ask emscripten for its own port),
# the renderer plug-ins are linked in, and the program is the JavaScript and
# WebAssembly that tools/web/build.sh puts beside the page.
#
#   VORNA_WEB_DEPS     the prefix of the built libraries (one variant)
#   VORNA_WEB_THREADS  ON: the build for a cross-origin isolated page, whose
#                      Glide board draws with helper threads
set(VORNA_WEB_DEPS "" CACHE PATH "Prefix of the web build's libraries (tools/web/build-deps.sh)")
option(VORNA_WEB_THREADS "Build for a cross-origin isolated page, with threads" OFF)
# Workers made when the page starts; the Glide board never asks for more
# helper threads than this (a thread that waits for a worker that cannot be
# made while the main thread waits for it would never start).
set(VORNA_WEB_WORKER_POOL 8)
if(NOT EXISTS "${VORNA_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "VORNA_WEB_DEPS='${VORNA_WEB_DEPS}' holds no libraries: run tools/web/build-deps.sh")
endif()

function(vorna_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  set(paths)
  foreach(lib IN LISTS ARGN)
    list(APPEND paths ${VORNA_WEB_DEPS}/lib/${lib})
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${VORNA_WEB_DEPS}/include;${VORNA_WEB_DEPS}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${paths}")
endfunction()
vorna_web_library(PkgConfig::SDL2 libSDL2.a)
vorna_web_library(PkgConfig::SDL2_MIXER libSDL2_mixer.a libxmp.a)
vorna_web_library(PkgConfig::XMP libxmp.a)
vorna_web_library(PkgConfig::PNG libpng16.a libz.a)

# WebAssembly SIMD, which the Glide board's SSE2 kernels compile to.
add_compile_options(-msimd128 -msse2)
if(VORNA_WEB_THREADS)
  add_compile_options(-pthread)
  add_link_options(-pthread -sPTHREAD_POOL_SIZE=${VORNA_WEB_WORKER_POOL} -Wno-pthreads-mem-growth)
  add_compile_definitions(VORNA_WEB_WORKER_POOL=${VORNA_WEB_WORKER_POOL})
endif()

# The program's link: the file system with the browser's storage, audio that
# SDL resumes at the first key or click, room to grow and both renderers.
function(vorna_add_web_page)
  # SDL's audio needs these two of the runtime's functions (given in a file:
  # a dollar sign on the command line would reach the shell).
  set(library_functions ${CMAKE_BINARY_DIR}/web_library_functions.json)
  file(WRITE ${library_functions} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  target_link_options(vorna PRIVATE
    -sENVIRONMENT=web,worker
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=134217728
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','UTF8ToString']"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_functions}")
  set_target_properties(vorna PROPERTIES SUFFIX ".js")
  # Both renderers, linked in; OpenGL on WebGL 2.
  target_link_libraries(vorna PRIVATE vorna3dfx vornaogl)
  target_compile_definitions(vorna_core PRIVATE VORNA_LINKED_OPENGL)
  target_link_options(vorna PRIVATE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
endfunction()

# Debian's emscripten finds its JavaScript tools' modules only through
# NODE_PATH (or optimised links fail: "Cannot find module 'acorn'").
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
