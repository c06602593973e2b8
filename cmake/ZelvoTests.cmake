# Every Tests/<Folder>/<Name>Test.cpp becomes its own GoogleTest executable <Folder>_<Name>Test,
# so that one test file never keeps another from building.
#   - files named *CocoaTest.cpp also link the Objective-C++ platform library (*CocoaTest.mm are
#     Objective-C++ themselves), and start their own virtual display and GNUstep user folders
#     (Tests/Support/CocoaTestEnvironment.cpp); files under
#     Platform/<Name>/ the stand-in ZelvoPlatform<Name>;
#   - files under PluginsFilters/ link one deliverable's product DSP: PluginsFilters/<Name>/ that
#     of TesselMixer<Name>, the shared band core (MixerCore/) that of TesselMixerMono;
#   - files under ZelvoExt/AAXPlugin/ link the AAX adapter with the Mono product behind it, and the
#     host's code, to drive the adapter in process as a host does;
#   - Isolation/ and Host/ build their programs themselves, with the bundles they load;
#   - in the ThreadSanitizer configuration only the concurrency tests are built: those under
#     Tests/System/ and any file named *ConcurrencyTest.cpp;
#   - every test program carries its sanitizer settings (Tests/Support/SanitizerDefaults.cpp).

find_package(GTest REQUIRED)
include(GoogleTest)

function(zelvo_add_tests root)
  file(GLOB_RECURSE test_sources CONFIGURE_DEPENDS "${root}/*Test.cpp" "${root}/*CocoaTest.mm")
  foreach(source IN LISTS test_sources)
    file(RELATIVE_PATH relative "${root}" "${source}")
    get_filename_component(folder "${relative}" DIRECTORY)
    get_filename_component(stem "${relative}" NAME_WE)
    if(folder MATCHES "^(Isolation|Host)")
      continue()
    endif()
    if(ZELVO_SANITIZE STREQUAL "thread" AND NOT folder MATCHES "^System"
       AND NOT stem MATCHES "ConcurrencyTest$")
      continue()
    endif()
    string(REPLACE "/" "_" prefix "${folder}")
    set(target "${prefix}_${stem}")
    add_executable(${target} "${source}" "${root}/Support/SanitizerDefaults.cpp")
    target_include_directories(${target} PRIVATE "${root}")
    target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
    set(extra_library "")
    if(folder MATCHES "^Platform/([A-Za-z]+)")
      set(extra_library "ZelvoPlatform${CMAKE_MATCH_1}")
    elseif(folder MATCHES "^PluginsFilters/([A-Za-z]+)")
      set(extra_library "TesselMixer${CMAKE_MATCH_1}DSP")
      if(NOT TARGET ${extra_library})
        set(extra_library "TesselMixerMonoDSP")
      endif()
    endif()
    if(folder MATCHES "^ZelvoExt/AAXPlugin")
      zelvo_link_framework(${target} ZelvoAAXPlugin TesselMixerMonoDSP)
      target_link_libraries(${target} PRIVATE TesselHostCore)
    elseif(stem MATCHES "CocoaTest$")
      target_sources(${target} PRIVATE "${root}/Support/CocoaTestEnvironment.cpp")
      if(source MATCHES "\\.mm$")
        zelvo_compile_as_objective_cxx(${target} SOURCES "${source}")
      endif()
      zelvo_link_framework(${target} ZelvoCocoa)
    elseif(extra_library AND TARGET ${extra_library})
      zelvo_link_framework(${target} ${extra_library})
    else()
      zelvo_link_framework(${target})
    endif()
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
      PROPERTIES ENVIRONMENT "ZELVO_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  endforeach()
endfunction()
