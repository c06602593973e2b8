# Run as a script (cmake -P) right after a test program is linked: lists the program's tests and
# writes a ctest file with one test per GoogleTest suite, named <program>:<suite> (suites of one
# name may live in two programs), which runs that suite's tests in one process of the program
# (--gtest_filter=<suite>.*).
#
#   PROGRAM      the test program
#   CTEST_FILE   the ctest file to write
#   WORKING_DIR  the tests' working folder
#   ENVIRONMENT  the tests' environment (a list of NAME=VALUE)
#   TIMEOUT      seconds the listing may take
#   RESOURCE_LOCK  optional: a resource every suite of the program locks (suites that share a
#                  file one of them writes run one at a time)
#   COST         optional: the cost of every suite of the program, by which ctest -j orders the
#                suites it has not yet timed
#
# A suite whose name starts with DISABLED_ gets no test; a disabled test of another suite is left
# out by GoogleTest itself. A program that cannot list its tests fails the build.

cmake_minimum_required(VERSION 3.25)

foreach(variable PROGRAM CTEST_FILE WORKING_DIR TIMEOUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "ZelvoSuiteTests.cmake: ${variable} is not set")
  endif()
endforeach()

execute_process(
  COMMAND "${PROGRAM}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  TIMEOUT ${TIMEOUT}
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Could not list the tests of ${PROGRAM} (${result}):\n${listing}\n${errors}")
endif()

# Suite lines start at the left margin and end in a period, perhaps followed by a comment
# ("Typed/0.  # TypeParam = int"); test lines are indented.
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    if(NOT suite MATCHES "^DISABLED_" AND NOT suite IN_LIST suites)
      list(APPEND suites "${suite}")
    endif()
  endif()
endforeach()

get_filename_component(program_name "${PROGRAM}" NAME)
set(script "")
foreach(suite IN LISTS suites)
  set(name "${program_name}:${suite}")
  string(APPEND script
    "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIR}]==]")
  if(ENVIRONMENT)
    string(APPEND script " ENVIRONMENT [==[${ENVIRONMENT}]==]")
  endif()
  if(RESOURCE_LOCK)
    string(APPEND script " RESOURCE_LOCK [==[${RESOURCE_LOCK}]==]")
  endif()
  if(COST)
    string(APPEND script " COST ${COST}")
  endif()
  string(APPEND script ")\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
