# Building the module against the host's devkit instead of the stand-in.
#
# MAYA_LOCATION (the cache variable, or else the environment variable the host's
# own tools use) names a devkit folder in the host's layout: include/maya/*.h and
# lib/libOpenMaya.so, lib/libOpenMayaAnim.so, lib/libFoundation.so. A list of
# folders builds one module per devkit, one devkit per API level. Each devkit
# gives a target quilSdk_<level>, as the stand-in does (host/CMakeLists.txt):
# its headers as a system include, its three libraries, and the definitions the
# host expects of Linux plug-ins.

# The levels this plug-in's sources are written for (class layout, enumeration values), each built
# against the stand-in.
set(QUIL_SUPPORTED_API_LEVELS 201502 201600 20240000)

# The devkits each level is built from: a family of MAYA_API_VERSION values, from its first to its last,
# whose headers declare alike what the plug-in uses. A level|first|last|generation entry each.
set(QUIL_DEVKIT_FAMILIES "201502|201500|201599|2015" "201600|201600|201699|2016" "20240000|20240000|20249999|2024")

# quil_devkit_family(version outLevel): the level a devkit of this MAYA_API_VERSION builds, "" for none.
function(quil_devkit_family version outLevel)
  set(${outLevel} "" PARENT_SCOPE)
  foreach(family ${QUIL_DEVKIT_FAMILIES})
    string(REPLACE "|" ";" fields "${family}")
    list(GET fields 0 level)
    list(GET fields 1 first)
    list(GET fields 2 last)
    if(NOT version LESS first AND NOT version GREATER last)
      set(${outLevel} ${level} PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# The families for a message: "2015 (201500 to 201599), 2016 (...) and 2024 (...)".
function(quil_devkit_families_text outText)
  set(parts "")
  foreach(family ${QUIL_DEVKIT_FAMILIES})
    string(REPLACE "|" ";" fields "${family}")
    list(GET fields 1 first)
    list(GET fields 2 last)
    list(GET fields 3 generation)
    list(APPEND parts "${generation} (${first} to ${last})")
  endforeach()
  list(POP_BACK parts lastPart)
  list(JOIN parts ", " text)
  set(${outText} "${text} and ${lastPart}" PARENT_SCOPE)
endfunction()

# Fills MAYA_LOCATION from the environment when the cache leaves it empty.
macro(quil_read_maya_location)
  set(MAYA_LOCATION "" CACHE PATH
      "Host devkit folder(s) to build the module against; empty builds everything against the stand-in host")
  if(MAYA_LOCATION STREQUAL "" AND NOT "$ENV{MAYA_LOCATION}" STREQUAL "")
    set(MAYA_LOCATION "$ENV{MAYA_LOCATION}" CACHE PATH
        "Host devkit folder(s) to build the module against; empty builds everything against the stand-in host" FORCE)
  endif()
endmacro()

# quil_devkit_level(dir outLevel outVersion): checks that dir is a devkit, reads its MAYA_API_VERSION from
# MTypes.h and gives the level of its family.
function(quil_devkit_level dir outLevel outVersion)
  set(files include/maya/MTypes.h include/maya/MFnPlugin.h include/maya/MPxDeformerNode.h
      lib/libOpenMaya.so lib/libOpenMayaAnim.so lib/libFoundation.so)
  if(NOT IS_DIRECTORY "${dir}")
    message(FATAL_ERROR "MAYA_LOCATION: ${dir} is not a folder. Name the host's devkit folder, "
                        "the one that holds include/maya/ and lib/.")
  endif()
  set(missing "")
  foreach(f ${files})
    if(NOT EXISTS "${dir}/${f}")
      list(APPEND missing ${f})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing ", " missingText)
    message(FATAL_ERROR "MAYA_LOCATION: ${dir} is not a host devkit: it lacks ${missingText}. "
                        "A devkit holds include/maya/*.h and lib/libOpenMaya.so, lib/libOpenMayaAnim.so, "
                        "lib/libFoundation.so.")
  endif()
  file(STRINGS "${dir}/include/maya/MTypes.h" defines REGEX "^[ \t]*#[ \t]*define[ \t]+MAYA_API_VERSION[ \t]")
  list(LENGTH defines count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "MAYA_LOCATION: ${dir}/include/maya/MTypes.h does not define MAYA_API_VERSION once "
                        "(${count} definitions found), so the devkit's API level is unknown.")
  endif()
  if(NOT defines MATCHES "MAYA_API_VERSION[ \t]+([0-9]+)[ \t]*(//.*|/\\*.*)?$")
    message(FATAL_ERROR "MAYA_LOCATION: ${dir}/include/maya/MTypes.h defines MAYA_API_VERSION as something "
                        "other than a number: ${defines}")
  endif()
  set(version ${CMAKE_MATCH_1})
  quil_devkit_family(${version} level)
  if(level STREQUAL "")
    quil_devkit_families_text(families)
    message(FATAL_ERROR "MAYA_LOCATION: ${dir} is a devkit of API level ${version}, and this plug-in is "
                        "written for the host generations ${families} only.")
  endif()
  set(${outVersion} ${version} PARENT_SCOPE)
  set(${outLevel} ${level} PARENT_SCOPE)
endfunction()

# quil_add_devkit(dir outLevel): quilSdk_<level> from the devkit in dir.
function(quil_add_devkit dir outLevel)
  get_filename_component(dir "${dir}" ABSOLUTE)
  quil_devkit_level("${dir}" level version)
  if(TARGET quilSdk_${level})
    message(FATAL_ERROR "MAYA_LOCATION names two devkits of API level ${level}: name one devkit per level.")
  endif()
  set(libraries "")
  foreach(lib OpenMayaAnim OpenMaya Foundation)
    set(target quilDevkit${lib}_${level})
    add_library(${target} SHARED IMPORTED)
    # Linked by name from the devkit's lib/, so the module needs libOpenMaya.so and so on, as the
    # host process provides them, whether or not the devkit's libraries carry a soname.
    set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${dir}/lib/lib${lib}.so" IMPORTED_NO_SONAME ON)
    list(APPEND libraries ${target})
  endforeach()
  add_library(quilSdk_${level} INTERFACE)
  target_include_directories(quilSdk_${level} SYSTEM INTERFACE "${dir}/include")
  target_link_libraries(quilSdk_${level} INTERFACE ${libraries})
  target_compile_definitions(quilSdk_${level} INTERFACE LINUX _BOOL REQUIRE_IOSTREAM)
  message(STATUS "quilMorph: building the module for API level ${level} against the devkit ${dir} "
                 "(MAYA_API_VERSION ${version})")
  set(${outLevel} ${level} PARENT_SCOPE)
endfunction()
