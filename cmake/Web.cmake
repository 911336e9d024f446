# The browser build (emcmake cmake, see scripts/web-build.sh): the same targets as the desktop's,
# with the libraries scripts/web-deps.sh built from Debian's sources into ONDELLE_WEB_PREFIX and the
# header-only ones (glm, nlohmann-json, stb) through a staging folder of links, so that nothing else
# of /usr/include reaches the compiler. Each imported target keeps its desktop name, so the
# libraries' definitions in CMakeLists.txt are the same for both builds.
set(ONDELLE_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
  "Where scripts/web-deps.sh installed the browser build's libraries")
if(NOT EXISTS "${ONDELLE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in ${ONDELLE_WEB_PREFIX}: run scripts/web-deps.sh first")
endif()

# No threads: any static host can serve the page (threads need cross-origin isolation).
set(ONDELLE_THREADS OFF CACHE BOOL "Workers run on threads (OFF: on the main loop)" FORCE)

set(_web_headers "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${_web_headers}")
foreach(h glm nlohmann stb)
  if(NOT EXISTS "${_web_headers}/${h}")
    file(CREATE_LINK "/usr/include/${h}" "${_web_headers}/${h}" SYMBOLIC)
  endif()
endforeach()

# Emscripten's default makes every throw abort with no catch running: the engine relies on them.
# -sUSE_SDL=0 also keeps Emscripten's own SDL headers off the include path: ours are SDL2 2.26.
add_compile_options(-fexceptions -sUSE_SDL=0)
add_link_options(-fexceptions)
# This libc++ has coroutines only under std::experimental: web/compat/coroutine maps them into std
# (clang 14 calls the header deprecated).
add_compile_options("-I${CMAKE_SOURCE_DIR}/web/compat" -Wno-deprecated-experimental-coroutine)

function(_ondelle_web_lib name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${ARG_LIBS}")
endfunction()

set(_p "${ONDELLE_WEB_PREFIX}")
_ondelle_web_lib(Threads::Threads)
_ondelle_web_lib(glm::glm INCLUDES "${_web_headers}")
_ondelle_web_lib(nlohmann_json::nlohmann_json INCLUDES "${_web_headers}")
_ondelle_web_lib(SQLite::SQLite3 INCLUDES "${_p}/include" LIBS "${_p}/lib/libsqlite3.a")
# Emscripten's own GL library (WebGL 2) is linked by the options on the program.
_ondelle_web_lib(OpenGL::GL)
_ondelle_web_lib(OpenGL::EGL)
# The browser's fetch stands in for libcurl (engine/net).
_ondelle_web_lib(CURL::libcurl)
_ondelle_web_lib(PkgConfig::SDL2 INCLUDES "${_p}/include/SDL2" LIBS "${_p}/lib/libSDL2.a")
_ondelle_web_lib(PkgConfig::SDL2TTF INCLUDES "${_p}/include/SDL2"
  LIBS "${_p}/lib/libSDL2_ttf.a;${_p}/lib/libfreetype.a;${_p}/lib/libSDL2.a")
# Fonts are files in the page's data, opened by path.
_ondelle_web_lib(PkgConfig::FONTCONFIG)
_ondelle_web_lib(PkgConfig::STB INCLUDES "${_web_headers};${_web_headers}/stb" LIBS "${_p}/lib/libstb.a")
_ondelle_web_lib(PkgConfig::IMGUI INCLUDES "${_p}/include/imgui" LIBS "${_p}/lib/libimgui.a")

# The program: a script and a module, our own page around them (web/shell). WebGL 2 only, memory
# that grows, the file system for the packed data, and the runtime calls the page's loader uses.
set(ONDELLE_WEB_LINK_OPTIONS
  -sUSE_SDL=0 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sEXPORTED_RUNTIME_METHODS=FS,ENV,callMain,ccall,cwrap,UTF8ToString
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free -sINVOKE_RUN=1 -sFETCH=1
  # SDL's Emscripten audio calls these library functions from its inline JavaScript (a file, as
  # their names start with a $ that no shell quoting carries through CMake and Ninja).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web-library-funcs.json")
# The saves in the browser's storage, the one-tab lock, export and import (web/app/saves.js).
list(APPEND ONDELLE_WEB_LINK_OPTIONS "--pre-js=${CMAKE_SOURCE_DIR}/web/app/saves.js")
file(WRITE "${CMAKE_BINARY_DIR}/web-library-funcs.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
