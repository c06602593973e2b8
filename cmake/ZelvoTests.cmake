# The tests of one folder are one GoogleTest executable, <Folder>_Tests, built from every
# Tests/<Folder>/<Name>Test.cpp there (ctest runs each GoogleTest suite in a process of its own).
# One program per folder rather than per file: every program links the framework whole, so linking,
# listing the tests and the disk they take grow with the number of programs, not with the tests.
# The files of a program are compiled in batches (unity builds, cmake/ZelvoCompilerFlags.cmake), so
# a test file keeps its code in a namespace of its own, named after the file (FooTests in
# FooTest.cpp): its helpers, using-directives and aliases then reach no other file of its batch.
# The Objective-C++ files (*.mm) are batched apart, with the options of their own language.
#   - files named *CocoaTest.cpp (and Objective-C++ *CocoaTest.mm) make the folder's
#     <Folder>_CocoaTests: they link the Objective-C++ platform library and start their own virtual
#     display and GNUstep user folders (Tests/Support/CocoaTestEnvironment.cpp); Objective-C
#     classes of test helpers are implemented once, in Support/CocoaTestSupport.mm and the
#     folder's *TestSupport.mm; they can drive their windows with real input (Support/XTest*);
#   - every program that links the Cocoa library has a main function of its own
#     (Support/CocoaTestMain.mm) that gives each test an autorelease pool;
#   - files under Platform/<Name>/ link the stand-in ZelvoPlatform<Name>;
#   - files under PluginsFilters/ link one deliverable's product DSP: PluginsFilters/<Name>/ that
#     of TesselMixer<Name>, the shared band core (MixerCore/) that of TesselMixerMono;
#   - files under Audio/Plugin/GUI/ link the plug-in editor (ZelvoPluginGUI) with the skin window
#     and the Cocoa library;
#   - files in a folder named OpenGL link the OpenGL objects (ZelvoOpenGL) and, in place of the
#     platform's gl* functions, the recorder of Tests/Support/GLCallRecorder.cpp; *CocoaTest files
#     below such a folder link the real OpenGL view and the skin's 3D elements (ZelvoSkinGUI3D);
#   - files under ZelvoExt/AAXPlugin/ link the AAX adapter with the Mono product behind it, the
#     Cocoa library and the host's code, to drive the adapter in process as a host does; those
#     named *BundlesTest.cpp make <Folder>_BundlesTests, which also load the three deliverables'
#     bundles (TESSEL_<VARIANT>_BUNDLE names each binary); its Cocoa program also links the editor
#     and finds the Mono bundle's data folder beside itself (a link made after each build);
#   - files under Bundles/ test the product skins, their images and model files: they link the three
#     deliverables' DSP chains (the Mono product with its identity, the others without theirs, as
#     the benchmark does), the editor with the skin window, and the images generator;
#   - Isolation/, Host/ and LV2Hosts/ build their programs themselves, with the bundles they load;
#   - in the ThreadSanitizer configuration only the concurrency tests are built: those under
#     Tests/System/ and any file named *ConcurrencyTest.cpp, or *ConcurrencyCocoaTest.mm for those
#     that need windows (their folder's Cocoa program then holds only them);
#   - every test program carries its sanitizer settings (Tests/Support/SanitizerDefaults.cpp);
#   - the target zelvo-tests builds every test program made here (and what they link), nothing else.
# The test files compile at -Og (the code under test keeps the build's optimisation in its
# libraries), in batches, with GoogleTest's headers precompiled once: most of a test file's compile
# time went to optimising GoogleTest's expansions and parsing its headers and the framework's.
# Under AddressSanitizer and UndefinedBehaviorSanitizer the test files themselves keep only
# AddressSanitizer: the undefined-behaviour checks of GoogleTest's expansions took 40 % of a test
# file's compile time, the largest part of the test command, while the framework and the
# products, the code under test, keep every check.

find_package(GTest REQUIRED)
include(GoogleTest)

