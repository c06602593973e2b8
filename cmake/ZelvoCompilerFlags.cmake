# Compiler settings shared by every target of the project.

# The DSP fixes the order of its sums and relies on IEEE semantics (NaN tests, signed zeros):
# no fast-math, and no fused multiply-add contraction.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)

# Each plug-in bundle is a shared library that must keep its own registries and singletons, even
# when several bundles live in one host process. Hidden visibility keeps framework symbols out of
# the dynamic symbol table, and -fno-gnu-unique stops function-local statics of inline functions and
# templates from becoming process-wide STB_GNU_UNIQUE symbols.
add_compile_options(-fvisibility=hidden $<$<COMPILE_LANGUAGE:CXX>:-fvisibility-inlines-hidden> -fno-gnu-unique)

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

if(ZELVO_SANITIZE)
  if(ZELVO_SANITIZE STREQUAL "thread")
    set(_zelvo_sanitize_flags -fsanitize=thread)
  else()
    set(_zelvo_sanitize_flags -fsanitize=${ZELVO_SANITIZE} -fno-sanitize-recover=all)
  endif()
  add_compile_options(${_zelvo_sanitize_flags} -fno-omit-frame-pointer)
  add_link_options(${_zelvo_sanitize_flags})
endif()
