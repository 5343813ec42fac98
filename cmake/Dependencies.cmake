# All third-party code comes from Debian packages (see scripts/setup).
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(Freetype REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# stb ships headers under stb/ and a library that already holds the
# implementations, so we link it and never define the STB_*_IMPLEMENTATION macros.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
if(BRINEVALE_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(BRINEVALE_BENCH)
  find_package(benchmark QUIET)
endif()
