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

# zelvo_add_aax_bundle(<Name> SOURCES <files> [LIBRARIES <libraries>] [DATA_FOLDER <folder>]
#                      [OUTPUT_DIRECTORY <folder>])
# LIBRARIES are linked whole before the framework; OUTPUT_DIRECTORY defaults to the build root.
function(zelvo_add_aax_bundle name)
  cmake_parse_arguments(ARG "" "DATA_FOLDER;OUTPUT_DIRECTORY" "SOURCES;LIBRARIES" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "zelvo_add_aax_bundle(${name}): no SOURCES")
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
  target_link_options(${name} PRIVATE
    -Wl,--exclude-libs,ALL "-Wl,--version-script=${ZELVO_AAX_EXPORTS_MAP}" -Wl,--no-undefined)

  if(ARG_DATA_FOLDER)
    get_filename_component(data_source "${ARG_DATA_FOLDER}" ABSOLUTE)
    file(GLOB_RECURSE data_files CONFIGURE_DEPENDS "${data_source}/*")
    set(data_dir "${binary_dir}/${name} data")
    set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${name}_data.stamp")
    # The copy is made afresh, so that a file removed from the source folder leaves the bundle too.
    add_custom_command(OUTPUT "${stamp}"
      COMMAND "${CMAKE_COMMAND}" -E rm -rf "${data_dir}"
      COMMAND "${CMAKE_COMMAND}" -E copy_directory "${data_source}" "${data_dir}"
      COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
      DEPENDS ${data_files}
      COMMENT "Copying the data folder of ${name}"
      VERBATIM)
    add_custom_target(${name}_data DEPENDS "${stamp}")
    add_dependencies(${name} ${name}_data)
  endif()
endfunction()
