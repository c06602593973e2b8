# Finds the system libraries the project uses. Each one comes from a Debian package that
# tools/setup.sh installs; a missing one stops the configuration with the package to install.

find_package(PkgConfig)
if(NOT PKG_CONFIG_FOUND)
  message(FATAL_ERROR "pkg-config not found: install the Debian package 'pkg-config' (or run tools/setup.sh)")
endif()
find_package(Threads REQUIRED)

# zelvo_require_pkg(<target> <pkg-config module> <debian package>)
function(zelvo_require_pkg target module package)
  pkg_check_modules(_zelvo_${target} QUIET IMPORTED_TARGET GLOBAL ${module})
  if(NOT _zelvo_${target}_FOUND)
    message(FATAL_ERROR "${module} not found: install the Debian package '${package}' (or run tools/setup.sh)")
  endif()
  add_library(Zelvo::${target} ALIAS PkgConfig::_zelvo_${target})
endfunction()

# zelvo_require_lib(<target> <header> <library> <debian package>)
function(zelvo_require_lib target header library package)
  find_path(_zelvo_${target}_include ${header})
  find_library(_zelvo_${target}_library ${library})
  if(NOT _zelvo_${target}_include OR NOT _zelvo_${target}_library)
    message(FATAL_ERROR "${header} / lib${library} not found: install the Debian package '${package}' (or run tools/setup.sh)")
  endif()
  add_library(Zelvo::${target} UNKNOWN IMPORTED GLOBAL)
  set_target_properties(Zelvo::${target} PROPERTIES
    IMPORTED_LOCATION "${_zelvo_${target}_library}"
    INTERFACE_INCLUDE_DIRECTORIES "${_zelvo_${target}_include}")
endfunction()

zelvo_require_pkg(TinyXML tinyxml libtinyxml-dev)
zelvo_require_pkg(XercesC xerces-c libxerces-c-dev)
zelvo_require_pkg(PNG libpng16 libpng-dev)
zelvo_require_pkg(ZLIB zlib zlib1g-dev)
zelvo_require_pkg(Cairo cairo libcairo2-dev)
zelvo_require_pkg(FreeType freetype2 libfreetype-dev)
zelvo_require_pkg(Fontconfig fontconfig libfontconfig-dev)
zelvo_require_pkg(GL gl libgl-dev)
zelvo_require_pkg(GLU glu libglu1-mesa-dev)
zelvo_require_pkg(SndFile sndfile libsndfile1-dev)
zelvo_require_lib(ANTLR3C antlr3.h antlr3c libantlr3c-dev)

include(ZelvoAntlr3)
zelvo_check_antlr3(Zelvo::ANTLR3C)

# GNUstep stands in for Cocoa; only the Objective-C++ platform library uses it.
find_program(GNUSTEP_CONFIG gnustep-config)
if(NOT GNUSTEP_CONFIG)
  message(FATAL_ERROR "gnustep-config not found: install the Debian packages 'gnustep-devel' and 'gobjc++' (or run tools/setup.sh)")
endif()
execute_process(COMMAND ${GNUSTEP_CONFIG} --objc-flags OUTPUT_VARIABLE _gs_objc_flags OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${GNUSTEP_CONFIG} --gui-libs OUTPUT_VARIABLE _gs_gui_libs OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(_gs_objc_flags UNIX_COMMAND "${_gs_objc_flags}")
separate_arguments(_gs_gui_libs UNIX_COMMAND "${_gs_gui_libs}")
# GNUstep's flags carry its own warning, optimisation and dependency-file choices; keep only what
# the compiler needs to see the headers and the runtime's conventions.
# Its headers are system headers to us: their warnings are not ours to fix.
set(ZELVO_GNUSTEP_COMPILE_FLAGS "")
set(ZELVO_GNUSTEP_INCLUDE_DIRS "")
foreach(_flag IN LISTS _gs_objc_flags)
  if(_flag MATCHES "^-I(/.+)$")
    list(APPEND ZELVO_GNUSTEP_INCLUDE_DIRS "${CMAKE_MATCH_1}")
  elseif(_flag MATCHES "^-(D|f)")
    list(APPEND ZELVO_GNUSTEP_COMPILE_FLAGS "${_flag}")
  endif()
endforeach()
set(ZELVO_GNUSTEP_LINK_FLAGS ${_gs_gui_libs})
