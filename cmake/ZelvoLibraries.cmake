# Framework libraries are made of every source file in their folders, so that adding a class
# needs no build edit. CONFIGURE_DEPENDS re-globs on every build.

# zelvo_add_library(<name> FOLDERS <folders below Common/> [EXCLUDE <folders below Common/>]
#                   LINK <libraries>)
# EXCLUDE leaves out subfolders that belong to another library (a later subsystem living in the
# folder of its namespace). A library whose folders hold no .cpp yet is an interface library
# (headers only).
# _zelvo_glob_sources(<out variable> <root> <folders...>): every .cpp below the folders of root.
function(_zelvo_glob_sources out root)
  set(sources "")
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${root}/${folder}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(zelvo_add_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;EXCLUDE;LINK" ${ARGN})
  _zelvo_glob_sources(sources "${ZELVO_COMMON_DIR}" ${ARG_FOLDERS})
  foreach(folder IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${ZELVO_COMMON_DIR}/${folder}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${ZELVO_COMMON_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_LINK})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${ZELVO_COMMON_DIR}")
    target_link_libraries(${name} INTERFACE ${ARG_LINK})
  endif()
endfunction()

# zelvo_add_objective_cxx_library(<name> STATIC|OBJECT <sources>...): a library of Objective-C++
# sources compiled against GNUstep (its headers seen as system headers), linking GNUstep for its
# users. The options are the whole library's, so that its sources compile in batches like any.
function(zelvo_add_objective_cxx_library name type)
  set_source_files_properties(${ARGN} PROPERTIES LANGUAGE CXX)
  add_library(${name} ${type} ${ARGN})
  target_compile_options(${name} PRIVATE -x objective-c++ ${ZELVO_GNUSTEP_COMPILE_FLAGS})
  target_include_directories(${name} SYSTEM PRIVATE ${ZELVO_GNUSTEP_INCLUDE_DIRS})
  target_link_libraries(${name} PUBLIC ${ZELVO_GNUSTEP_LINK_FLAGS})
endfunction()

# The Objective-C++ side of the framework (GNUstep standing in for Cocoa): every .mm below Common/,
# kept in one small library so that pure C++ targets link without the Objective-C runtime.
function(zelvo_add_cocoa_library name)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${ZELVO_COMMON_DIR}/*.mm")
  if(sources)
    zelvo_add_objective_cxx_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${ZELVO_COMMON_DIR}")
    target_link_libraries(${name} PUBLIC ${ARGN} ZelvoCore)
  else()
    add_library(${name} INTERFACE)
  endif()
endfunction()

# Compiles sources as Objective-C++ against GNUstep (its headers seen as system headers).
function(zelvo_compile_as_objective_cxx target)
  cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
  set_source_files_properties(${ARG_SOURCES} TARGET_DIRECTORY ${target} PROPERTIES
    LANGUAGE CXX COMPILE_OPTIONS "-x;objective-c++;${ZELVO_GNUSTEP_COMPILE_FLAGS}")
  target_include_directories(${target} SYSTEM PRIVATE ${ZELVO_GNUSTEP_INCLUDE_DIRS})
  target_link_libraries(${target} PRIVATE ${ZELVO_GNUSTEP_LINK_FLAGS})
endfunction()

# Links the framework libraries whole, so that the load-time registrations of every class
# (static initialisers in otherwise unreferenced object files) are present. The override also
# covers the libraries' transitive links to one another.
# A library whose users must link further libraries whole (those its code reaches, which register
# their classes at load) names them in its ZELVO_LINK_WHOLE property; they join the list right
# after it, since a library linked whole in one place and plainly in another would be linked
# twice. A library named twice keeps its last place, after everything that stands on it.
function(zelvo_link_framework target)
  set(whole "")
  set(named "")
  foreach(lib IN LISTS ARGN)
    list(APPEND named ${lib})
    get_target_property(also ${lib} ZELVO_LINK_WHOLE)
    if(also)
      list(APPEND named ${also})
    endif()
  endforeach()
  list(REVERSE named)
  list(REMOVE_DUPLICATES named)
  list(REVERSE named)
  # Platform libraries first: they stand on the framework, which must follow them only once.
  foreach(lib IN ITEMS ${named} LISTS ZELVO_FRAMEWORK_LIBRARIES)
    target_link_libraries(${target} PRIVATE ${lib})
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND whole ${lib})
    endif()
  endforeach()
  if(whole)
    list(JOIN whole "," whole_list)
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE "WHOLE_ARCHIVE,${whole_list}")
  endif()
endfunction()

# zelvo_add_cocoa_platform_library(<name> FOLDERS <folders below Platform/> LINK <libraries>)
# A stand-in written in Objective-C++ over GNUstep Foundation: the .mm files directly in its
# folders, kept apart so that the pure C++ stand-ins link without the Objective-C runtime.
function(zelvo_add_cocoa_platform_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;LINK" ${ARGN})
  set(sources "")
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS "${ZELVO_PLATFORM_DIR}/${folder}/*.mm")
    list(APPEND sources ${found})
  endforeach()
  zelvo_add_objective_cxx_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${ZELVO_PLATFORM_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
endfunction()

# zelvo_add_platform_library(<name> FOLDERS <folders below Platform/> LINK <libraries>)
# A stand-in for a platform library that Linux lacks (CoreGraphics, the AAX library ...), pure C++:
# the .cpp files directly in its folders (subfolders hold sources that its users compile
# themselves). Its headers are reached as the platform's are, from Platform/ (for example
# <CoreGraphics/CoreGraphics.h>).
function(zelvo_add_platform_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;LINK" ${ARGN})
  set(sources "")
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB found CONFIGURE_DEPENDS "${ZELVO_PLATFORM_DIR}/${folder}/*.cpp")
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${ZELVO_PLATFORM_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
endfunction()
