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
    zelvo_add_bundle_data(${name} "${binary_dir}/${name} data" ${ARGN})
  endif()
endfunction()

# zelvo_add_bundle_data(<target> <data folder> [DATA_FOLDER ...] [DATA_OVERLAYS ...] [DATA_DEPENDS ...]
#                       [DATA_SUBFOLDERS ...]): the data folder of a bundle's binary, made before
# <target> (see zelvo_add_aax_bundle for the arguments); the stamp and the target are named after
# <target>.
function(zelvo_add_bundle_data name data_dir)
  cmake_parse_arguments(ARG "" "DATA_FOLDER;OUTPUT_DIRECTORY"
    "SOURCES;LIBRARIES;DATA_SUBFOLDERS;DATA_OVERLAYS;DATA_DEPENDS" ${ARGN})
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
endfunction()

# LV2 bundles. A bundle is a folder hosts find through LV2_PATH; the output directory (by default
# <build>/lv2) holds bundles only, so that LV2_PATH may name it:
#
#   <output directory>/<Name>.lv2/manifest.ttl, <Name>.ttl, presets.ttl   (written by GENERATOR)
#   <output directory>/<Name>.lv2/<Name>.so
#   <output directory>/<Name>.lv2/<Name> data/                            (as beside an AAX binary)
#
# The binary is the LV2 adapter over the product without its editor: it links no GNUstep, no
# Objective-C runtime, no X11 and no GL. Only the libraries whose classes register themselves at
# load are linked whole; the GUI and graphics libraries below the skin engine are only linked as
# needed, and nothing needs them, so that the drawing stand-in and cairo (which brings X11) stay
# out. It exports only lv2_descriptor.

set(ZELVO_LV2_DESCRIPTOR_SOURCE "${ZELVO_COMMON_DIR}/ZelvoExt/LV2Plugin/Bundle/Descriptor.cpp")
set(ZELVO_LV2_EXPORTS_MAP "${CMAKE_CURRENT_LIST_DIR}/LV2BundleExports.map")
set(ZELVO_LV2_URI_BASE "https://www.halvard-audio.example/lv2/")

# zelvo_add_lv2_bundle(<Name> PRODUCT <product library> GENERATOR <generator target>
#                      SYMBOLS <symbol table> [DATA_... as zelvo_add_aax_bundle] [OUTPUT_DIRECTORY <folder>])
# The target is <Name>LV2; <Name>LV2_turtle writes the description with GENERATOR, which reads the
# factory bank from the data folder beside it (a link to the bundle's).
function(zelvo_add_lv2_bundle name)
  cmake_parse_arguments(ARG "" "PRODUCT;GENERATOR;SYMBOLS;DATA_FOLDER;OUTPUT_DIRECTORY"
    "DATA_SUBFOLDERS;DATA_OVERLAYS;DATA_DEPENDS" ${ARGN})
  if(NOT ARG_OUTPUT_DIRECTORY)
    # A folder of bundles only: a host given it in LV2_PATH reads every entry as a bundle.
    set(ARG_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/lv2")
  endif()
  set(bundle_dir "${ARG_OUTPUT_DIRECTORY}/${name}.lv2")
  set(target ${name}LV2)
  set(uri "${ZELVO_LV2_URI_BASE}${name}")
  # The skin engine reports a broken model in a message box: the box's recorder alone (it writes
  # to the standard error stream), so that the GUI toolkit and the drawing stand-in stay out.
  add_library(${target} MODULE "${ZELVO_LV2_DESCRIPTOR_SOURCE}" "${ZELVO_COMMON_DIR}/Zelvo/GUI/MessageBoxes.cpp")
  set_target_properties(${target} PROPERTIES
    PREFIX "" SUFFIX ".so" OUTPUT_NAME "${name}"
    LIBRARY_OUTPUT_DIRECTORY "${bundle_dir}"
    LINK_DEPENDS "${ZELVO_LV2_EXPORTS_MAP}")
  target_compile_definitions(${target} PRIVATE ZELVO_LV2_PLUGIN_URI="${uri}")
  # The core comes last, once, after the graphics libraries that stand on it.
  set(whole ${ARG_PRODUCT} ZelvoLV2Plugin ZelvoPlugin ZelvoSkinEngine ZelvoDSP ZelvoDataModel ZelvoMath ZelvoCore)
  target_link_libraries(${target} PRIVATE ${ARG_PRODUCT} ZelvoLV2Plugin ZelvoPlugin ZelvoSkinEngine ZelvoDSP ZelvoDataModel
    ZelvoMath ZelvoGUI ZelvoGraphics ZelvoPlatformGraphics ZelvoCore)
  list(JOIN whole "," whole_list)
  set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE "WHOLE_ARCHIVE,${whole_list}")
  target_link_options(${target} PRIVATE -Wl,--as-needed
    -Wl,--exclude-libs,ALL "-Wl,--version-script=${ZELVO_LV2_EXPORTS_MAP}" -Wl,--no-undefined)
  zelvo_add_bundle_data(${target} "${bundle_dir}/${name} data" ${ARGN})

  # The description, from the product's model.
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${name}_turtle.stamp")
  add_custom_command(OUTPUT "${stamp}"
    COMMAND "${CMAKE_COMMAND}" -E create_symlink "${bundle_dir}/${name} data" "$<TARGET_FILE:${ARG_GENERATOR}> data"
    COMMAND ${ARG_GENERATOR} "${uri}" "${ARG_SYMBOLS}" "${bundle_dir}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS ${ARG_GENERATOR} "${ARG_SYMBOLS}" "${CMAKE_CURRENT_BINARY_DIR}/${target}_data.stamp"
    COMMENT "Writing the LV2 description of ${name}"
    VERBATIM)
  add_custom_target(${target}_turtle DEPENDS "${stamp}")
  add_dependencies(${target}_turtle ${target}_data)
  add_dependencies(${target} ${target}_turtle)
endfunction()
