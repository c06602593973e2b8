# Plug-in bundles. A bundle is a shared library laid out as the host expects:
#
#   <output directory>/<Name>.aaxplugin/Contents/Linux/<Name>
#   <output directory>/<Name>.aaxplugin/Contents/Linux/<Name> data/   (when a data folder is given)
#
# The binary's file name is the effect's identifier suffix and names its data folder. It links the
# framework whole (load-time registrations), keeps every static library's symbols local and exports
# only the library's C entry points, so that several bundles live in one host process side by side.

set(ZELVO_AAX_ENTRY_POINTS_SOURCE "${ZELVO_PLATFORM_DIR}/AAX/Bundle/EntryPoints.cpp")
set(ZELVO_AAX_EXPORTS_MAP "${CMAKE_CURRENT_LIST_DIR}/AAXBundleExports.map")

# zelvo_add_aax_bundle(<Name> [SOURCES <files>] [LIBRARIES <libraries>] [DATA_FOLDER <folder>]
#                      [DATA_OVERLAYS <folders>] [DATA_DEPENDS <files or targets>]
#                      [DATA_SUBFOLDERS <names>] [OUTPUT_DIRECTORY <folder>])
# LIBRARIES are linked whole before the framework; a bundle whose code all lives in them (the
# plug-in's GetEffectDescriptions included) needs no SOURCES. The data folder is a copy of
# DATA_FOLDER, with DATA_SUBFOLDERS made in it (empty when the copy has none of that name); either
# alone makes one. DATA_OVERLAYS are folders copied over it in order (files shared by several bundles,
# or made by the build: DATA_DEPENDS names what makes them). OUTPUT_DIRECTORY defaults to the build
# root.
function(zelvo_add_aax_bundle name)
  cmake_parse_arguments(ARG "" "DATA_FOLDER;OUTPUT_DIRECTORY"
    "SOURCES;LIBRARIES;DATA_SUBFOLDERS;DATA_OVERLAYS;DATA_DEPENDS" ${ARGN})
  if(NOT ARG_SOURCES AND NOT ARG_LIBRARIES)
    message(FATAL_ERROR "zelvo_add_aax_bundle(${name}): neither SOURCES nor LIBRARIES")
  endif()
  if(NOT ARG_OUTPUT_DIRECTORY)
    set(ARG_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
  endif()
  set(binary_dir "${ARG_OUTPUT_DIRECTORY}/${name}.aaxplugin/Contents/Linux")

  add_library(${name} MODULE ${ARG_SOURCES} "${ZELVO_AAX_ENTRY_POINTS_SOURCE}")
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX "" OUTPUT_NAME "${name}"
    LIBRARY_OUTPUT_DIRECTORY "${binary_dir}"
    LINK_DEPENDS "${ZELVO_AAX_EXPORTS_MAP}")
  zelvo_link_framework(${name} ${ARG_LIBRARIES} ZelvoPlatformAAX)
  # -z nodelete: the Objective-C runtime cannot remove the classes a bundle makes at run time, so
  # a bundle stays mapped after the host closes it and its classes' methods stay valid.
  target_link_options(${name} PRIVATE
    -Wl,--exclude-libs,ALL "-Wl,--version-script=${ZELVO_AAX_EXPORTS_MAP}" -Wl,--no-undefined -Wl,-z,nodelete)

  if(ARG_DATA_FOLDER OR ARG_DATA_SUBFOLDERS OR ARG_DATA_OVERLAYS)
    set(data_dir "${binary_dir}/${name} data")
    set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${name}_data.stamp")
    set(copy_commands "")
    set(data_files "")
    if(ARG_DATA_FOLDER)
      get_filename_component(data_source "${ARG_DATA_FOLDER}" ABSOLUTE)
      file(GLOB_RECURSE data_files CONFIGURE_DEPENDS "${data_source}/*")
      list(APPEND copy_commands COMMAND "${CMAKE_COMMAND}" -E copy_directory "${data_source}" "${data_dir}")
    endif()
    foreach(overlay IN LISTS ARG_DATA_OVERLAYS)
      get_filename_component(overlay "${overlay}" ABSOLUTE)
      file(GLOB_RECURSE overlay_files CONFIGURE_DEPENDS "${overlay}/*")
      list(APPEND data_files ${overlay_files})
      list(APPEND copy_commands COMMAND "${CMAKE_COMMAND}" -E copy_directory "${overlay}" "${data_dir}")
    endforeach()
    set(data_depends "")
    set(data_targets "")
    foreach(dependency IN LISTS ARG_DATA_DEPENDS)
      if(TARGET ${dependency})
        list(APPEND data_targets ${dependency})
      else()
        list(APPEND data_depends "${dependency}")
      endif()
    endforeach()
    set(subfolders "")
    foreach(subfolder IN LISTS ARG_DATA_SUBFOLDERS)
      list(APPEND subfolders "${data_dir}/${subfolder}")
    endforeach()
    # The copy is made afresh, so that a file removed from the source folder leaves the bundle too.
    add_custom_command(OUTPUT "${stamp}"
      COMMAND "${CMAKE_COMMAND}" -E rm -rf "${data_dir}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${data_dir}" ${subfolders}
      ${copy_commands}
      COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
      DEPENDS ${data_files} ${data_depends}
      COMMENT "Making the data folder of ${name}"
      VERBATIM)
    add_custom_target(${name}_data DEPENDS "${stamp}")
    add_dependencies(${name} ${name}_data)
    if(data_targets)
      add_dependencies(${name}_data ${data_targets})
    endif()
  endif()
endfunction()
