# The libraries of the WebAssembly build, under the same target names the desktop build gets
# from find_package, so the rest of the build is the same. scripts/web prepares SKY_WEB_DEPS:
#   include/  only GLM, nlohmann-json, CLI11 and stb (no other host header reaches this build)
#   bullet/   Bullet's source package; the parts the engine uses are compiled here
#   sqlite/   SQLite's single-file source
set(SKY_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps" CACHE PATH "The libraries' sources for the web build (scripts/web)")
foreach(needed include/glm include/nlohmann include/CLI include/stb bullet/src sqlite/sqlite3.c)
  if(NOT EXISTS "${SKY_WEB_DEPS}/${needed}")
    message(FATAL_ERROR "${SKY_WEB_DEPS}/${needed} is missing: scripts/web prepares the web build's libraries")
  endif()
endforeach()

add_library(sky_web_headers INTERFACE)
# stb's headers are included by their own names, as its pkg-config file has it on the desktop.
target_include_directories(sky_web_headers SYSTEM INTERFACE "${SKY_WEB_DEPS}/include" "${SKY_WEB_DEPS}/include/stb")
add_library(glm::glm ALIAS sky_web_headers)
add_library(nlohmann_json::nlohmann_json ALIAS sky_web_headers)
add_library(CLI11::CLI11 ALIAS sky_web_headers)

enable_language(C)
add_library(sky_web_sqlite STATIC "${SKY_WEB_DEPS}/sqlite/sqlite3.c")
# One thread, no loadable extensions: neither exists in the page.
target_compile_definitions(sky_web_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION)
target_include_directories(sky_web_sqlite SYSTEM INTERFACE "${SKY_WEB_DEPS}/sqlite")
add_library(SQLite::SQLite3 ALIAS sky_web_sqlite)

# Bullet: the maths, collision and rigid-body parts (the desktop links the same three). Its
# *All.cpp files are single-file builds of the same sources, so they are left out.
set(bullet "${SKY_WEB_DEPS}/bullet/src")
file(GLOB_RECURSE bullet_sources "${bullet}/LinearMath/*.cpp" "${bullet}/BulletCollision/*.cpp"
                                 "${bullet}/BulletDynamics/*.cpp")
list(FILTER bullet_sources EXCLUDE REGEX "All\\.cpp$")
add_library(sky_web_bullet STATIC ${bullet_sources})
target_include_directories(sky_web_bullet SYSTEM PUBLIC "${bullet}")
target_compile_options(sky_web_bullet PRIVATE -w)
add_library(PkgConfig::BULLET ALIAS sky_web_bullet)

# stb: Debian's library holds the implementations of its headers; here they are compiled once.
set(stb_impl "${CMAKE_BINARY_DIR}/sky_web_stb.c")
file(WRITE "${stb_impl}.in" "#define STB_RECT_PACK_IMPLEMENTATION\n#include <stb_rect_pack.h>\n"
                            "#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n")
configure_file("${stb_impl}.in" "${stb_impl}" COPYONLY)
add_library(sky_web_stb STATIC "${stb_impl}")
target_include_directories(sky_web_stb SYSTEM PRIVATE "${SKY_WEB_DEPS}/include/stb")
target_compile_options(sky_web_stb PRIVATE -w)
add_library(PkgConfig::STB ALIAS sky_web_stb)
