# A devkit of any level of a supported host generation is built as that generation's level; the
# configure step says which, with the devkit's own MAYA_API_VERSION.
include(${CMAKE_CURRENT_LIST_DIR}/devkitCommon.cmake)

set(root "${WORK_DIR}/families")
file(REMOVE_RECURSE "${root}")

# MAYA_API_VERSION | the level built
set(cases "201500|201502" "201502|201502" "201599|201502" "201600|201600" "201602|201600" "201699|201600"
          "20240000|20240000" "20240200|20240000" "20249999|20240000")
set(failures "")
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 version)
  list(GET fields 1 level)
  make_devkit("${root}/${version}" 201600)
  file(WRITE "${root}/${version}/include/maya/MTypes.h" "#pragma once\n#define MAYA_API_VERSION ${version}\n")
  configure("${root}/build-${version}" "${root}/${version}" "" rc out)
  set(expected "building the module for API level ${level} against the devkit ${root}/${version} (MAYA_API_VERSION ${version})")
  string(FIND "${out}" "${expected}" at)
  if(NOT rc EQUAL 0 OR at EQUAL -1)
    string(APPEND failures "\n${version}: exit ${rc}, expected \"${expected}\" in:\n${out}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "families:${failures}")
endif()
