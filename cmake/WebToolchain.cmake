# The browser build: Emscripten's toolchain, finding the libraries that
# scripts/install-deps-web builds into $VOLLEY_WEB_DEPS (default ~/.cache/volley/web-deps).
# The folder is kept in the cache, so later runs of CMake need no variable.
if(NOT VOLLEY_WEB_DEPS)
  if(DEFINED ENV{VOLLEY_WEB_DEPS})
    set(dir "$ENV{VOLLEY_WEB_DEPS}")
  else()
    if(NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
      set(dir "$ENV{XDG_CACHE_HOME}/volley/web-deps")
    else()
      set(dir "$ENV{HOME}/.cache/volley/web-deps")
    endif()
  endif()
  set(VOLLEY_WEB_DEPS "${dir}" CACHE PATH "The libraries of the browser build")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VOLLEY_WEB_DEPS)
set(VOLLEY_WEB_PREFIX "${VOLLEY_WEB_DEPS}/prefix")
if(NOT EXISTS "${VOLLEY_WEB_PREFIX}/.contents")
  message(FATAL_ERROR "no web libraries in ${VOLLEY_WEB_PREFIX}: run scripts/install-deps-web")
endif()

if(DEFINED ENV{EMSCRIPTEN})
  set(VOLLEY_EMSCRIPTEN "$ENV{EMSCRIPTEN}")
else()
  set(VOLLEY_EMSCRIPTEN /usr/share/emscripten)
endif()
include("${VOLLEY_EMSCRIPTEN}/cmake/Modules/Platform/Emscripten.cmake")

# Ahead of Emscripten's own folder, whose SDL2 files would fetch its SDL port.
list(PREPEND CMAKE_FIND_ROOT_PATH "${VOLLEY_WEB_PREFIX}")
# C++ exceptions are caught (the JSON loaders report broken files by them).
# The compiler finds coroutines in std::experimental, its libc++'s only kind
# (platform/core/Coroutine.h), and says so at every coroutine.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -Wno-deprecated-experimental-coroutine")
# Bullet's CMake file names its libraries without a folder.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -L${VOLLEY_WEB_PREFIX}/lib")
set(ENV{PKG_CONFIG_LIBDIR} "${VOLLEY_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Emscripten's optimiser finds its JavaScript parser among Debian's node
# modules; the compiler and linker get the folder whatever shell runs the build.
set(volley_node_env env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_COMPILER_LAUNCHER ${volley_node_env})
set(CMAKE_CXX_COMPILER_LAUNCHER ${volley_node_env})
set(CMAKE_C_LINKER_LAUNCHER ${volley_node_env})
set(CMAKE_CXX_LINKER_LAUNCHER ${volley_node_env})
# Test programs run under node; its own fetch would shadow Emscripten's.
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch CACHE STRING "" FORCE)
