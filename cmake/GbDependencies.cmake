# Every third-party library comes from a Debian package (see tools/packages.txt).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)

pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

find_path(RECAST_INCLUDE_DIR DetourNavMesh.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
add_library(gb_recast INTERFACE)
target_include_directories(gb_recast SYSTEM INTERFACE "${RECAST_INCLUDE_DIR}")
target_link_libraries(gb_recast INTERFACE "${DETOUR_LIBRARY}" "${RECAST_LIBRARY}")

find_package(SDL2 CONFIG QUIET)
pkg_check_modules(SDL2PC REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
# SDL loads ALSA itself; the mixer links it only to keep ALSA's own error printing quiet.
pkg_check_modules(ALSA QUIET IMPORTED_TARGET alsa)

find_path(STB_INCLUDE_DIR stb_truetype.h PATH_SUFFIXES stb)
add_library(gb_stb INTERFACE)
if(STB_INCLUDE_DIR)
  target_include_directories(gb_stb SYSTEM INTERFACE "${STB_INCLUDE_DIR}")
endif()

if(GB_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(GB_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
