# Warnings we keep clean on GCC and clang.
add_library(keel_warnings INTERFACE)
target_compile_options(keel_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual -Wnull-dereference
  -Wimplicit-fallthrough -Wformat=2)
option(KEEL_WERROR "Treat warnings as errors" ON)
if(KEEL_WERROR)
  target_compile_options(keel_warnings INTERFACE -Werror)
endif()