# The test files are batched by sixteen rather than by eight like the libraries' files: a test file
# is small beside the framework's headers that every file of its batch shares, and the test
# programs' batches took about 12 % less processor time (the AddressSanitizer build 6 % less); the
# largest batch recompiles in about a minute of a busy machine when one of its files changes.
set(ZELVO_TEST_UNITY_BUILD_BATCH_SIZE 16 CACHE STRING "Test source files per unity batch")

# Test discovery lists a program's tests right after it is linked, in parallel with the rest of the
# build, rather than one program after another when ctest starts. A sanitizer program that starts
# the Objective-C runtime needs seconds to list its tests on an idle machine: the limit leaves room
# for a machine whose every core is busy.
set(ZELVO_TEST_DISCOVERY_TIMEOUT 600)

# zelvo_discover_tests(<target> [gtest_discover_tests options]): the tests of one program.
function(zelvo_discover_tests target)
  gtest_discover_tests(${target}
    DISCOVERY_MODE POST_BUILD
    DISCOVERY_TIMEOUT ${ZELVO_TEST_DISCOVERY_TIMEOUT}
    ${ARGN})
endfunction()

# zelvo_discover_suites(<target> WORKING_DIRECTORY <folder> ENVIRONMENT <NAME=VALUE>...
# [RESOURCE_LOCK <name>] [COST <number>] [TESTS_PER_ENTRY <number>]): one ctest test per GoogleTest
# suite of the program, each suite's tests in one process (suites with a lock run one at a time;
# ctest -j starts suites of a higher cost first, until it has measured them itself; a suite of more
# tests than TESTS_PER_ENTRY is run in parts of at most that many)
# (cmake/ZelvoSuiteTests.cmake, listed right after the program is linked, as above). A sanitizer
# test program that links the framework whole takes a few tenths of a second of processor time to
# start and end (LeakSanitizer scans its memory at exit), and a program with windows starts its own
# display and GNUstep servers as well (three seconds): paid once per test, it was most of the test
# command's time on a machine of two cores. Each ctest test writes its GoogleTest report to
# test-results/<MD5 of the ctest test's name>.xml in the build folder, from which tools/test.sh
# counts the tests that passed and failed.
function(zelvo_discover_suites target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "WORKING_DIRECTORY;RESOURCE_LOCK;COST;TESTS_PER_ENTRY" "ENVIRONMENT")
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  # The script's digest on the command line relists the tests when the script changes.
  set(script "${PROJECT_SOURCE_DIR}/cmake/ZelvoSuiteTests.cmake")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${script}")
  file(MD5 "${script}" script_digest)
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS "${base}_suites.cmake"
    COMMAND "${CMAKE_COMMAND}"
            -D "PROGRAM=$<TARGET_FILE:${target}>"
            -D "CTEST_FILE=${base}_suites.cmake"
            -D "WORKING_DIR=${arg_WORKING_DIRECTORY}"
            -D "ENVIRONMENT=${arg_ENVIRONMENT}"
            -D "RESOURCE_LOCK=${arg_RESOURCE_LOCK}"
            -D "COST=${arg_COST}"
            -D "TESTS_PER_ENTRY=${arg_TESTS_PER_ENTRY}"
            -D "TIMEOUT=${ZELVO_TEST_DISCOVERY_TIMEOUT}"
            -D "SCRIPT_DIGEST=${script_digest}"
            -D "RESULTS_DIR=${CMAKE_BINARY_DIR}/test-results"
            -P "${script}"
    VERBATIM)
  file(WRITE "${base}_suites_include.cmake"
    "if(EXISTS \"${base}_suites.cmake\")\n"
    "  include(\"${base}_suites.cmake\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_suites_include.cmake")
endfunction()

