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
#   RESULTS_DIR  optional: the folder where each ctest test writes GoogleTest's XML report, named
#                after the MD5 digest of the ctest test's name (<digest>.xml)
#   TESTS_PER_ENTRY  optional: at most this many tests in one ctest test; a suite of more is run in
#                parts named <program>:<suite>:<part>, or <program>:<suite>.<test> for a part of one
#                test (a program whose tests each take minutes under
#                a sanitizer on a busy machine would otherwise hold one ctest test for half an
#                hour, near the time limit that ends a hang, and keep ctest -j from sharing them out)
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
# ("Typed/0.  # TypeParam = int"); test lines are indented ("  Case/1  # GetParam() = ...").
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_")
      set(suite "")
    elseif(NOT suite IN_LIST suites)
      list(APPEND suites "${suite}")
      set(tests_of_${suite} "")
    endif()
  elseif(NOT suite STREQUAL "" AND line MATCHES "^  +([^ #][^ ]*)")
    set(test "${CMAKE_MATCH_1}")
    if(NOT test MATCHES "^DISABLED_")
      list(APPEND tests_of_${suite} "${suite}.${test}")
    endif()
  endif()
endforeach()

if(NOT TESTS_PER_ENTRY OR TESTS_PER_ENTRY LESS 1)
  set(TESTS_PER_ENTRY 0)
endif()

get_filename_component(program_name "${PROGRAM}" NAME)
set(script "")
# add_entry(<name> <filter>): one ctest test running the tests the GoogleTest filter names.
macro(add_entry name filter)
  set(report "")
  if(RESULTS_DIR)
    string(MD5 digest "${name}")
    set(report " [==[--gtest_output=xml:${RESULTS_DIR}/${digest}.xml]==]")
  endif()
  string(APPEND script
    "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==]${report})\n"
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
endmacro()

foreach(suite IN LISTS suites)
  list(LENGTH tests_of_${suite} count)
  if(TESTS_PER_ENTRY EQUAL 0 OR count LESS_EQUAL TESTS_PER_ENTRY)
    add_entry("${program_name}:${suite}" "${suite}.*")
    continue()
  endif()
  # Parts of nearly equal size, in the order the program lists its tests.
  math(EXPR parts "(${count} + ${TESTS_PER_ENTRY} - 1) / ${TESTS_PER_ENTRY}")
  set(first 0)
  foreach(part RANGE 1 ${parts})
    math(EXPR end "${count} * ${part} / ${parts}")
    math(EXPR last "${end} - 1")
    set(filter "")
    foreach(index RANGE ${first} ${last})
      list(GET tests_of_${suite} ${index} test)
      if(NOT filter STREQUAL "")
        string(APPEND filter ":")
      endif()
      string(APPEND filter "${test}")
    endforeach()
    if(first EQUAL last)
      add_entry("${program_name}:${filter}" "${filter}")
    else()
      add_entry("${program_name}:${suite}:${part}" "${filter}")
    endif()
    set(first ${end})
  endforeach()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
