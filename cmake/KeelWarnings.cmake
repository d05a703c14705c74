# Warnings we keep clean on GCC and clang.
add_library(keel_warnings INTERFACE)
target_compile_options(keel_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual
  -Wimplicit-fallthrough -Wformat=2)
option(KEEL_WERROR "Treat warnings as errors" ON)
if(KEEL_WERROR)
  target_compile_options(keel_warnings INTERFACE -Werror)
endif()
# GCC 12 reports false -Wrestrict warnings inside libstdc++'s string
# concatenation at -O2 (GCC bug 105329); drop this once GCC 13 is the oldest.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(keel_warnings INTERFACE -Wno-restrict)
endif()
# GCC reports false null dereferences inside nlohmann-json at -O2, so only
# clang checks for them.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(keel_warnings INTERFACE -Wnull-dereference)
endif()
