# The ANTLR 3 tool and its C runtime: lexers and parsers generated from grammar files at build
# time, never checked in. Debian ships the tool at 3.5 and the runtime at 3.4, so the first
# configuration checks once that the two work together (the result is cached).

find_program(ANTLR3_TOOL antlr3)
if(NOT ANTLR3_TOOL)
  message(FATAL_ERROR "antlr3 not found: install the Debian packages 'antlr3' and 'default-jre-headless' (or run tools/setup.sh)")
endif()

set(ZELVO_ANTLR3_DIR "${CMAKE_CURRENT_LIST_DIR}")

# zelvo_add_antlr3_grammar(<target> <grammar path relative to the project root> <project root>)
# Generates <Name>Lexer.c/.h and <Name>Parser.c/.h into the build folder and compiles them as C
# into target. Only the target's own sources see the generated headers. The tool runs from the
# project root so that the grammar file name the generated code reports is the relative path.
function(zelvo_add_antlr3_grammar target grammar root)
  get_filename_component(name "${grammar}" NAME_WE)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/antlr3/${name}")
  set(sources "${out}/${name}Lexer.c" "${out}/${name}Parser.c")
  add_custom_command(
    OUTPUT ${sources} "${out}/${name}Lexer.h" "${out}/${name}Parser.h"
    COMMAND "${CMAKE_COMMAND}" -DTOOL=${ANTLR3_TOOL} -DGRAMMAR=${grammar} -DOUTPUT=${out}
            -P "${ZELVO_ANTLR3_DIR}/RunAntlr3.cmake"
    WORKING_DIRECTORY "${root}"
    DEPENDS "${root}/${grammar}" "${ZELVO_ANTLR3_DIR}/RunAntlr3.cmake"
    COMMENT "Generating the ${name} lexer and parser"
    VERBATIM)
  target_sources(${target} PRIVATE ${sources})
  target_include_directories(${target} PRIVATE "${out}")
  # The generated code declares what some rules never use, compares unsigned values with 0 and
  # puts parentheses around comparisons.
  set_source_files_properties(${sources} TARGET_DIRECTORY ${target} PROPERTIES
    COMPILE_OPTIONS "-Wno-unused-function;-Wno-unused-variable;-Wno-unused-but-set-variable;-Wno-type-limits;-Wno-parentheses-equality")
endfunction()

# Generates a small grammar with the tool, builds it against the runtime and runs it.
function(zelvo_check_antlr3 runtime)
  if(DEFINED CACHE{ZELVO_ANTLR3_WORKS})
    return()
  endif()
  set(work "${CMAKE_BINARY_DIR}/antlr3-smoke")
  file(MAKE_DIRECTORY "${work}")
  execute_process(COMMAND "${ANTLR3_TOOL}" -fo "${work}" "${ZELVO_ANTLR3_DIR}/antlr3-smoke/Smoke.g"
    RESULT_VARIABLE generated OUTPUT_QUIET ERROR_QUIET)
  if(NOT generated EQUAL 0)
    message(FATAL_ERROR "${ANTLR3_TOOL} cannot generate C code: check the 'antlr3' and 'default-jre-headless' packages")
  endif()
  try_run(ran built "${work}/build"
    SOURCES "${ZELVO_ANTLR3_DIR}/antlr3-smoke/SmokeMain.c" "${work}/SmokeLexer.c" "${work}/SmokeParser.c"
    CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${work}"
    LINK_LIBRARIES ${runtime}
    COMPILE_OUTPUT_VARIABLE compile_output
    RUN_OUTPUT_VARIABLE run_output)
  if(NOT built OR NOT ran EQUAL 0)
    message(FATAL_ERROR "The antlr3 tool and the libantlr3c runtime do not work together:\n"
                        "${compile_output}${run_output}")
  endif()
  set(ZELVO_ANTLR3_WORKS ON CACHE INTERNAL "The antlr3 tool and runtime were checked together")
  message(STATUS "antlr3 tool and libantlr3c runtime work together")
endfunction()
