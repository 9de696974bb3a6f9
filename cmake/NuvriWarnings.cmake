# Warnings for the project's own code, treated as errors. Third-party headers
# come in as system includes and are not affected. GCC 12's flow-based
# maybe-uninitialized check misfires on std::variant and std::optional at -O2
# (and its restrict check on string concatenation at -O3),
# so it stays off rather than being silenced case by case; designated
# initialisers that leave defaulted members out are intended, not a slip.
add_library(nuvri_warnings INTERFACE)
target_compile_options(nuvri_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-align -Woverloaded-virtual -Wconversion -Wsign-conversion
  -Wimplicit-fallthrough -Wno-missing-field-initializers -Werror
  # GCC's names for the two checks above; clang has neither and refuses unknown ones.
  $<$<CXX_COMPILER_ID:GNU>:-Wno-maybe-uninitialized -Wno-restrict>)

