# The libraries of the browser build, under the names the native build finds them by. Box2D,
# SQLite, SDL2 with SDL2_image, SDL2_mixer and SDL2_ttf, freetype and Dear ImGui were built for
# wasm by scripts/web-deps from Debian's source packages; the header-only ones (nlohmann-json,
# fmt, spdlog, CLI11, toml++) are Debian's headers, linked into the same prefix.
if(NOT EXISTS ${PILLAR_WEB_PREFIX}/stamps/emscripten)
  message(FATAL_ERROR "no libraries for the browser in ${PILLAR_WEB_PREFIX}: run scripts/web-deps first")
endif()

find_package(PkgConfig REQUIRED)
find_package(box2d REQUIRED)
find_package(SQLite3 REQUIRED)

function(pillar_web_headers target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} INTERFACE ${PILLAR_WEB_PREFIX}/include)
  target_compile_definitions(${target} INTERFACE ${ARGN})
endfunction()
pillar_web_headers(nlohmann_json::nlohmann_json)
pillar_web_headers(fmt::fmt FMT_HEADER_ONLY)
pillar_web_headers(spdlog::spdlog SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL)
target_link_libraries(spdlog::spdlog INTERFACE fmt::fmt)
pillar_web_headers(CLI11::CLI11)
pillar_web_headers(tomlplusplus::tomlplusplus)
# The page runs on the browser's one thread.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Exceptions carry the game's errors to the boundaries that catch them, in the browser as well.
add_compile_options(-fexceptions)
# Our shim takes the coroutine types from <experimental/coroutine>, the only place this libc++ has them.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