function(zelvo_add_tests root)
  file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS "${root}/*Test.cpp" "${root}/*CocoaTest.mm")
  # The sanitizer settings, compiled once, and the precompiled GoogleTest headers every test file
  # reuses. A precompiled header serves only compiles with the same options (GCC ignores one made
  # with other code-generation options and crashed on one made at another optimisation level): the
  # test programs are position-independent executables at -Og, so this is compiled as one, and a
  # test file that needs options of its own must not reuse the header.
  add_library(ZelvoTestSupport OBJECT "${root}/Support/SanitizerDefaults.cpp")
  set_target_properties(ZelvoTestSupport PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  set(test_compile_options -Og)
  if(ZELVO_SANITIZE MATCHES "undefined")
    list(APPEND test_compile_options -fno-sanitize=undefined)
  endif()
  target_compile_options(ZelvoTestSupport PRIVATE -fPIE ${test_compile_options})
  target_link_libraries(ZelvoTestSupport PUBLIC GTest::gtest GTest::gmock)
  target_precompile_headers(ZelvoTestSupport PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  # Compiled once for every program that takes them, with the test files' options: the Cocoa
  # programs' environment and helpers, and the main function of the programs that link the Cocoa
  # library (compiled in each program, they took two minutes of a two-core machine).
  add_library(ZelvoCocoaTestSupport OBJECT "${root}/Support/CocoaTestEnvironment.cpp"
              "${root}/Support/CocoaTestSupport.mm" "${root}/Support/XTestInput.cpp" "${root}/Support/XTestCocoa.mm")
  add_library(ZelvoCocoaTestMain OBJECT "${root}/Support/CocoaTestMain.mm")
  foreach(library IN ITEMS ZelvoCocoaTestSupport ZelvoCocoaTestMain)
    set_target_properties(${library} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${library} PRIVATE -fPIE ${test_compile_options})
    target_include_directories(${library} PRIVATE "${root}")
    # For the headers: the programs take only the objects ($<TARGET_OBJECTS>) and link the
    # libraries themselves.
    target_link_libraries(${library} PRIVATE GTest::gtest ZelvoCocoa TesselHostCocoa)
  endforeach()
  target_link_libraries(ZelvoCocoaTestSupport PRIVATE Zelvo::PNG)
  zelvo_compile_as_objective_cxx(ZelvoCocoaTestSupport SOURCES "${root}/Support/CocoaTestSupport.mm"
                                 "${root}/Support/XTestCocoa.mm")
  zelvo_compile_as_objective_cxx(ZelvoCocoaTestMain SOURCES "${root}/Support/CocoaTestMain.mm")
  add_custom_target(zelvo-tests)
  # Sort the files into programs: one per folder and kind (plain, Cocoa, bundles).
  set(programs "")
  foreach(source IN LISTS test_sources)
    file(RELATIVE_PATH relative "${root}" "${source}")
    get_filename_component(folder "${relative}" DIRECTORY)
    get_filename_component(stem "${relative}" NAME_WE)
    if(folder MATCHES "^(Isolation|Host|LV2Hosts)")
      continue()
    endif()
    if(ZELVO_SANITIZE STREQUAL "thread" AND NOT folder MATCHES "^System"
       AND NOT stem MATCHES "Concurrency(Cocoa)?Test$")
      continue()
    endif()
    string(REPLACE "/" "_" prefix "${folder}")
    if(stem MATCHES "BundlesTest$")
      set(target "${prefix}_BundlesTests")
    elseif(stem MATCHES "CocoaTest$")
      set(target "${prefix}_CocoaTests")
    else()
      set(target "${prefix}_Tests")
    endif()
    if(NOT target IN_LIST programs)
      list(APPEND programs ${target})
      set(folder_of_${target} "${folder}")
      set(sources_of_${target} "")
    endif()
    list(APPEND sources_of_${target} "${source}")
  endforeach()

  foreach(target IN LISTS programs)
    set(folder "${folder_of_${target}}")
    set(sources "${sources_of_${target}}")
    if(target MATCHES "_CocoaTests$")
      # The Objective-C classes of the Cocoa test helpers, defined once per program.
      file(GLOB support_sources CONFIGURE_DEPENDS "${root}/${folder}/*TestSupport.mm")
      list(APPEND sources ${support_sources})
    endif()
    # The Objective-C++ files are compiled apart, with options of their own (below).
    set(objective_cxx_sources ${sources})
    list(FILTER objective_cxx_sources INCLUDE REGEX "\\.mm$")
    list(FILTER sources EXCLUDE REGEX "\\.mm$")
    add_executable(${target} ${sources})
    set_target_properties(${target} PROPERTIES UNITY_BUILD_BATCH_SIZE ${ZELVO_TEST_UNITY_BUILD_BATCH_SIZE})
    target_include_directories(${target} PRIVATE "${root}")
    target_compile_options(${target} PRIVATE ${test_compile_options})
    target_precompile_headers(${target} REUSE_FROM ZelvoTestSupport)
    target_link_libraries(${target} PRIVATE ZelvoTestSupport GTest::gtest GTest::gmock)
    add_dependencies(zelvo-tests ${target})
    set(extra_library "")
    if(folder MATCHES "^Platform/([A-Za-z]+)")
      set(extra_library "ZelvoPlatform${CMAKE_MATCH_1}")
    elseif(folder MATCHES "^PluginsFilters/([A-Za-z]+)")
      set(extra_library "TesselMixer${CMAKE_MATCH_1}DSP")
      if(NOT TARGET ${extra_library})
        set(extra_library "TesselMixerMonoDSP")
      endif()
    endif()
    if(target MATCHES "_CocoaTests$")
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:ZelvoCocoaTestSupport>)
      # Real input: the X server's test extension drives the mouse and the keyboard, and its
      # shared-memory extension reads the screen back (Support/XTestInput.h, Support/XTestCocoa.h);
      # the application launches as a host's does.
      target_link_libraries(${target} PRIVATE TesselHostCocoa Zelvo::PNG Xtst Xext X11)
    endif()
    if(folder MATCHES "^ZelvoExt/AAXPlugin")
      # The host's code stands on the framework: named first, so that the framework, linked whole,
      # follows it once.
      target_link_libraries(${target} PRIVATE TesselHostCore)
      # The product brings the skin-based editor's libraries (ZELVO_LINK_WHOLE).
      zelvo_link_framework(${target} ZelvoAAXPlugin TesselMixerMonoDSP ZelvoCocoa)
      if(target MATCHES "_CocoaTests$")
        # The product's editor in process over the Mono bundle's data folder: the data folder of a
        # program's code lies beside the program.
        add_dependencies(${target} TesselMixerMono)
        add_custom_command(TARGET ${target} POST_BUILD
          COMMAND "${CMAKE_COMMAND}" -E create_symlink "$<TARGET_FILE:TesselMixerMono> data" "$<TARGET_FILE:${target}> data")
      endif()
      if(target MATCHES "_BundlesTests$")
        target_compile_definitions(${target} PRIVATE
          TESSEL_MONO_BUNDLE="$<TARGET_FILE:TesselMixerMono>"
          TESSEL_DUAL_BUNDLE="$<TARGET_FILE:TesselMixerDual>"
          TESSEL_STEREO_BUNDLE="$<TARGET_FILE:TesselMixerStereo>")
        add_dependencies(${target} TesselMixerMono TesselMixerDual TesselMixerStereo)
      endif()
    elseif(folder MATCHES "^ZelvoExt/LV2Plugin")
      # The LV2 bundles loaded as a host loads them, beside tessel-host and the AAX bundles whose
      # renders they must equal; and lv2_validate over each bundle's description.
      # lilv, as the hosts load and save presets with it.
      if(NOT TARGET Zelvo::Lilv)
        zelvo_require_pkg(Lilv lilv-0 liblilv-dev)
      endif()
      zelvo_link_framework(${target})
      target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS} Zelvo::Lilv)
      target_include_directories(${target} SYSTEM PRIVATE "${ZELVO_LV2_INCLUDE_DIR}")
      target_compile_definitions(${target} PRIVATE TESSEL_HOST="$<TARGET_FILE:tessel-host>")
      foreach(variant Mono Dual Stereo)
        string(TOUPPER ${variant} upper)
        target_compile_definitions(${target} PRIVATE
          TESSEL_LV2_${upper}="$<TARGET_FILE:TesselMixer${variant}LV2>"
          TESSEL_AAX_${upper}="$<TARGET_FILE:TesselMixer${variant}>")
        add_dependencies(${target} TesselMixer${variant}LV2 TesselMixer${variant})
        find_program(ZELVO_LV2_VALIDATE lv2_validate)
        if(ZELVO_LV2_VALIDATE AND NOT TEST LV2Validate:${variant})
          add_test(NAME LV2Validate:${variant}
            COMMAND sh -c "out=$(\"$0\" \"$1\"/*.ttl 2>&1); echo \"$out\" | tail -1; echo \"$out\" | grep -q 'Found 0 errors'"
                    "${ZELVO_LV2_VALIDATE}" "$<TARGET_FILE_DIR:TesselMixer${variant}LV2>")
        endif()
      endforeach()
      add_dependencies(${target} tessel-host)
    elseif(folder MATCHES "^Bundles")
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:TesselMixerDualChain> $<TARGET_OBJECTS:TesselMixerStereoChain>)
      target_link_libraries(${target} PRIVATE TesselSkinArt)
      zelvo_link_framework(${target} TesselMixerMonoDSP)
    elseif(folder MATCHES "^Audio/Plugin/GUI")
      # The editor holds a skin window: even its headless tests link the Cocoa library.
      zelvo_link_framework(${target} ZelvoPluginGUI ZelvoSkinGUI3D ZelvoOpenGL ZelvoSkinWindow ZelvoCocoa)
    elseif(target MATCHES "_CocoaTests$" AND folder MATCHES "(^|/)OpenGL(/|$)")
      zelvo_link_framework(${target} ZelvoSkinGUI3D ZelvoOpenGL ZelvoSkinWindow ZelvoCocoa)
    elseif(target MATCHES "_CocoaTests$")
      zelvo_link_framework(${target} ZelvoSkinWindow ZelvoCocoa)
    elseif(folder MATCHES "(^|/)OpenGL$")
      target_sources(${target} PRIVATE "${root}/Support/GLCallRecorder.cpp")
      zelvo_link_framework(${target} ZelvoOpenGL)
    elseif(extra_library AND TARGET ${extra_library})
      zelvo_link_framework(${target} ${extra_library})
    else()
      zelvo_link_framework(${target})
    endif()
    # A program that links the Objective-C side (Cocoa programs, and headless ones whose code holds
    # windows) has the main function that gives each test an autorelease pool; the others have
    # GoogleTest's.
    get_target_property(linked_whole ${target} LINK_LIBRARY_OVERRIDE)
    if(linked_whole MATCHES "[,]ZelvoCocoa(,|$)")
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:ZelvoCocoaTestMain>)
    else()
      target_link_libraries(${target} PRIVATE GTest::gtest_main)
    endif()
    if(objective_cxx_sources)
      # The Objective-C++ files, in batches of their own: an object library compiled as
      # Objective-C++ with the program's options, definitions and libraries (for their headers).
      # The precompiled GoogleTest headers are C++ ones: an Objective-C++ file includes its own.
      set(objects ${target}_ObjectiveCxx)
      zelvo_add_objective_cxx_library(${objects} OBJECT ${objective_cxx_sources})
      set_target_properties(${objects} PROPERTIES POSITION_INDEPENDENT_CODE OFF
                            UNITY_BUILD_BATCH_SIZE ${ZELVO_TEST_UNITY_BUILD_BATCH_SIZE})
      target_compile_options(${objects} PRIVATE -fPIE ${test_compile_options})
      target_include_directories(${objects} PRIVATE "${root}")
      get_target_property(definitions ${target} COMPILE_DEFINITIONS)
      if(definitions)
        target_compile_definitions(${objects} PRIVATE ${definitions})
      endif()
      get_target_property(libraries ${target} LINK_LIBRARIES)
      target_link_libraries(${objects} PRIVATE ${libraries})
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:${objects}>)
      target_link_libraries(${target} PRIVATE ${ZELVO_GNUSTEP_LINK_FLAGS})
    endif()
    # The adapter's instances read the data folder beside their program, which one of its suites
    # writes a model file into for a while: that program's suites (a second each) take turns.
    set(lock "")
    if(folder MATCHES "^ZelvoExt/AAXPlugin" AND target MATCHES "AAXPlugin_Tests$")
      set(lock "${target} data")
    endif()
    zelvo_discover_suites(${target}
      WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
      ENVIRONMENT "ZELVO_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
      RESOURCE_LOCK "${lock}")
  endforeach()
endfunction()
