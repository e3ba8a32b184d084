# The browser build: emscripten's own toolchain (Debian's emscripten package), finding the
# libraries that scripts/web-deps built into its prefix, and nothing from the system's folders.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

if(DEFINED ENV{PILLAR_WEB_CACHE})
  set(pillar_web_cache $ENV{PILLAR_WEB_CACHE})
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(pillar_web_cache $ENV{XDG_CACHE_HOME}/pillarclimb-web)
else()
  set(pillar_web_cache $ENV{HOME}/.cache/pillarclimb-web)
endif()
set(PILLAR_WEB_PREFIX ${pillar_web_cache}/prefix CACHE PATH "libraries built for wasm by scripts/web-deps")

list(APPEND CMAKE_FIND_ROOT_PATH ${PILLAR_WEB_PREFIX})
set(ENV{PKG_CONFIG_LIBDIR} ${PILLAR_WEB_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# emscripten's JavaScript tools, run by node at link time, find Debian's acorn only there.
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
