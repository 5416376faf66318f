# Building the module against the host's devkit instead of the stand-in.
#
# MAYA_LOCATION (the cache variable, or else the environment variable the host's
# own tools use) names a devkit folder in the host's layout: include/maya/*.h and
# lib/libOpenMaya.so, lib/libOpenMayaAnim.so, lib/libFoundation.so. A list of
# folders builds one module per devkit, one devkit per API level. Each devkit
# gives a target quilSdk_<level>, as the stand-in does (host/CMakeLists.txt):
# its headers as a system include, its three libraries, and the definitions the
# host expects of Linux plug-ins.

# The levels this plug-in's sources are written for (class layout, enumeration values).
set(QUIL_SUPPORTED_API_LEVELS 201502 201600)

# Fills MAYA_LOCATION from the environment when the cache leaves it empty.
macro(quil_read_maya_location)
  set(MAYA_LOCATION "" CACHE PATH
      "Host devkit folder(s) to build the module against; empty builds everything against the stand-in host")
  if(MAYA_LOCATION STREQUAL "" AND NOT "$ENV{MAYA_LOCATION}" STREQUAL "")
    set(MAYA_LOCATION "$ENV{MAYA_LOCATION}" CACHE PATH
        "Host devkit folder(s) to build the module against; empty builds everything against the stand-in host" FORCE)
  endif()
endmacro()

# quil_devkit_level(dir outLevel): checks that dir is a devkit and reads its API level from MTypes.h.
function(quil_devkit_level dir outLevel)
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
  set(level ${CMAKE_MATCH_1})
  if(NOT level IN_LIST QUIL_SUPPORTED_API_LEVELS)
    list(JOIN QUIL_SUPPORTED_API_LEVELS " and " supported)
    message(FATAL_ERROR "MAYA_LOCATION: ${dir} is a devkit of API level ${level}, and this plug-in is "
                        "written for the levels ${supported} only.")
  endif()
  set(${outLevel} ${level} PARENT_SCOPE)
endfunction()

# quil_add_devkit(dir outLevel): quilSdk_<level> from the devkit in dir.
function(quil_add_devkit dir outLevel)
  get_filename_component(dir "${dir}" ABSOLUTE)
  quil_devkit_level("${dir}" level)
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
  message(STATUS "quilMorph: building the module for API level ${level} against the devkit ${dir}")
  set(${outLevel} ${level} PARENT_SCOPE)
endfunction()
