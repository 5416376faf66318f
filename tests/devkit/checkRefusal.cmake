# A MAYA_LOCATION that is not a devkit of a supported level is refused at configure time with a
# message that names the folder and what is wrong with it.
include(${CMAKE_CURRENT_LIST_DIR}/devkitCommon.cmake)

set(root "${WORK_DIR}/refusal")
file(REMOVE_RECURSE "${root}")

# Folder shapes.
file(MAKE_DIRECTORY "${root}/empty")
make_devkit("${root}/headersOnly" 201600)
file(REMOVE_RECURSE "${root}/headersOnly/lib")
make_devkit("${root}/noLevel" 201600)
file(WRITE "${root}/noLevel/include/maya/MTypes.h" "#pragma once\n// no level here\n")
make_devkit("${root}/twoLevels" 201600)
file(WRITE "${root}/twoLevels/include/maya/MTypes.h" "#define MAYA_API_VERSION 201502\n#define MAYA_API_VERSION 201600\n")
make_devkit("${root}/otherLevel" 201600)
file(WRITE "${root}/otherLevel/include/maya/MTypes.h" "#pragma once\n#define MAYA_API_VERSION 201800\n")
make_devkit("${root}/level201600" 201600)
make_devkit("${root}/alsoLevel201600" 201600)

# name | MAYA_LOCATION argument (%% between the folders of a list) | MAYA_LOCATION in the environment |
# message expected
set(cases
  "NoFolder|${root}/missing||MAYA_LOCATION: ${root}/missing is not a folder."
  "EmptyFolder|${root}/empty||MAYA_LOCATION: ${root}/empty is not a host devkit: it lacks include/maya/MTypes.h, include/maya/MFnPlugin.h, include/maya/MPxDeformerNode.h, lib/libOpenMaya.so, lib/libOpenMayaAnim.so, lib/libFoundation.so."
  "HeadersOnly|${root}/headersOnly||MAYA_LOCATION: ${root}/headersOnly is not a host devkit: it lacks lib/libOpenMaya.so, lib/libOpenMayaAnim.so, lib/libFoundation.so."
  "NoLevel|${root}/noLevel||MAYA_LOCATION: ${root}/noLevel/include/maya/MTypes.h does not define MAYA_API_VERSION once (0 definitions found)"
  "TwoLevels|${root}/twoLevels||MAYA_LOCATION: ${root}/twoLevels/include/maya/MTypes.h does not define MAYA_API_VERSION once (2 definitions found)"
  "OtherLevel|${root}/otherLevel||MAYA_LOCATION: ${root}/otherLevel is a devkit of API level 201800, and this plug-in is written for the levels 201502 and 201600 only."
  "SameLevelTwice|${root}/level201600%%${root}/alsoLevel201600||MAYA_LOCATION names two devkits of API level 201600: name one devkit per level."
  "FromEnvironment||${root}/empty|MAYA_LOCATION: ${root}/empty is not a host devkit"
)

set(failures "")
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 location)
  list(GET fields 2 environment)
  list(GET fields 3 expected)
  string(REPLACE "%%" ";" location "${location}")
  configure("${root}/build-${name}" "${location}" "${environment}" rc out)
  string(FIND "${out}" "${expected}" at)
  if(rc EQUAL 0 OR at EQUAL -1)
    string(APPEND failures "\n${name}: exit ${rc}, expected \"${expected}\" in:\n${out}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "refusals:${failures}")
endif()
