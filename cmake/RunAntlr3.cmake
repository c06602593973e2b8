# Runs the antlr3 tool on one grammar into one folder:
#   cmake -DTOOL=<antlr3> -DGRAMMAR=<grammar file> -DOUTPUT=<folder> -P RunAntlr3.cmake
# The tool's "template error" diagnostics are noise of its 3.5 C templates and are dropped; anything
# else it says is shown, and a failure stops the build.
execute_process(COMMAND "${TOOL}" -fo "${OUTPUT}" "${GRAMMAR}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX REPLACE "[^\n]*template error[^\n]*\n?" "" output "${output}")
if(output)
  message("${output}")
endif()
if(NOT result EQUAL 0)
  message(FATAL_ERROR "antlr3 failed on ${GRAMMAR}")
endif()
