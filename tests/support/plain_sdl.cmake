# The plain SDL2 programs that draw a scene's frame without the engine's renderer: the reference of
# the frame tests and the baseline of the drawing benchmarks. Included by both; defined once.
include_guard(GLOBAL)
add_library(pillar_plain_sdl STATIC
  ${CMAKE_CURRENT_LIST_DIR}/plain_sdl_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plain_sdl_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plain_straight_drawer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plain_fast_drawer.cpp)
target_include_directories(pillar_plain_sdl PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(pillar_plain_sdl PUBLIC pillar_engine PkgConfig::SDL2)
